/*
 * Gives tests a database of their own on a running server and runs their SQL over one direct ODBC
 * connection, while a generated odbc.ini leads the code under test to the same place. The
 * constructor settles port and name, writes the ini, creates the database and then the schema,
 * which runs on the connection that creating the database opened. Switching to an own server
 * replaces port and connection and rewrites the ini, but keeps the database name. Separate stopped
 * and paused flags tell the cleanup calls whether there is anything to undo.
 */
#include "tests/support/TestPosDb.h"

#include "tests/support/WaitUntil.h"

#include <csignal>
#include <sys/types.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <sql.h>
#include <sqlext.h>

#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace {
// A variable that is set but empty counts as missing and gives the fallback.
QString env(const char* name, const QString& fallback = {})
{
    const char* v = std::getenv(name);
    return v && *v ? QString::fromLocal8Bit(v) : fallback;
}

// Diagnostic records are numbered from 1 and read until a call returns something other than
// SQL_SUCCESS. With no record at all the result is empty.
QString diag(SQLSMALLINT type, SQLHANDLE handle)
{
    QString out;
    SQLCHAR state[6];
    SQLCHAR text[1024];
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    for (SQLSMALLINT i = 1; SQLGetDiagRec(type, handle, i, state, &native, text, sizeof text, &len) == SQL_SUCCESS; ++i)
        out += QString::fromUtf8(reinterpret_cast<char*>(text)) + QLatin1Char(' ');
    return out;
}

// A plain ODBC connection of the test's own, by driver and server rather than by DSN, so it
// works whatever the DSN points at.
class AdminConnection {
public:
    AdminConnection(const QString& port, const QString& database)
    {
        // The order is fixed by ODBC: the version must be set on the environment before a
        // connection handle can be allocated from it.
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env);
        SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, m_env, &m_dbc);
        QString cs = QStringLiteral("DRIVER={%1};SERVER=127.0.0.1;PORT=%2;UID=%3;PWD=%4;CHARSET=utf8mb4;")
                         .arg(env("QV_ODBC_DRIVER", QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libmaodbc.so")),
                              port, env("QV_DB_USER", QStringLiteral("quorvel")),
                              env("QV_DB_PASSWORD", QStringLiteral("quorvel-test")));
        // createDatabase() passes an empty name for its first connection, because the database
        // does not exist yet and naming it would make the connect fail.
        if (!database.isEmpty())
            cs += QStringLiteral("DATABASE=%1;").arg(database);
        QByteArray c = cs.toUtf8();
        SQLRETURN rc = SQLDriverConnect(m_dbc, nullptr, reinterpret_cast<SQLCHAR*>(c.data()), SQL_NTS, nullptr, 0,
                                        nullptr, SQL_DRIVER_NOPROMPT);
        if (!SQL_SUCCEEDED(rc))
            throw std::runtime_error(("test database: cannot connect: " + diag(SQL_HANDLE_DBC, m_dbc)).toStdString());
        m_open = true;
    }
    ~AdminConnection()
    {
        // Children go before parents: ODBC does not free a connection handle that is still
        // connected, nor an environment that still has connection handles.
        if (m_open)
            SQLDisconnect(m_dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
    }

    // Runs one statement; returns the error text, empty on success. Rows go to *rows.
    QString run(const QString& sql, QList<QStringList>* rows = nullptr)
    {
        SQLHSTMT st = SQL_NULL_HSTMT;
        SQLAllocHandle(SQL_HANDLE_STMT, m_dbc, &st);
        QByteArray q = sql.toUtf8();
        SQLRETURN rc = SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(q.data()), static_cast<SQLINTEGER>(q.size()));
        QString err;
        // SQL_NO_DATA is no error here: ODBC 3 returns it for an UPDATE or DELETE that matched no
        // row.
        if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
            err = diag(SQL_HANDLE_STMT, st);
            // Callers take an empty text as success, so a failure without diagnostics still needs
            // some text.
            if (err.isEmpty())
                err = QStringLiteral("statement failed");
        } else if (rows) {
            SQLSMALLINT cols = 0;
            SQLNumResultCols(st, &cols);
            // A statement without a result set has zero columns and must not be fetched from.
            while (cols > 0 && SQL_SUCCEEDED(SQLFetch(st))) {
                QStringList row;
                for (SQLSMALLINT c = 1; c <= cols; ++c) {
                    QByteArray cell;
                    char buf[4096];
                    SQLLEN ind = 0;
                    bool isNull = false;
                    // SQLGetData hands out a long cell in pieces, each call going on where the
                    // last one stopped. SQL_SUCCESS marks the final piece; SQL_SUCCESS_WITH_INFO
                    // means more follows.
                    for (;;) {
                        SQLRETURN g = SQLGetData(st, c, SQL_C_CHAR, buf, sizeof buf, &ind);
                        if (g == SQL_NO_DATA)
                            break;
                        if (!SQL_SUCCEEDED(g))
                            break;
                        if (ind == SQL_NULL_DATA) {
                            isNull = true;
                            break;
                        }
                        // ind is the length still left before this call, not the bytes delivered,
                        // and a full buffer loses one byte to the terminating zero. A cell of 5000
                        // bytes first reports 5000 and yields 4095, then reports 905 and yields
                        // 905.
                        const qsizetype got = (ind == SQL_NO_TOTAL || ind >= static_cast<SQLLEN>(sizeof buf))
                                                  ? static_cast<qsizetype>(sizeof buf - 1)
                                                  : static_cast<qsizetype>(ind);
                        cell.append(buf, got);
                        if (g == SQL_SUCCESS)
                            break;
                    }
                    // Decoded only when the cell is complete, so a UTF-8 character cut between two
                    // pieces stays whole.
                    row << (isNull ? QStringLiteral("<NULL>") : QString::fromUtf8(cell));
                }
                rows->append(row);
            }
        }
        SQLFreeHandle(SQL_HANDLE_STMT, st);
        return err;
    }

private:
    SQLHENV m_env = SQL_NULL_HENV;
    SQLHDBC m_dbc = SQL_NULL_HDBC;
    bool m_open = false;
};

// Works by lines: a ';' ends a statement only as the last character of a trimmed line, so "a; b;"
// on one line stays one piece. Blank lines and lines starting with "--" are dropped, even in the
// middle of a statement.
QStringList splitStatements(const QString& script)
{
    QStringList out;
    QString current;
    for (const QString& rawLine : script.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(QLatin1String("--")) || line.isEmpty())
            continue;
        current += rawLine + QLatin1Char('\n');
        if (line.endsWith(QLatin1Char(';'))) {
            out << current.trimmed();
            current.clear();
        }
    }
    // The last statement may lack its ';', which lets tests pass a single bare INSERT to exec().
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}
}  // namespace

QString sourcePath(const QString& relative)
{
    if (QDir::isAbsolutePath(relative))
        return relative;
    const QString root = env("QV_SOURCE_DIR", QStringLiteral(QV_SOURCE_DIR_DEFAULT));
    return QDir(root).filePath(relative);
}

// Members are destroyed in reverse order, so the admin connection closes before the temporary
// folder is removed.
struct TestPosDb::Impl {
    QTemporaryDir folder;
    QString database;
    QString port;
    QString ownServerDir;  // non-empty after useOwnServer()
    // While this is true admin is null, so exec(), query() and reset() have to wait for
    // startOwnServer().
    bool ownServerStopped = false;
    bool ownServerPaused = false;

    // Gives 0 when the pid file cannot be opened or holds no number.
    pid_t ownServerPid() const
    {
        QFile pidFile(ownServerDir + QStringLiteral("/mysqld.pid"));
        if (!pidFile.open(QIODevice::ReadOnly))
            return 0;
        return static_cast<pid_t>(QString::fromLatin1(pidFile.readAll()).trimmed().toLongLong());
    }
    bool signalOwnServer(int signal) const
    {
        const pid_t pid = ownServerPid();
        // The check matters: kill() with pid 0 would signal the whole process group of the test
        // itself.
        return pid > 0 && ::kill(pid, signal) == 0;
    }
    // Every thread of the server has stopped (the signal is delivered a moment after kill
    // returns; a statement sent meanwhile could still be answered).
    bool ownServerStoppedNow() const
    {
        // Without a pid this names a folder that does not exist; the list is then empty and the
        // answer is false.
        const QDir tasks(QStringLiteral("/proc/%1/task").arg(ownServerPid()));
        const QStringList ids = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        if (ids.isEmpty())
            return false;
        for (const QString& id : ids) {
            QFile stat(tasks.filePath(id + QStringLiteral("/stat")));
            if (!stat.open(QIODevice::ReadOnly))
                return false;
            const QByteArray text = stat.readAll();
            // The line reads "id (name) state ...", and the name may itself contain spaces or ')',
            // hence the search from the end. In "4242 (mariadbd) T 1" the last ')' is at 14 and
            // the state at 16. 'T' is stopped by a signal, 't' by a tracer.
            const qsizetype close = text.lastIndexOf(')');
            if (close < 0 || close + 2 >= text.size() || (text[close + 2] != 'T' && text[close + 2] != 't'))
                return false;
        }
        return true;
    }
    std::unique_ptr<AdminConnection> admin;

    // Writes the current port and database name, so it has to run again after either changes. The
    // path stays the same.
    void writeOdbcIni()
    {
        QFile ini(folder.filePath(QStringLiteral("odbc.ini")));
        ini.open(QIODevice::WriteOnly | QIODevice::Truncate);
        ini.write(QStringLiteral("[brisko_pos]\nDriver=%1\nSERVER=127.0.0.1\nPORT=%2\nDATABASE=%3\nUSER=%4\n"
                                 "PASSWORD=%5\nCHARSET=utf8mb4\n")
                      .arg(env("QV_ODBC_DRIVER", QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libmaodbc.so")), port,
                           database, env("QV_DB_USER", QStringLiteral("quorvel")),
                           env("QV_DB_PASSWORD", QStringLiteral("quorvel-test")))
                      .toUtf8());
        ini.close();
        // ODBCSYSINI makes unixODBC look in this folder for its system files. The empty
        // odbcinst.ini registers no driver names; the default driver is given by its path instead.
        QFile(folder.filePath(QStringLiteral("odbcinst.ini"))).open(QIODevice::WriteOnly | QIODevice::Truncate);
        setenv("ODBCINI", QFile::encodeName(ini.fileName()).constData(), 1);
        setenv("ODBCSYSINI", QFile::encodeName(folder.path()).constData(), 1);
    }

    // Uses a short-lived connection without a database for the CREATE, then opens admin inside the
    // new one. createSchema() needs that admin.
    void createDatabase()
    {
        AdminConnection server(port, {});
        const QString err = server.run(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(database));
        if (!err.isEmpty())
            throw std::runtime_error(err.toStdString());
        admin = std::make_unique<AdminConnection>(port, database);
    }

    void createSchema()
    {
        QFile f(sourcePath(QStringLiteral("db/schema.sql")));
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("test database: db/schema.sql not found");
        for (const QString& st : splitStatements(QString::fromUtf8(f.readAll()))) {
            const QString err = admin->run(st);
            if (!err.isEmpty())
                throw std::runtime_error((QStringLiteral("schema: ") + err).toStdString());
        }
    }

    QString runPosdb(const QStringList& args)
    {
        QProcess p;
        // Merged so that the script's error output also ends up in the exception text.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("bash"), QStringList{sourcePath(QStringLiteral("scripts/posdb.sh"))} + args);
        p.waitForFinished(120000);
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            throw std::runtime_error(("posdb.sh failed: " + QString::fromLocal8Bit(p.readAll())).toStdString());
        return QString::fromLocal8Bit(p.readAll());
    }
};

TestPosDb& TestPosDb::instance()
{
    // Built on the first call; if the constructor throws, the next call tries again. The
    // destructor runs at normal process exit.
    static TestPosDb db;
    return db;
}

TestPosDb::TestPosDb() : d(std::make_unique<Impl>())
{
    d->port = env("QV_DB_PORT");
    if (d->port.isEmpty())
        throw std::runtime_error("QV_DB_PORT is not set: run the tests through scripts/test.sh or source scripts/posdb-env.sh");
    // Process 4242 gets "qv_t_4242_" plus eight random hex digits, so a reused process id does not
    // meet a leftover database.
    d->database = QStringLiteral("qv_t_%1_%2").arg(getpid()).arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
    d->writeOdbcIni();
    d->createDatabase();
    d->createSchema();
}

TestPosDb::~TestPosDb()
{
    // An exception leaving a destructor would end the process, and runPosdb() can throw. Resuming
    // comes first because a paused server would never answer the DROP; admin is null if the server
    // was left stopped.
    try {
        resumeOwnServer();
        if (d->admin)
            d->admin->run(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(d->database));
        d->admin.reset();
        if (!d->ownServerDir.isEmpty())
            d->runPosdb({QStringLiteral("stop"), QStringLiteral("--dir"), d->ownServerDir});
    } catch (...) {
    }
}

// Drops table by table and keeps the database, so connections that have it selected remain usable.
void TestPosDb::reset()
{
    QList<QStringList> tables;
    d->admin->run(QStringLiteral("SHOW TABLES"), &tables);
    for (const QStringList& t : tables)
        d->admin->run(QStringLiteral("DROP TABLE IF EXISTS `%1`").arg(t.value(0)));
    d->createSchema();
}

// Stops at the first failing statement; those before it have already run.
bool TestPosDb::exec(const QString& sql)
{
    for (const QString& st : splitStatements(sql)) {
        const QString err = d->admin->run(st);
        if (!err.isEmpty()) {
            ADD_FAILURE() << "SQL failed: " << st.toStdString() << "\n  " << err.toStdString();
            return false;
        }
    }
    return true;
}

bool TestPosDb::execFile(const QString& path)
{
    QFile f(sourcePath(path));
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return false;
    }
    return exec(QString::fromUtf8(f.readAll()));
}

bool TestPosDb::loadDemoData()
{
    QProcess python;
    python.start(QStringLiteral("python3"), {sourcePath(QStringLiteral("tools/demo/demo_data.py"))});
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return false;
    // Only reached once the script has succeeded, so a failing script leaves the present tables
    // untouched.
    reset();
    return exec(QString::fromUtf8(python.readAllStandardOutput()));
}

// The text goes to the server unsplit, so pass one statement. On an error the test is marked
// failed and the list is empty.
QList<QStringList> TestPosDb::query(const QString& sql)
{
    QList<QStringList> rows;
    const QString err = d->admin->run(sql, &rows);
    if (!err.isEmpty())
        ADD_FAILURE() << "SQL failed: " << sql.toStdString() << "\n  " << err.toStdString();
    return rows;
}

QString TestPosDb::scalar(const QString& sql)
{
    const QList<QStringList> rows = query(sql);
    return rows.isEmpty() || rows.first().isEmpty() ? QString() : rows.first().first();
}

QString TestPosDb::databaseName() const { return d->database; }
QString TestPosDb::port() const { return d->port; }
QString TestPosDb::odbcIniPath() const { return d->folder.filePath(QStringLiteral("odbc.ini")); }

void TestPosDb::useOwnServer()
{
    if (!d->ownServerDir.isEmpty())
        return;
    d->ownServerDir = d->folder.filePath(QStringLiteral("server"));
    d->runPosdb({QStringLiteral("start"), QStringLiteral("--dir"), d->ownServerDir});
    QFile portFile(d->ownServerDir + QStringLiteral("/port"));
    portFile.open(QIODevice::ReadOnly);
    // The old connection still points at the former server. The new port must be in place before
    // createDatabase() and writeOdbcIni(), which both read it.
    d->admin.reset();
    d->port = QString::fromLatin1(portFile.readAll()).trimmed();
    d->createDatabase();
    d->createSchema();
    d->writeOdbcIni();
}

void TestPosDb::stopOwnServer()
{
    resumeOwnServer();  // a paused server cannot shut down
    if (d->ownServerDir.isEmpty())
        useOwnServer();
    d->admin.reset();
    // "--keep" is passed here, unlike in the destructor, because startOwnServer() reconnects to
    // the same database without creating it again.
    d->runPosdb({QStringLiteral("stop"), QStringLiteral("--dir"), d->ownServerDir, QStringLiteral("--keep")});
    d->ownServerStopped = true;
}

void TestPosDb::startOwnServer()
{
    if (d->ownServerDir.isEmpty()) {
        useOwnServer();
        return;
    }
    // Asks for the same port again: the odbc.ini already written, and perhaps already read by this
    // process, still names it.
    d->runPosdb({QStringLiteral("start"), QStringLiteral("--dir"), d->ownServerDir, QStringLiteral("--port"), d->port});
    d->admin = std::make_unique<AdminConnection>(d->port, d->database);
    d->ownServerStopped = false;
}

void TestPosDb::pauseOwnServer()
{
    if (d->ownServerDir.isEmpty())
        useOwnServer();
    // Returning from kill() is not enough, so this polls for up to five seconds until the threads
    // are seen stopped.
    if (!d->signalOwnServer(SIGSTOP) || !qv::test::waitUntil([this] { return d->ownServerStoppedNow(); }, 5000))
        throw std::runtime_error("the own server could not be paused");
    d->ownServerPaused = true;
}

void TestPosDb::resumeOwnServer()
{
    // Doing nothing when not paused lets stopOwnServer(), the destructor and the fixture cleanup
    // call this unconditionally.
    if (!d->ownServerPaused)
        return;
    d->signalOwnServer(SIGCONT);
    d->ownServerPaused = false;
}

bool TestPosDb::ownServerPaused() const { return d->ownServerPaused; }

// Has no effect when the server is running normally or no own server was ever started.
void TestPosDb::restartOwnServerIfStopped()
{
    resumeOwnServer();
    if (d->ownServerStopped)
        startOwnServer();
}
