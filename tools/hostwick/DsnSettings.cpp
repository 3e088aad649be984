#include "DsnSettings.h"

#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>

#include <QFileInfo>

namespace {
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
        if (QFileInfo::exists(QString::fromLatin1(candidate)) || QByteArray(candidate) == "libmaodbc.so")
            return QString::fromLatin1(candidate);
    }
    return QStringLiteral("libmaodbc.so");
}
}  // namespace

DsnSettings DsnSettings::load()
{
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
    bool ok = true;
    if (readValue("Driver", QString()).isEmpty())
        ok = writeValue("Driver", defaultDriver()) && ok;
    ok = writeValue("SERVER", server.trimmed()) && ok;
    ok = writeValue("PORT", port.trimmed()) && ok;
    ok = writeValue("DATABASE", database.trimmed()) && ok;
    ok = writeValue("USER", user) && ok;
    ok = writeValue("PASSWORD", password) && ok;
    ok = writeValue("CHARSET", QStringLiteral("utf8mb4")) && ok;
    return ok;
}

QString DsnSettings::testConnection()
{
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(5), 0);
    SQLCHAR cs[] = "DSN=brisko_pos;";
    QString result;
    if (SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, cs, SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT))) {
        SQLDisconnect(dbc);
    } else {
        SQLCHAR state[6];
        SQLCHAR text[1024];
        SQLINTEGER native = 0;
        SQLSMALLINT len = 0;
        if (SQLGetDiagRec(SQL_HANDLE_DBC, dbc, 1, state, &native, text, sizeof text, &len) == SQL_SUCCESS)
            result = QString::fromUtf8(reinterpret_cast<char*>(text));
        if (result.isEmpty())
            result = QStringLiteral("connection failed");
    }
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return result;
}
