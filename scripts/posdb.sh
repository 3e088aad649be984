#!/usr/bin/env bash
# A private MariaDB server holding the POS database, for tests and the demo.
#
#   scripts/posdb.sh start [--dir DIR] [--port N] [--data none|fixture|demo] [--address A]
#   scripts/posdb.sh stop  [--dir DIR] [--keep]
#   scripts/posdb.sh status [--dir DIR]
#
# start: a server of our own (own data folder, --no-defaults, 127.0.0.1 only, a free port),
# the database brisko_pos with the POS schema and the chosen data, an odbc.ini with the DSN
# "brisko_pos" (MariaDB Connector/ODBC, CHARSET=utf8mb4), and DIR/env.sh to source:
# ODBCINI, ODBCSYSINI and QV_DB_* for the tests. A start on an existing data folder (after
# stop --keep) reuses the data and the port.
# --address: the loopback address the server listens on and the DSN names (default
# 127.0.0.1); the demo uses another one to play a POS server that is not this computer.
# stop: shuts the server down and removes DIR (unless --keep).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cmd=${1:-}; shift || true
dir=${QV_POSDB_DIR:-$root/.posdb}
port=""
address=""
data=none
keep=0
while [ $# -gt 0 ]; do
  case "$1" in
    --dir) dir=$2; shift 2 ;;
    --port) port=$2; shift 2 ;;
    --data) data=$2; shift 2 ;;
    --address) address=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    *) echo "posdb.sh: unknown option $1" >&2; exit 2 ;;
  esac
done

db_user=quorvel
db_password=${QV_DB_PASSWORD:-quorvel-test}
driver=$(ls /usr/lib/*/odbc/libmaodbc.so 2>/dev/null | head -n1 || true)
[ -n "$driver" ] || driver=/usr/lib/x86_64-linux-gnu/odbc/libmaodbc.so
mariadbd=$(command -v mariadbd || echo /usr/sbin/mariadbd)

free_port() {
  python3 - <<'PY'
import socket
s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()
PY
}

client() { mariadb --no-defaults --socket="$dir/mysqld.sock" -uroot "$@"; }

running() { [ -f "$dir/mysqld.pid" ] && kill -0 "$(cat "$dir/mysqld.pid")" 2>/dev/null; }

write_env() {
  cat > "$dir/odbc.ini" <<INI
[brisko_pos]
Description=Quorvel private POS database
Driver=$driver
SERVER=$address
PORT=$port
DATABASE=brisko_pos
USER=$db_user
PASSWORD=$db_password
CHARSET=utf8mb4
INI
  : > "$dir/odbcinst.ini"
  cat > "$dir/env.sh" <<ENV
export ODBCINI="$dir/odbc.ini"
export ODBCSYSINI="$dir"
export QV_DB_HOST=$address
export QV_DB_PORT=$port
export QV_DB_USER=$db_user
export QV_DB_PASSWORD=$db_password
export QV_DB_SOCKET="$dir/mysqld.sock"
export QV_ODBC_DRIVER="$driver"
export QV_POSDB_DIR="$dir"
ENV
}

start() {
  mkdir -p "$dir"
  if [ -z "$address" ]; then
    if [ -f "$dir/address" ]; then address=$(cat "$dir/address"); else address=127.0.0.1; fi
  fi
  case "$address" in
    127.*) ;;
    *) echo "posdb.sh: the private server listens on loopback addresses only" >&2; exit 2 ;;
  esac
  if running; then
    port=$(cat "$dir/port"); address=$(cat "$dir/address" 2>/dev/null || echo 127.0.0.1); write_env; report; return 0
  fi
  local fresh=0
  if [ ! -d "$dir/data/mysql" ]; then
    fresh=1
    # Each server keeps its temporary files in its own folder: a server starting up clears
    # its temporary folder, which would break an install running beside it in /tmp.
    mkdir -p "$dir/tmp"
    mariadb-install-db --no-defaults --datadir="$dir/data" --tmpdir="$dir/tmp" --auth-root-authentication-method=socket \
      --skip-test-db --user="$(id -un)" > "$dir/install.log" 2>&1
  fi
  if [ -z "$port" ]; then
    if [ -f "$dir/port" ]; then port=$(cat "$dir/port"); else port=$(free_port); fi
  fi
  echo "$port" > "$dir/port"
  echo "$address" > "$dir/address"
  local as_root=()
  [ "$(id -u)" = 0 ] && as_root=(--user=root)
  mkdir -p "$dir/tmp"
  "$mariadbd" --no-defaults "${as_root[@]}" --datadir="$dir/data" --tmpdir="$dir/tmp" --socket="$dir/mysqld.sock" \
    --pid-file="$dir/mysqld.pid" --port="$port" --bind-address="$address" --skip-name-resolve \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
    --innodb-buffer-pool-size=256M --innodb-flush-log-at-trx-commit=0 --max-connections=500 \
    --log-error="$dir/mysqld.err" > /dev/null 2>&1 &
  for _ in $(seq 1 1200); do
    if client -e "select 1" > /dev/null 2>&1; then break; fi
    sleep 0.1
  done
  if ! client -e "select 1" > /dev/null 2>&1; then
    echo "posdb.sh: the server did not start; see $dir/mysqld.err" >&2
    tail -n 20 "$dir/mysqld.err" >&2 || true
    exit 1
  fi
  if [ "$fresh" = 1 ]; then
    client <<SQL
CREATE USER '$db_user'@'%' IDENTIFIED BY '$db_password';
GRANT ALL PRIVILEGES ON *.* TO '$db_user'@'%' WITH GRANT OPTION;
CREATE DATABASE brisko_pos CHARACTER SET utf8mb4;
SQL
    client brisko_pos < "$root/db/schema.sql"
    case "$data" in
      none) ;;
      fixture) client brisko_pos < "$root/tests/data/fixture.sql" ;;
      demo) python3 "$root/tools/demo/demo_data.py" | client brisko_pos ;;
      *) echo "posdb.sh: unknown data set $data" >&2; exit 2 ;;
    esac
  fi
  write_env
  report
}

# Where the server is and how to reach it (the password stays in env.sh).
report() {
  echo "posdb.sh: MariaDB on $address port $port (data in $dir)"
  echo "posdb.sh: ODBC data source brisko_pos in $dir/odbc.ini, database brisko_pos, user $db_user"
  echo "posdb.sh: connect with:  . $dir/env.sh && isql -v brisko_pos"
  echo "posdb.sh:           or:  . $dir/env.sh && MYSQL_PWD=\$QV_DB_PASSWORD mariadb --no-defaults -h $address -P $port -u $db_user brisko_pos"
}

stop() {
  if running; then
    local pid; pid=$(cat "$dir/mysqld.pid")
    client -e "SHUTDOWN" > /dev/null 2>&1 || kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  fi
  if [ "$keep" = 0 ]; then rm -rf "$dir"; fi
}

case "$cmd" in
  start) start ;;
  stop) stop ;;
  status) if running; then echo "running on port $(cat "$dir/port")"; else echo "stopped"; exit 1; fi ;;
  *) echo "usage: $0 start|stop|status [--dir DIR] [--port N] [--data none|fixture|demo] [--keep]" >&2; exit 2 ;;
esac
