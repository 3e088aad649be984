// Failures against a real server: a server of this test's own that is really stopped and
// started again, a schema without the serving columns, statements the server rejects.
// Each TEST runs in a process of its own (CTest), so the DSN can point at the own server.
#include "db/ChangeProbe.h"
#include "db/DBSelect.h"
#include "db/PosStatements.h"
#include "tests/db/DbTestFixture.h"
#include "tests/support/WaitUntil.h"

#include <thread>

namespace {

// Drives CDBSelect into lost connections and rejected statements, then compares three traces of a
// failure: the call's false result, the messages the notifier put into m_shown, and the lines of
// the daily error file. The helpers sort that file's lines by prefix, so a test can tell the
// operation, the code and the driver's text apart. A network failure is expected in both places
// unless the object was set quiet; a statement error is expected in the file alone. Tests that
// stop the server switch to their own one first and start it again before they read data back.
class FailureTest : public DbTest {
protected:
    // Daily-file lines naming `operation` ("CDBSelect::X = <line>").
    int linesNaming(const QString& operation) const
    {
        int n = 0;
        // The " = " belongs to the prefix, so a count for one operation leaves out a longer name
        // that merely begins with it.
        for (const QString& l : errorLogLines())
            n += l.startsWith(operation + " = ") ? 1 : 0;
        return n;
    }
    int errorCodeLines() const
    {
        // The code line has two blanks before its "=", the driver's text has one. No line can
        // match both prefixes, so this count and driverTexts() stay separate.
        int n = 0;
        for (const QString& l : errorLogLines())
            n += l.startsWith(QLatin1String("ERR:  = ")) ? 1 : 0;
        return n;
    }
    // The driver's messages the daily file holds ("ERR: = <text>"), in order.
    QStringList driverTexts() const
    {
        // Seven is the length of "ERR: = ". errorLogLines() trims its lines first, so an entry
        // with no text loses its last blank and is not collected: a size of 1 also proves that
        // there was some text. The findings of the schema probes carry the same prefix.
        QStringList texts;
        for (const QString& l : errorLogLines())
            if (l.startsWith(QLatin1String("ERR: = ")))
                texts << l.mid(7);
        return texts;
    }
    // How many connections this test's database has open right now (the test's own one included).
    int openConnections()
    {
        // Filtering by schema name leaves out connections to other databases on the same server.
        // As the asking connection counts too, callers compare with a value taken beforehand
        // instead of a fixed number.
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB='%1'")
                               .arg(db().databaseName()))
            .toInt();
    }
};

TEST_F(FailureTest, ServerDownEveryOperationShowsTheConnectErrorOnceAndChangesNothing)
{
    // Has to come before the insert, so that the row lies on the server that is stopped and later
    // read again.
    db().useOwnServer();
    ASSERT_TRUE(db().exec("INSERT INTO order_detail (order_detail_id, menu_item_id, quantity, order_time) VALUES "
                          "(1, 101, 1, NOW())"));
    db().stopOwnServer();

    CDBSelect dbs;
    // One default element is put in beforehand, so both a clear and an append by a failing call
    // would show in the size. The empty map and set can reveal an append only.
    OrderDetailList lines(1);
    OrderHeadMap heads;
    MenuItemSet items;
    // A full rebuild: three queries on one object, each showing the failure once.
    EXPECT_FALSE(dbs.SelectInfoFromMenuItem(items, "", ""));
    EXPECT_FALSE(dbs.SelectAllInfoFromOrder_head(windowStart(), heads));
    EXPECT_FALSE(dbs.SelectOpenOrderLines(windowStart(), 0, lines));
    EXPECT_FALSE(dbs.UpdataOrder_detail_Ready_qty(true, false, "1", 0.0f, 1.0f, 1.0f, false));
    EXPECT_FALSE(dbs.ExecSql("UPDATE order_detail SET ready_qty = 1"));
    ASSERT_EQ(m_shown.size(), 5);
    for (const QString& shown : m_shown)
        EXPECT_TRUE(qv::db::isNetworkError(shown)) << shown.toStdString();
    EXPECT_EQ(lines.size(), 1u);  // output untouched
    EXPECT_TRUE(heads.empty());
    EXPECT_TRUE(items.empty());
    EXPECT_FALSE(dbs.IsOpen());
    // All five failures are logged under Connect and not under the operation that was called,
    // because none of them got as far as its statement.
    EXPECT_EQ(linesNaming("CDBSelect::Connect"), 5);
    EXPECT_EQ(errorCodeLines(), 5);
    // Each with the driver's own words, so the file tells why.
    const QStringList texts = driverTexts();
    ASSERT_EQ(texts.size(), 5);
    for (const QString& text : texts)
        EXPECT_TRUE(qv::db::isNetworkError(text)) << text.toStdString();

    // The server comes back: the same object works again and the data was not touched.
    db().startOwnServer();
    // Queries append, so the default element has to go before a size of 1 can stand for the one
    // stored row.
    lines.clear();
    EXPECT_TRUE(dbs.SelectOpenOrderLines(windowStart(), 0, lines));
    EXPECT_EQ(lines.size(), 1u);
    // "0.000000/1" reads as ready_qty 0 and end_time NULL. The serving update and the ExecSql
    // update would both have written 1 into ready_qty, so neither reached the row.
    EXPECT_EQ(db().scalar("SELECT CONCAT(ready_qty, '/', end_time IS NULL) FROM order_detail"), "0.000000/1");
    EXPECT_EQ(m_shown.size(), 5);
}

TEST_F(FailureTest, ConnectionThatBreaksIsReportedAndReopenedWhenTheServerIsBack)
{
    db().useOwnServer();
    ASSERT_TRUE(db().exec("INSERT INTO print_class VALUES (3, 'Hot')"));
    CDBSelect dbs;
    std::deque<PrintClassInfo> classes;
    ASSERT_TRUE(dbs.SelectInfoFromPrintClass(classes));
    // The link must be open before the stop. Otherwise the failure below would be a plain refused
    // connect, which the test above covers.
    ASSERT_TRUE(dbs.IsOpen());
    // Taken as a baseline, so lines written before the stop do not disturb the count of three.
    const int before = static_cast<int>(errorLogLines().size());

    db().stopOwnServer();
    classes.clear();
    EXPECT_FALSE(dbs.SelectInfoFromPrintClass(classes));
    EXPECT_TRUE(classes.empty());
    // Shown once: either the broken statement (a network error) or the reconnect attempt.
    ASSERT_EQ(m_shown.size(), 1);
    EXPECT_TRUE(qv::db::isNetworkError(m_shown.first())) << m_shown.first().toStdString();
    EXPECT_EQ(static_cast<int>(errorLogLines().size()) - before, 3);  // where, the code, the driver's text
    EXPECT_EQ(errorCodeLines(), 1);
    ASSERT_EQ(driverTexts().size(), 1);
    EXPECT_TRUE(qv::db::isNetworkError(driverTexts().first())) << driverTexts().first().toStdString();

    db().startOwnServer();
    // No explicit Connect() is needed: the operation opens the link again by itself. The failed
    // call left classes empty, so the one record comes from this read.
    EXPECT_TRUE(dbs.SelectInfoFromPrintClass(classes));
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(classes.front().print_class_name, "Hot");
    EXPECT_EQ(m_shown.size(), 1);
}

TEST_F(FailureTest, StatementWhoseConnectionIsKilledIsShownAsNetworkFailure)
{
    // The row is needed twice. SLEEP(60) is evaluated per row, so on an empty table the statement
    // would end at once and could not be found below; the last read also expects the row.
    ASSERT_TRUE(db().exec("INSERT INTO print_class VALUES (3, 'Hot')"));
    CDBSelect dbs;
    ASSERT_TRUE(dbs.Connect());
    // Starts as true, so the false checked later must come from the call.
    bool result = true;
    std::thread worker([&] { result = dbs.ExecSql("SELECT SLEEP(60) FROM print_class"); });
    // Find the running statement and end its connection from outside.
    QString id;
    // The statement takes a moment to show up in the process list, hence the polling for up to ten
    // seconds. The pattern is anchored at the start of INFO, so this query, which contains the
    // same words further on, does not find itself.
    ASSERT_TRUE(qv::test::waitUntil(
        [&] {
            id = db().scalar(QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST WHERE DB='%1' AND INFO LIKE "
                                            "'SELECT SLEEP(60)%'")
                                 .arg(db().databaseName()));
            return !id.isEmpty();
        },
        10000));
    // KILL CONNECTION ends the link itself. KILL QUERY would end just the statement and leave the
    // link open, which is not the failure wanted here.
    ASSERT_TRUE(db().exec("KILL CONNECTION " + id));
    // The worker may still write result, dbs and m_shown until its call returns, so they are
    // looked at after the join.
    worker.join();
    EXPECT_FALSE(result);
    ASSERT_EQ(m_shown.size(), 1);
    EXPECT_TRUE(qv::db::isNetworkError(m_shown.first())) << m_shown.first().toStdString();
    // Here the operation's own name is logged, since the link was open and the statement itself
    // failed.
    EXPECT_EQ(linesNaming("CDBSelect::ExecSql"), 1);
    EXPECT_EQ(errorCodeLines(), 1);
    EXPECT_FALSE(dbs.IsOpen());  // closed, so the next operation opens a fresh link
    std::deque<PrintClassInfo> classes;
    EXPECT_TRUE(dbs.SelectInfoFromPrintClass(classes));
    EXPECT_EQ(classes.size(), 1u);
    EXPECT_EQ(m_shown.size(), 1);
}

TEST_F(FailureTest, ConnectTwiceOpensOnce)
{
    const int before = openConnections();
    CDBSelect dbs;
    EXPECT_FALSE(dbs.IsOpen());
    ASSERT_TRUE(dbs.Connect());
    ASSERT_TRUE(dbs.Connect());
    std::deque<PrintClassInfo> classes;
    EXPECT_TRUE(dbs.SelectInfoFromPrintClass(classes));
    // Two Connect() calls and a query add one connection, so all three used the same link.
    EXPECT_EQ(openConnections(), before + 1);
    {
        CDBSelect second;
        ASSERT_TRUE(second.Connect());
        EXPECT_EQ(openConnections(), before + 2);
    }
    // The destructor closed the second connection (the server may take a moment to drop it).
    qv::test::waitUntil([&] { return openConnections() == before + 1; }, 2000);
    // The result of the wait is ignored on purpose: if the connection is still listed after two
    // seconds, this line fails and prints the count.
    EXPECT_EQ(openConnections(), before + 1);
    EXPECT_TRUE(m_shown.isEmpty());
}

TEST_F(FailureTest, SchemaProbesLogMissingColumnsWithoutShowingThem)
{
    struct Case {
        const char* what;
        const char* alter;  // run on both order line tables
        bool ok;
        QStringList texts;  // LogErrText lines, current then history
    };
    // The texts are compared literally, with their uneven blanks and endings: two blanks before
    // "order_detail", and "failed" after the history findings alone.
    const Case cases[] = {
        {"both columns there", nullptr, true, {}},
        {"no ready_qty", "DROP COLUMN ready_qty",
         false,
         {"ERR: =  order_detail had no ready_qty", "ERR: = history_order_detail had no ready_qty failed"}},
        {"no end_time", "DROP COLUMN end_time",
         false,
         {"ERR: =  order_detail had no end_time", "ERR: = history_order_detail had no end_time failed"}},
        {"neither", "DROP COLUMN ready_qty, DROP COLUMN end_time",
         false,
         {"ERR: =  order_detail had no ready_qty", "ERR: =  order_detail had no end_time",
          "ERR: = history_order_detail had no ready_qty failed", "ERR: = history_order_detail had no end_time failed"}},
    };
    for (const Case& c : cases) {
        // reset() brings back the columns the previous case dropped, and removing the file lets
        // the counts start from zero.
        db().reset();
        QFile::remove(qv::errorlog::currentFilePath());
        if (c.alter)
            ASSERT_TRUE(db().exec(QStringLiteral("ALTER TABLE order_detail %1;\nALTER TABLE history_order_detail %1")
                                      .arg(QLatin1String(c.alter))));
        CDBSelect dbs;
        EXPECT_EQ(dbs.CheckOrderDetailColumns(), c.ok) << c.what;
        EXPECT_EQ(dbs.CheckHistoryOrderDetailColumns(), c.ok) << c.what;
        QStringList texts;
        for (const QString& l : errorLogLines())
            if (l.startsWith(QLatin1String("ERR: = ")))
                texts << l;
        // Each finding follows the failed statement's own driver message.
        ASSERT_EQ(texts.size(), 2 * c.texts.size()) << c.what;
        // The lines come in pairs, driver message first. With both columns gone there are 4
        // findings and 8 lines; for i = 1, texts[2] is the driver's message and texts[3] the
        // finding about end_time.
        for (qsizetype i = 0; i < c.texts.size(); ++i) {
            EXPECT_TRUE(texts[2 * i].contains(QStringLiteral("Unknown column"))) << texts[2 * i].toStdString();
            EXPECT_EQ(texts[2 * i + 1], c.texts[i]) << c.what;
        }
        // One failed statement per finding: a table without both columns is probed twice, not
        // once.
        EXPECT_EQ(linesNaming("CDBSelect::ExecSql"), c.texts.size()) << c.what;
        EXPECT_EQ(errorCodeLines(), c.texts.size()) << c.what;
        EXPECT_TRUE(dbs.IsOpen()) << c.what;  // a statement error keeps the connection
    }
    EXPECT_TRUE(m_shown.isEmpty());
}

TEST_F(FailureTest, StatementErrorsAreLoggedNotShownAndTheConnectionStaysUsable)
{
    ASSERT_TRUE(db().exec("INSERT INTO print_class VALUES (3, 'Hot')"));
    CDBSelect dbs;
    OrderDetailList lines;
    std::deque<OrderHeadInfo> heads;
    std::deque<TableInfo> tables;
    struct Case {
        const char* operation;
        std::function<bool()> run;
    };
    // Some statements are refused by the server (syntax, duplicate key, unknown table), others run
    // but return a result without the columns of the record. Both kinds must leave the same trace.
    const Case cases[] = {
        {"CDBSelect::ExecSql", [&] { return dbs.ExecSql("SELEC nonsense"); }},
        {"CDBSelect::ExecSql", [&] { return dbs.ExecSql("INSERT INTO print_class VALUES (3, 'again')"); }},
        {"CDBSelect::SelectInfoFromOrder_detail", [&] { return dbs.SelectInfoFromOrder_detail("SELECT * FROM nowhere", lines); }},
        // A result without the columns the record needs.
        {"CDBSelect::SelectInfoFromOrder_detail",
         [&] { return dbs.SelectInfoFromOrder_detail("SELECT 1 AS order_detail_id", lines); }},
        {"CDBSelect::SelectInfoFromOrder_head", [&] { return dbs.SelectInfoFromOrder_head("SELECT * FROM print_class", heads); }},
        {"CDBSelect::SelectInfoFromTables", [&] { return dbs.SelectInfoFromTables("", tables); }},
    };
    for (const Case& c : cases) {
        QFile::remove(qv::errorlog::currentFilePath());
        EXPECT_FALSE(c.run()) << c.operation;
        EXPECT_EQ(linesNaming(QString::fromLatin1(c.operation)), 1) << c.operation;
        EXPECT_EQ(errorCodeLines(), 1) << c.operation;
        ASSERT_EQ(driverTexts().size(), 1) << c.operation;
        EXPECT_FALSE(driverTexts().first().trimmed().isEmpty()) << c.operation;
        // Reading through the same dbs after the failure shows that its link is still usable.
        std::deque<PrintClassInfo> classes;
        EXPECT_TRUE(dbs.SelectInfoFromPrintClass(classes)) << "after " << c.operation;
        EXPECT_EQ(classes.size(), 1u);
    }
    EXPECT_TRUE(m_shown.isEmpty());
    EXPECT_EQ(db().scalar("SELECT print_class_name FROM print_class"), "Hot");
}

TEST_F(FailureTest, PrintTaskIsStoredAsBoundTextAndAFailedInsertGivesTheDriversWords)
{
    CDBSelect dbs;
    // Pasted into the statement, the quote would end the literal and the DROP TABLE would follow.
    // Sent as a bound value, the text comes back character for character, Chinese included.
    const QString document = QStringLiteral("{\"title\": \"it's served\"}'); DROP TABLE print_task; -- 上菜");
    QString driverText;
    ASSERT_TRUE(dbs.InsertPrintTask(document, &driverText));
    EXPECT_TRUE(driverText.isEmpty());
    EXPECT_EQ(db().scalar("SELECT data FROM print_task"), document);

    ASSERT_TRUE(db().exec("DROP TABLE print_task"));
    QFile::remove(qv::errorlog::currentFilePath());
    EXPECT_FALSE(dbs.InsertPrintTask(document, &driverText));
    EXPECT_FALSE(driverText.trimmed().isEmpty());
    EXPECT_EQ(linesNaming(QStringLiteral("CDBSelect::InsertPrintTask")), 1);
    // The file holds the message with its white space collapsed, so the caller's copy is
    // simplified before the two are compared.
    EXPECT_EQ(driverTexts(), QStringList{driverText.simplified()});
    EXPECT_TRUE(m_shown.isEmpty()) << "a statement error is logged, not shown";
}

TEST_F(FailureTest, NoLogsFolderMeansNothingIsWrittenAndStillFalse)
{
    QTemporaryDir bare;
    qv::errorlog::setBaseFolder(bare.path());
    CDBSelect dbs;
    EXPECT_FALSE(dbs.ExecSql("SELEC nonsense"));
    EXPECT_FALSE(QDir(bare.path()).exists(QStringLiteral("logs")));
    // A failure that could not be written down leaves the object working.
    EXPECT_TRUE(dbs.ExecSql("SELECT 1"));
}

}  // namespace

TEST_F(FailureTest, QuietOperationsLogTheirFailureWithoutShowingIt)
{
    db().useOwnServer();
    db().stopOwnServer();
    CDBSelect quiet;
    quiet.SetQuiet(true);
    qv::db::ChangeProbe probe;
    EXPECT_EQ(probe.look(quiet), qv::db::ChangeProbe::Answer::Failed);
    EXPECT_FALSE(probe.takeMark(quiet));
    EXPECT_TRUE(m_shown.isEmpty());
    // look() and takeMark() each tried to connect and each left a line. Being quiet suppresses the
    // message, not the log entry.
    EXPECT_EQ(linesNaming("CDBSelect::Connect"), 2);

    CDBSelect loud;  // the same failure, shown
    EXPECT_EQ(probe.look(loud), qv::db::ChangeProbe::Answer::Failed);
    EXPECT_EQ(m_shown.size(), 1);
    db().startOwnServer();
    // Back: the first look that reaches the server is a change (nothing was marked).
    EXPECT_EQ(probe.look(quiet), qv::db::ChangeProbe::Answer::Changed);
    EXPECT_TRUE(probe.takeMark(quiet));
    // With a mark taken and nothing written since, the same look that answered Changed now answers
    // Unchanged.
    EXPECT_EQ(probe.look(quiet), qv::db::ChangeProbe::Answer::Unchanged);
}
