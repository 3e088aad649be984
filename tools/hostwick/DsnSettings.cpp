/*
 * Reads, writes and tries the ODBC data source that the station connects through. Loading falls
 * back to the struct's defaults, and saving writes the values while a scope object keeps the
 * user's file private. The connection test goes through the stored data source by name, so values
 * must be saved before a test can see them. A failed test passes the driver's diagnostics to
 * explainFailure, which turns them into a sentence for the user.
 */
#include "DsnSettings.h"

#include "db/ConnectionTimeouts.h"

#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The empty default makes a missing key and an empty one look alike, and both give `fallback`. The
// buffer holds up to 511 bytes of UTF-8 plus the terminator.
QString readValue(const char* key, const QString& fallback)
{
    char buf[512] = {};
    SQLGetPrivateProfileString(DsnSettings::kDsn, key, "", buf, sizeof buf, "odbc.ini");
    const QString v = QString::fromUtf8(buf);
    return v.isEmpty() ? fallback : v;
}

bool writeValue(const char* key, const QString& value)
{
    const QByteArray v = value.toUtf8();
    return SQLWritePrivateProfileString(DsnSettings::kDsn, key, v.constData(), "odbc.ini");
}

QString defaultDriver()
{
    for (const char* candidate : {"/usr/lib/x86_64-linux-gnu/odbc/libmaodbc.so", "/usr/lib/aarch64-linux-gnu/odbc/libmaodbc.so",
                                  "libmaodbc.so"}) {
        // The last candidate is a bare library name with no path to check, so it is accepted
        // untested and the loader's search has to find it.
        if (QFileInfo::exists(QString::fromLatin1(candidate)) || QByteArray(candidate) == "libmaodbc.so")
            return QString::fromLatin1(candidate);
    }
    return QStringLiteral("libmaodbc.so");
}

// Files the driver manager creates while this lives are private to the user, and a user
// file that exists is made so (the owner's file only: a shared one is not ours to change).
class PrivateUserFile {
public:
    // umask returns the previous mask, which is kept for the destructor. The mask applies to the
    // whole process, so it stays at 077 only while this object lives.
    explicit PrivateUserFile(const QString& path) : m_path(QFile::encodeName(path)), m_mask(umask(077))
    {
        // Creates the file with mode 0600 before a password can be written to it. Without O_TRUNC
        // the contents of an existing file stay as they are.
        const int fd = ::open(m_path.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd >= 0)
            ::close(fd);
        restrict();
    }
    ~PrivateUserFile()
    {
        // Repeated after the writes, because the file may have been created anew or had its mode
        // changed since the constructor ran.
        restrict();
        umask(m_mask);
    }

private:
    void restrict() const
    {
        struct stat st {};
        if (::stat(m_path.constData(), &st) == 0 && st.st_uid == ::getuid())
            ::chmod(m_path.constData(), 0600);
    }
    QByteArray m_path;
    mode_t m_mask;
};
}  // namespace

QString DsnSettings::userOdbcIniPath()
{
    // An empty ODBCINI counts as unset. save() protects the file at this path, so the path has to
    // be the one the driver manager writes to.
    const QString fromEnvironment = qEnvironmentVariable("ODBCINI");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QDir::home().filePath(QStringLiteral(".odbc.ini"));
}

DsnSettings DsnSettings::load()
{
    // A fresh object supplies the fallbacks: an unset port reads as 3306, an unset user as empty.
    DsnSettings s;
    s.server = readValue("SERVER", s.server);
    s.port = readValue("PORT", s.port);
    s.database = readValue("DATABASE", s.database);
    s.user = readValue("USER", s.user);
    s.password = readValue("PASSWORD", s.password);
    return s;
}

bool DsnSettings::save() const
{
    // Has to stand before the first write and live until the return, so that the password only
    // reaches a file already restricted.
    const PrivateUserFile privateFile(userOdbcIniPath());
    // Each write stands to the left of `&& ok`, so the later values are still written after one
    // fails, and a single failure keeps the result false.
    bool ok = true;
    // Read without a fallback, so a driver already configured for the data source is kept.
    if (readValue("Driver", QString()).isEmpty())
        ok = writeValue("Driver", defaultDriver()) && ok;
    // Blanks around server, port and database are dropped. User and password are written exactly
    // as typed, since a blank may belong to them.
    ok = writeValue("SERVER", server.trimmed()) && ok;
    ok = writeValue("PORT", port.trimmed()) && ok;
    ok = writeValue("DATABASE", database.trimmed()) && ok;
    ok = writeValue("USER", user) && ok;
    ok = writeValue("PASSWORD", password) && ok;
    ok = writeValue("CHARSET", QStringLiteral("utf8mb4")) && ok;
    return ok;
}

// The native code is tried first because it is the more exact; the SQLSTATE decides only when the
// code is not listed. Code 1049 names the missing database whatever the state, while code 0 with
// IM002 reports a data source that is not set up.
QString DsnSettings::explainFailure(const QString& sqlState, int nativeError, const QString& driverText,
                                    const DsnSettings& s)
{
    const QString where = QStringLiteral("%1:%2").arg(s.server, s.port);
    QString words;
    switch (nativeError) {
    case 1045:
        words = QStringLiteral("The database server refused the user name or the password.");
        break;
    case 1049:
        words = QStringLiteral("The database server has no database named \"%1\".").arg(s.database);
        break;
    // 1045 and 1049 are errors sent by the server; the 2000 numbers are raised by the client
    // library itself.
    case 2002:
    case 2003:
        words =
            QStringLiteral("Nothing answers at %1: the server is not running there, the port is wrong, or a firewall "
                           "blocks it.")
                .arg(where);
        break;
    case 2005:
        words = QStringLiteral("The server name \"%1\" cannot be found.").arg(s.server);
        break;
    case 2006:
    case 2013:
        words = QStringLiteral("The server at %1 did not answer in time.").arg(where);
        break;
    default:
        break;
    }
    if (words.isEmpty()) {
        // unixODBC reports a driver library it cannot open under 01000, hence its place beside
        // IM003. The prefix 08 covers the whole class of connection errors, such as 08001 and
        // 08S01.
        if (sqlState == QLatin1String("28000"))
            words = QStringLiteral("The database server refused the user name or the password.");
        else if (sqlState == QLatin1String("IM002"))
            words = QStringLiteral("The data source \"%1\" is not set up.").arg(QString::fromLatin1(kDsn));
        else if (sqlState == QLatin1String("IM003") || sqlState == QLatin1String("01000"))
            words = QStringLiteral("The MariaDB ODBC driver could not be loaded.");
        else if (sqlState.startsWith(QLatin1String("08")) || sqlState == QLatin1String("HYT00"))
            words = QStringLiteral("No connection to the database server at %1.").arg(where);
        else
            words = QStringLiteral("The connection to the database failed.");
    }
    return driverText.isEmpty() ? words : words + QStringLiteral("\n(") + driverText.trimmed() + QLatin1Char(')');
}

QString DsnSettings::testConnection()
{
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    // The ODBC version must be declared before a connection handle is allocated, or the driver
    // manager refuses the allocation.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    // The station's own limits: the login attribute alone does not bound the wait for the
    // greeting of a server that hangs, the driver's keywords do.
    const qv::db::ConnectionTimeouts timeouts;
    // A login timeout only counts when it is set before connecting.
    SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT,
                      reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(timeouts.loginSeconds)), 0);
    QByteArray cs = qv::db::withTimeouts(QStringLiteral("DSN=brisko_pos;"), timeouts).toUtf8();
    QString result;
    if (SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(cs.data()), SQL_NTS, nullptr, 0,
                                       nullptr, SQL_DRIVER_NOPROMPT))) {
        SQLDisconnect(dbc);
    } else {
        SQLCHAR state[6] = {};
        SQLCHAR text[1024] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT len = 0;
        QString sqlState;
        QString driverText;
        // The diagnostics belong to the connection handle and must be read before it is freed. If
        // none can be read, the empty state and code 0 lead to the general sentence.
        if (SQL_SUCCEEDED(SQLGetDiagRec(SQL_HANDLE_DBC, dbc, 1, state, &native, text, sizeof text, &len))) {
            sqlState = QString::fromLatin1(reinterpret_cast<char*>(state));
            driverText = QString::fromUtf8(reinterpret_cast<char*>(text));
        }
        result = explainFailure(sqlState, static_cast<int>(native), driverText, load());
    }
    // The connection goes before its environment, which cannot be freed while it still has
    // connections.
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return result;
}
