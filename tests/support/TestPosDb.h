#pragma once
// A private POS database for one test process.
//
// The test command starts one MariaDB server of our own (scripts/posdb.sh) and exports
// QV_DB_HOST, QV_DB_PORT, QV_DB_USER, QV_DB_PASSWORD and QV_ODBC_DRIVER. A TestPosDb
// creates a database of its own on that server (a fresh name per process, so test
// programs can run in parallel), creates the POS schema from db/schema.sql, writes an
// odbc.ini with the DSN "brisko_pos" pointing at it into a temporary folder, and sets
// ODBCINI / ODBCSYSINI for this process before any connection is made.
#include <QString>
#include <QStringList>
#include <QList>
#include <memory>

class TestPosDb {
public:
    // The database of this process (created on first use).
    static TestPosDb& instance();

    // Drops every table and creates the empty schema again.
    void reset();
    // Runs one or more statements separated by ';' (no ';' inside literals please);
    // a failing statement fails the calling test (ADD_FAILURE) and returns false.
    bool exec(const QString& sql);
    // Runs a .sql file (path absolute or relative to the source tree).
    bool execFile(const QString& path);
    // The demo restaurant (tools/demo/demo_data.py) in a freshly reset database.
    bool loadDemoData();
    // Rows of a query, each cell as text; SQL NULL reads as the text "<NULL>".
    QList<QStringList> query(const QString& sql);
    // First cell of the first row ("" when there is none).
    QString scalar(const QString& sql);

    QString databaseName() const;
    QString odbcIniPath() const;
    // The TCP port of the server the DSN points at (for outside peers such as the print
    // service simulator).
    QString port() const;

    // For failure tests: a second server of this process only, reached through the same
    // DSN. After useOwnServer() the DSN points at it; stopOwnServer() really stops it
    // (connections then fail as network errors) and startOwnServer() starts it again
    // with the same data. Call useOwnServer() before the process makes its first
    // connection through the DSN: the driver manager reads odbc.ini once per process
    // (CTest runs every TEST in a process of its own).
    void useOwnServer();
    void stopOwnServer();
    void startOwnServer();
    // The own server hung instead of stopped (SIGSTOP): connections are accepted by the
    // system but nothing answers, as with a cut cable or a stuck server. The test's own
    // queries wait too until resumeOwnServer(), so resume before reading back.
    void pauseOwnServer();
    void resumeOwnServer();
    bool ownServerPaused() const;
    // For a fixture's TearDown: a test that stopped or paused the server and failed half-way.
    void restartOwnServerIfStopped();

    ~TestPosDb();

private:
    TestPosDb();
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Absolute path inside the source tree (QV_SOURCE_DIR, set by CTest).
QString sourcePath(const QString& relative);
