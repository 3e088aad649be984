"""The demo simulators' way into the private POS database: the `mariadb` command-line client
of the Debian package, one short run per batch of statements, so no Python database module is
needed. The password travels in the client's environment, never on its command line."""
import os
import subprocess


class PosDb:
    def __init__(self, host="127.0.0.1", port=3306, user="quorvel", password="", database="brisko_pos"):
        self.args = ["mariadb", "--no-defaults", "--batch", "--skip-column-names",
                     "--default-character-set=utf8mb4", "-h", host, "-P", str(port), "-u", user, database]
        self.env = dict(os.environ, MYSQL_PWD=password)

    @classmethod
    def from_environment(cls, database="brisko_pos"):
        """The server that scripts/posdb.sh started, as its env.sh exports it."""
        return cls(os.environ.get("QV_DB_HOST", "127.0.0.1"), int(os.environ.get("QV_DB_PORT", "3306")),
                   os.environ.get("QV_DB_USER", "quorvel"), os.environ.get("QV_DB_PASSWORD", ""), database)

    def run(self, sql):
        """Runs statements; returns the rows of the last result, each a list of texts."""
        done = subprocess.run(self.args, input=sql.encode("utf-8"), env=self.env,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        if done.returncode != 0:
            raise RuntimeError(done.stderr.decode("utf-8", "replace").strip())
        text = done.stdout.decode("utf-8", "replace")
        return [line.split("\t") for line in text.splitlines() if line]


def quote(text):
    """A text as an SQL literal of the MySQL dialect."""
    return "'" + str(text).replace("\\", "\\\\").replace("'", "''") + "'"
