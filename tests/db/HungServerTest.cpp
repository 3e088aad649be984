// A server of this test's own that hangs (SIGSTOP): the connection and statement time-outs
// end every call with a network failure instead of a wait for ever, and the thread that saw
// the time-out does not ask the server again during the pause that follows, while other
// threads do. A server that is down (refused at once) starts no pause.
#include "db/ConnectionTimeouts.h"
#include "db/DBSelect.h"
#include "tests/db/DbTestFixture.h"
#include "tests/support/WaitUntil.h"

#include <QElapsedTimer>

#include <functional>
#include <thread>

namespace {

class HungServerTest : public DbTest {
protected:
    void SetUp() override
    {
        db().useOwnServer();
        DbTest::SetUp();
        db().exec(QStringLiteral("INSERT INTO print_class VALUES (3, 'Hot')"));
    }
    void TearDown() override
    {
        db().restartOwnServerIfStopped();
        qv::db::setConnectionTimeouts({});
        qv::db::forgetServerUnanswered();
        DbTest::TearDown();
    }
    // Time-outs of one second; a pause long enough that no test outlives it by accident.
    static void smallTimeouts(int pauseMs)
    {
        qv::db::ConnectionTimeouts t;
        t.loginSeconds = t.readSeconds = t.writeSeconds = 1;
        t.unansweredPauseMs = pauseMs;
        qv::db::setConnectionTimeouts(t);
    }
    static bool classesReadable()
    {
        CDBSelect db;
        std::deque<PrintClassInfo> classes;
        return db.SelectInfoFromPrintClass(classes) && classes.size() == 1;
    }
};

TEST_F(HungServerTest, AHungConnectFailsAsANetworkErrorAndThisThreadPausesBeforeAskingAgain)
{
    smallTimeouts(600000);
    ASSERT_TRUE(classesReadable());

    db().pauseOwnServer();
    CDBSelect first;
    EXPECT_FALSE(first.Connect());
    ASSERT_EQ(m_shown.size(), 1);
    EXPECT_TRUE(qv::db::isNetworkError(m_shown.front())) << m_shown.front().toStdString();
    EXPECT_TRUE(qv::db::serverUnansweredLately().has_value());

    // The server answers again, but this thread is within its pause: the next operation
    // fails at once, with the same message, and says so like any failed connect.
    db().resumeOwnServer();
    EXPECT_FALSE(classesReadable());
    ASSERT_EQ(m_shown.size(), 2);
    EXPECT_EQ(m_shown[1], m_shown[0]);

    // Another thread was never kept waiting: it reads.
    bool otherThreadReads = false;
    std::thread other([&] { otherThreadReads = classesReadable(); });
    other.join();
    EXPECT_TRUE(otherThreadReads);

    // Once the pause is over (here: ended), this thread reads again.
    qv::db::forgetServerUnanswered();
    EXPECT_TRUE(classesReadable());
}

TEST_F(HungServerTest, AStatementOnAnOpenConnectionEndsWithItsReadTimeout)
{
    smallTimeouts(600000);
    CDBSelect conn;
    ASSERT_TRUE(conn.Connect());
    std::deque<PrintClassInfo> classes;
    ASSERT_TRUE(conn.SelectInfoFromPrintClass(classes));

    db().pauseOwnServer();
    classes.clear();
    // The link is fresh, so no liveness check comes first: the read itself waits, and ends.
    EXPECT_FALSE(conn.SelectInfoFromPrintClass(classes));
    EXPECT_TRUE(classes.empty());
    ASSERT_EQ(m_shown.size(), 1);
    EXPECT_TRUE(qv::db::isNetworkError(m_shown.front())) << m_shown.front().toStdString();
    EXPECT_TRUE(qv::db::serverUnansweredLately().has_value());
    EXPECT_FALSE(conn.IsOpen()) << "a broken link is closed for the next Connect";

    db().resumeOwnServer();
    qv::db::forgetServerUnanswered();
    classes.clear();
    EXPECT_TRUE(conn.SelectInfoFromPrintClass(classes));
    EXPECT_EQ(classes.size(), 1u);
}

// Writes end the same way, the print worker's inserts as much as the board's servings: each
// starts this thread's pause.
TEST_F(HungServerTest, AWriteOnAnOpenConnectionEndsWithItsTimeoutAndStartsThePause)
{
    smallTimeouts(600000);
    const struct {
        const char* what;
        std::function<bool(CDBSelect&)> run;
    } cases[] = {
        {"an update",
         [](CDBSelect& c) { return c.ExecSql(QStringLiteral("UPDATE print_class SET print_class_name = 'Cold'")); }},
        {"one print task", [](CDBSelect& c) { return c.InsertPrintTask(QStringLiteral("{}")); }},
        {"print tasks in one statement",
         [](CDBSelect& c) {
             return c.InsertPrintTasks({QStringLiteral("{}"), QStringLiteral("{}")});
         }},
    };
    for (const auto& c : cases) {
        CDBSelect conn;
        conn.SetQuiet(true);
        ASSERT_TRUE(conn.Connect()) << c.what;
        db().pauseOwnServer();
        // The link is fresh: no liveness check, the statement itself waits for the answer.
        EXPECT_FALSE(c.run(conn)) << c.what;
        EXPECT_TRUE(qv::db::serverUnansweredLately().has_value()) << c.what;
        EXPECT_FALSE(conn.IsOpen()) << c.what;
        db().resumeOwnServer();
        qv::db::forgetServerUnanswered();
    }
    EXPECT_TRUE(m_shown.isEmpty());
}

TEST_F(HungServerTest, ARefusedConnectStartsNoPause)
{
    smallTimeouts(600000);
    db().stopOwnServer();
    CDBSelect down;
    EXPECT_FALSE(down.Connect());
    EXPECT_FALSE(qv::db::serverUnansweredLately().has_value()) << "a server that is down answers at once: no pause";
    db().startOwnServer();
    EXPECT_TRUE(classesReadable());
}

TEST(ConnectionTimeouts, TheDriverKeywordsFollowTheValues)
{
    struct Case {
        const char* given;
        qv::db::ConnectionTimeouts timeouts;
        const char* expected;
    };
    const Case cases[] = {
        {"DSN=brisko_pos;", {5, 10, 10, -1}, "DSN=brisko_pos;CONN_TIMEOUT=5;READ_TIMEOUT=10;WRITE_TIMEOUT=10;"},
        {"DSN=brisko_pos", {2, 3, 4, -1}, "DSN=brisko_pos;CONN_TIMEOUT=2;READ_TIMEOUT=3;WRITE_TIMEOUT=4;"},
        // 0 would mean "wait for ever" to the driver.
        {"DSN=x;", {0, -3, 0, -1}, "DSN=x;CONN_TIMEOUT=1;READ_TIMEOUT=1;WRITE_TIMEOUT=1;"},
        // A caller's own values stay, whatever their spelling.
        {"DSN=x;READ_TIMEOUT=30;conn_timeout=2", {5, 10, 10, -1}, "DSN=x;READ_TIMEOUT=30;conn_timeout=2;WRITE_TIMEOUT=10;"},
        {"CONN_TIMEOUT=3;DSN=x;", {5, 10, 10, -1}, "CONN_TIMEOUT=3;DSN=x;READ_TIMEOUT=10;WRITE_TIMEOUT=10;"},
        // A keyword that only ends like one is not one.
        {"DSN=x;MY_READ_TIMEOUT=1;", {5, 10, 10, -1}, "DSN=x;MY_READ_TIMEOUT=1;CONN_TIMEOUT=5;READ_TIMEOUT=10;WRITE_TIMEOUT=10;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qv::db::withTimeouts(QString::fromLatin1(c.given), c.timeouts).toStdString(), c.expected) << c.given;
}

}  // namespace

namespace {
// How long this thread's pause lasts from now, measured by waiting it out.
qint64 pauseLeftMs()
{
    QElapsedTimer waited;
    waited.start();
    EXPECT_TRUE(qv::test::waitUntil([] { return !qv::db::serverUnansweredLately().has_value(); }, 10000, 5));
    return waited.elapsed();
}
}  // namespace

// A server that keeps hanging is asked again after a pause that doubles; an answer starts
// the count again. Only lower bounds are checked (a pause never ends early); the cap at
// four times the first pause is an upper bound, which a loaded machine could not show.
TEST(UnansweredPause, DoublesWhileTheServerKeepsHanging)
{
    qv::db::ConnectionTimeouts t;
    t.unansweredPauseMs = 100;
    qv::db::setConnectionTimeouts(t);
    qv::db::forgetServerUnanswered();

    const qint64 expectedAtLeast[] = {100, 200, 400};
    for (qint64 atLeast : expectedAtLeast) {
        qv::db::noteServerUnanswered(QStringLiteral("hung"));
        ASSERT_EQ(qv::db::serverUnansweredLately().value_or(QString()), QStringLiteral("hung"));
        EXPECT_GE(pauseLeftMs(), atLeast - 5);
    }
    // An answer (forget) ends the pause at once.
    qv::db::forgetServerUnanswered();
    EXPECT_FALSE(qv::db::serverUnansweredLately().has_value());
    qv::db::noteServerUnanswered(QStringLiteral("hung"));
    EXPECT_TRUE(qv::db::serverUnansweredLately().has_value());
    EXPECT_TRUE(qv::test::waitUntil([] { return !qv::db::serverUnansweredLately().has_value(); }, 10000, 5));
    qv::db::forgetServerUnanswered();
    qv::db::setConnectionTimeouts({});
}
