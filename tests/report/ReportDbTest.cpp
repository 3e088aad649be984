// The report read from the real POS database: the hand-worked service day of ReportFixture,
// the lines it leaves out, a line in both tables, an empty day, a line served in two parts
// through the station's own serving update, and the statements' use of the indexes.
#include "db/DBSelect.h"
#include "db/OdbcHandles.h"
#include "report/ReportReader.h"
#include "report/ReportStatements.h"
#include "report/ServiceDay.h"
#include "report/ServiceFigures.h"
#include "tests/report/ReportFixture.h"
#include "tests/support/TestPosDb.h"

#include <gtest/gtest.h>

using namespace qv::report;
namespace fx = reportfixture;

namespace {

// Drives the report through its two stages, readReportRows() for the rows and computeReport() for
// the figures, against tables filled just before. Most tests load the fixture's day or its bare
// catalogue, add rows where needed, and compare a ServiceReport with figures worked out by hand.
// The statement tests leave the figures aside: they ask the server for its query plan through
// explain() and check the text of the SQL itself. The tests share one database, so each loads what
// it counts before it reads.
ServiceReport readAndCompute(const ReportRequest& request)
{
    ReadResult read = readReportRows(request);
    // EXPECT rather than ASSERT, because googletest's fatal checks need a function that returns
    // void. After a failed read the computation still runs, so further mismatches may follow this
    // one.
    EXPECT_TRUE(read.ok) << read.error.toStdString();
    return computeReport(request, std::move(read.rows));
}

// The reference points into r, so the report must outlive it; do not pass a temporary.
const HourFigures& hour(const ServiceReport& r, int hourOfDay)
{
    // The list runs from 04:00 to 03:00, so the hour of the clock is not the index: hour 4 is at
    // the front and hour 3 at the back.
    return r.hours[static_cast<size_t>(serviceHourIndex(hourOfDay))];
}

// The expected figures correspond to five waits of 240, 600, 720, 1200 and 1800 s. Keep them in
// mind when changing the fixture, as the totals, hours, stations and dishes below all derive from
// them.
TEST(ReportDay, HandWorkedFiguresOfTheWholeKitchen)
{
    fx::loadDay();
    const ServiceReport r = readAndCompute(fx::request());
    EXPECT_EQ(r.total.lines, 5);
    EXPECT_DOUBLE_EQ(r.total.portions, 9);
    EXPECT_EQ(r.total.late, 2);
    EXPECT_DOUBLE_EQ(*r.total.medianSeconds, 720);
    // Percentiles interpolate between neighbours: position 0.9 * (5 - 1) = 3.6 lies between 1200
    // and 1800, giving 1200 + 0.6 * 600 = 1560.
    EXPECT_DOUBLE_EQ(*r.total.p90Seconds, 1560);
    EXPECT_DOUBLE_EQ(*r.total.lateShare(), 0.4);

    // Fatal, because hour() indexes this list without checking its bounds.
    ASSERT_EQ(r.hours.size(), 24u);
    EXPECT_EQ(r.hours.front().hour, 4);
    EXPECT_EQ(r.hours.back().hour, 3);
    struct HourCase {
        int hour, lines;
        double median;
    };
    for (const HourCase& c :
         {HourCase{12, 1, 1800}, HourCase{18, 2, 420}, HourCase{19, 1, 720}, HourCase{0, 1, 1200}}) {
        EXPECT_EQ(hour(r, c.hour).wait.lines, c.lines) << c.hour;
        // An hour without a median becomes -1, which matches no expected value, so the case fails
        // instead of dereferencing an empty optional.
        EXPECT_DOUBLE_EQ(hour(r, c.hour).wait.medianSeconds.value_or(-1), c.median) << c.hour;
    }
    int counted = 0;
    for (const HourFigures& h : r.hours)
        counted += h.wait.lines;
    EXPECT_EQ(counted, 5);  // no other hour has a line
    // Two lines, 240 and 600 s: 240 + 0.9 * 360 = 564. Their median above is (240 + 600) / 2 =
    // 420.
    EXPECT_DOUBLE_EQ(*hour(r, 18).wait.p90Seconds, 564);
    EXPECT_FALSE(hour(r, 13).wait.medianSeconds.has_value());

    ASSERT_EQ(r.stations.size(), 2u);  // slowest first
    EXPECT_EQ(r.stations[0].name, QStringLiteral("Cold"));
    // Cold has the waits 720 and 1800 s: the median is their mean, 1260, and the 90th percentile
    // 720 + 0.9 * 1080 = 1692.
    EXPECT_DOUBLE_EQ(*r.stations[0].wait.medianSeconds, 1260);
    EXPECT_DOUBLE_EQ(*r.stations[0].wait.p90Seconds, 1692);
    // Cold waits longer than Hot and still has no late line, so lateness is not one limit in
    // seconds for the whole kitchen.
    EXPECT_EQ(r.stations[0].wait.late, 0);
    EXPECT_EQ(r.stations[1].name, QStringLiteral("Hot"));
    EXPECT_DOUBLE_EQ(*r.stations[1].wait.medianSeconds, 600);
    // Hot has 240, 600 and 1200 s: position 0.9 * 2 = 1.8 gives 600 + 0.8 * 600 = 1080.
    EXPECT_DOUBLE_EQ(*r.stations[1].wait.p90Seconds, 1080);
    EXPECT_EQ(r.stations[1].wait.late, 2);

    ASSERT_EQ(r.dishes.size(), 3u);
    EXPECT_EQ(r.dishes[0].name, QStringLiteral("凉皮 / Cold Noodles"));
    EXPECT_EQ(r.dishes[1].name, QStringLiteral("烤鸭"));
    EXPECT_EQ(r.dishes[2].name, QStringLiteral("宫保鸡丁 / Kung Pao Chicken"));
    // The two lines of the 18:00 hour again, 240 and 600 s.
    EXPECT_DOUBLE_EQ(*r.dishes[2].wait.medianSeconds, 420);
    EXPECT_DOUBLE_EQ(r.dishes[0].wait.portions, 5);  // the two-part line counts all three

    EXPECT_EQ(r.openLines, 2);
    EXPECT_DOUBLE_EQ(r.openPortions, 3);
    ASSERT_EQ(r.longestOpen.size(), 2u);
    EXPECT_EQ(r.longestOpen[0].id, 4);  // 19:30 -> 01:00
    EXPECT_EQ(r.longestOpen[0].table, QStringLiteral("A01"));
    EXPECT_EQ(r.longestOpen[0].waitingSeconds, 19800);
    EXPECT_DOUBLE_EQ(r.longestOpen[0].unserved, 1);
    EXPECT_EQ(r.longestOpen[1].table, QStringLiteral("B02"));
    EXPECT_EQ(*r.longestWaitingSeconds, 19800);
}

TEST(ReportDay, ThisStationOnly)
{
    fx::loadDay();
    // false narrows the request to the station's own print class; without an argument the fixture
    // asks for the whole kitchen.
    const ServiceReport r = readAndCompute(fx::request(false));
    EXPECT_EQ(r.total.lines, 3);
    EXPECT_DOUBLE_EQ(*r.total.medianSeconds, 600);
    EXPECT_DOUBLE_EQ(*r.total.p90Seconds, 1080);
    EXPECT_NEAR(*r.total.lateShare(), 2.0 / 3.0, 1e-12);
    ASSERT_EQ(r.stations.size(), 1u);
    EXPECT_EQ(r.stations[0].printClass, 1);
    EXPECT_EQ(r.openLines, 1);
    EXPECT_EQ(r.longestOpen.at(0).id, 13);

    // A station without any print class serves nothing, as on the board.
    ReportRequest none = fx::request(false);
    // An empty class list must not end up as sql::servedLines(0), which has no class filter and
    // reads every station. The zeros below pin that difference.
    none.printClasses.clear();
    const ServiceReport empty = readAndCompute(none);
    EXPECT_EQ(empty.total.lines, 0);
    EXPECT_EQ(empty.openLines, 0);
}

// One row added to the loaded day. The fields from table to returned go to fx::line(); what only
// labels a failure. An end of "NULL" marks a line that has not been closed.
struct ExtraLine {
    const char* what;
    const char* table;
    double ready;
    const char* end;
    int item;
    const char* ordered;
    double quantity;
    int belongsTo, isSend, returned;
    int servedLines, openLines;  // the day's counts with this line added
};

TEST(ReportDay, LinesTheBoardLeavesOutAndTheDaysEdges)
{
    // The day alone has 5 served and 2 open lines, so 5 and 2 mean the added row was left out. Two
    // rows do count. One is served at exactly 04:00:00, as the window includes its start but not
    // its end. The other is ordered at 02:00, later than the fixture's 01:00 clock, so open lines
    // are picked by service day and not by that clock.
    const ExtraLine cases[] = {
        {"returned", "order_detail", 1, "2026-03-10 18:30:00", 101, "2026-03-10 18:25:00", 1, 0, 1, 1, 5, 2},
        {"condiment of line 1", "order_detail", 1, "2026-03-10 18:04:00", 101, "2026-03-10 18:00:00", 1, 1, 1, 0, 5, 2},
        {"condiment item", "history_order_detail", 1, "2026-03-10 18:04:00", 900, "2026-03-10 18:00:00", 1, 0, 1, 0, 5,
         2},
        {"added-dish marker", "order_detail", 0, "2026-03-10 18:04:00", -3, "2026-03-10 18:00:00", 0, 0, 1, 0, 5, 2},
        {"never sent", "order_detail", 1, "2026-03-10 18:04:00", 101, "2026-03-10 18:00:00", 1, 0, 0, 0, 5, 2},
        {"no quantity", "order_detail", 0, "2026-03-10 18:04:00", 101, "2026-03-10 18:00:00", 0, 0, 1, 0, 5, 2},
        {"dish not on the menu", "order_detail", 1, "2026-03-10 18:04:00", 555, "2026-03-10 18:00:00", 1, 0, 1, 0, 5,
         2},
        {"served the day before", "history_order_detail", 1, "2026-03-10 03:59:59", 101, "2026-03-10 03:50:00", 1, 0, 1,
         0, 5, 2},
        {"served as the next day opened", "history_order_detail", 1, "2026-03-11 04:00:00", 101, "2026-03-11 03:50:00",
         1, 0, 1, 0, 5, 2},
        {"served as the day opened", "history_order_detail", 1, "2026-03-10 04:00:00", 101, "2026-03-10 03:55:00", 1, 0,
         1, 0, 6, 2},
        {"open, ordered the day before", "order_detail", 0, "NULL", 101, "2026-03-10 03:00:00", 1, 0, 1, 0, 5, 2},
        {"open and returned", "order_detail", 0, "NULL", 101, "2026-03-10 21:00:00", 1, 0, 1, 1, 5, 2},
        {"open, fully served but not closed", "order_detail", 2, "NULL", 101, "2026-03-10 21:00:00", 2, 0, 1, 0, 5, 2},
        {"open condiment", "order_detail", 0, "NULL", 900, "2026-03-10 21:00:00", 1, 0, 1, 0, 5, 2},
        {"open marker", "order_detail", 0, "NULL", -4, "2026-03-10 21:00:00", 0, 0, 1, 0, 5, 2},
        {"open, ordered late in the night", "history_order_detail", 0, "NULL", 103, "2026-03-11 02:00:00", 1, 0, 1, 0,
         5, 3},
    };
    for (const ExtraLine& c : cases) {
        // Reloaded for each case, since the rows all use id 90 and the expected counts assume a
        // single extra line.
        fx::loadDay();
        ASSERT_TRUE(TestPosDb::instance().exec(fx::line(c.table, 90, 1, c.ready, QString::fromLatin1(c.end), c.item,
                                                        QString::fromLatin1(c.ordered), c.quantity, c.belongsTo,
                                                        c.isSend, c.returned)));
        const ServiceReport r = readAndCompute(fx::request());
        EXPECT_EQ(r.total.lines, c.servedLines) << c.what;
        EXPECT_EQ(r.openLines, c.openLines) << c.what;
    }
}

TEST(ReportDay, ALineInBothTablesCountsOnceByItsLastServing)
{
    // The catalogue without the day's lines, so the totals come from the rows below alone.
    fx::loadCatalogue();
    const char* c = "order_detail";
    const char* h = "history_order_detail";
    for (const QString& row : {
             // 30: served in one table, still open in the other: served, 300 s.
             fx::line(c, 30, 1, 1, "2026-03-10 14:00:00", 101, "2026-03-10 13:55:00", 1),
             fx::line(h, 30, 1, 0, "NULL", 101, "2026-03-10 13:55:00", 1),
             // 31: served in both; the later serving counts (900 s, late).
             fx::line(c, 31, 1, 1, "2026-03-10 15:05:00", 102, "2026-03-10 15:00:00", 1),
             fx::line(h, 31, 1, -1, "2026-03-10 15:15:00", 102, "2026-03-10 15:00:00", 1),
         })
        ASSERT_TRUE(TestPosDb::instance().exec(row));
    const ServiceReport r = readAndCompute(fx::request());
    EXPECT_EQ(r.total.lines, 2);
    EXPECT_EQ(r.openLines, 0);
    EXPECT_DOUBLE_EQ(*r.total.medianSeconds, 600);  // (300 + 900) / 2
    EXPECT_EQ(r.total.late, 1);
}

TEST(ReportDay, AnEmptyDay)
{
    // The tables are full on purpose: the zeros must come from the choice of day, not from missing
    // data.
    fx::loadDay();
    ReportRequest request = fx::request();
    request.day = QDate(2026, 3, 12);
    const ServiceReport r = readAndCompute(request);
    EXPECT_EQ(r.total.lines, 0);
    EXPECT_DOUBLE_EQ(r.total.portions, 0);
    // With no lines there is no median, percentile or share, and the report says so with an empty
    // optional instead of a zero that would read as a real wait.
    EXPECT_FALSE(r.total.medianSeconds.has_value());
    EXPECT_FALSE(r.total.p90Seconds.has_value());
    EXPECT_FALSE(r.total.lateShare().has_value());
    // The hours stay complete on an empty day, while stations and dishes list just what was
    // served.
    EXPECT_EQ(r.hours.size(), 24u);
    EXPECT_TRUE(r.stations.empty());
    EXPECT_TRUE(r.dishes.empty());
    EXPECT_EQ(r.openLines, 0);
    EXPECT_FALSE(r.longestWaitingSeconds.has_value());
}

// The station's own serving update, first a part, then the rest: the line is open with
// what is left after the first, and one line with all its portions after the second.
TEST(ReportDay, ALineServedInTwoPartsThroughTheServingUpdate)
{
    fx::loadCatalogue();
    TestPosDb& db = TestPosDb::instance();
    ASSERT_TRUE(db.exec(QStringLiteral(
        "INSERT INTO order_detail (order_detail_id, order_head_id, ready_qty, end_time, menu_item_id, order_time, "
        "quantity) VALUES (40, 1, 0, NULL, 102, NOW() - INTERVAL 600 SECOND, 3)")));
    // The order time was set by the server's clock and is read back from there, so the test does
    // not depend on this machine's clock agreeing with it.
    const QDateTime ordered =
        QDateTime::fromString(db.scalar(QStringLiteral("SELECT order_time FROM order_detail WHERE order_detail_id=40")),
                              QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ASSERT_TRUE(ordered.isValid());
    ReportRequest request = fx::request();
    request.day = serviceDayOf(ordered);
    request.now = ordered.addSecs(900);

    CDBSelect station;
    ASSERT_TRUE(station.UpdataOrder_detail_Ready_qty(false, false, QStringLiteral("40"), 0.0f, 3.0f, 1.0f, true));
    ServiceReport r = readAndCompute(request);
    // A line served in part is not a served line yet; it stays open with 3 - 1 = 2 portions.
    EXPECT_EQ(r.total.lines, 0);
    EXPECT_EQ(r.openLines, 1);
    EXPECT_DOUBLE_EQ(r.openPortions, 2);

    ASSERT_TRUE(station.UpdataOrder_detail_Ready_qty(true, false, QStringLiteral("40"), 1.0f, 3.0f, 3.0f, true));
    const QDateTime served =
        QDateTime::fromString(db.scalar(QStringLiteral("SELECT end_time FROM order_detail WHERE order_detail_id=40")),
                              QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Serving can fall on another service day than ordering: ordered at 03:55 and served at 04:05,
    // the line belongs to the day that began at 04:00. Without this step a run at such an hour
    // would find no served line.
    request.day = serviceDayOf(served);
    r = readAndCompute(request);
    EXPECT_EQ(r.total.lines, 1);
    EXPECT_DOUBLE_EQ(r.total.portions, 3);
    EXPECT_EQ(r.total.late, 1);
    // The exact wait depends on how long the test took, so it is compared with the two stored
    // times and not with 600.
    EXPECT_DOUBLE_EQ(*r.total.medianSeconds, static_cast<double>(ordered.secsTo(served)));
    EXPECT_EQ(r.openLines, 0);
}

TEST(ReportDay, AnUnreachableServerIsAnError)
{
    ReportRequest request = fx::request();
    // The driver manager knows no such source, so connecting fails before any statement runs.
    request.connectionString = QStringLiteral("DSN=no_such_source_here;");
    const ReadResult read = readReportRows(request);
    EXPECT_FALSE(read.ok);
    EXPECT_FALSE(read.error.isEmpty());
}

// ---- The statements use the indexes -----------------------------------------------------

// EXPLAIN of a statement with its parameters bound, as the report runs it: (table, key,
// type) per row.
QList<QStringList> explain(const QString& statement, const QStringList& parameters)
{
    qv::odbc::Connection connection;
    qv::odbc::Diagnostic failure;
    // The helper returns a value, so this check cannot be fatal.
    EXPECT_TRUE(connection.open(QStringLiteral("DSN=brisko_pos;"), &failure)) << failure.text.toStdString();
    qv::odbc::Statement st(connection);
    // ODBC numbers parameters from 1, the list from 0.
    for (int i = 0; i < parameters.size(); ++i)
        st.bindText(static_cast<SQLUSMALLINT>(i + 1), parameters[i]);
    st.execute(QStringLiteral("EXPLAIN ") + statement);
    qv::odbc::RowReader rows(st);
    // The columns are looked up by name, so their position in the EXPLAIN output does not matter.
    const int table = rows.column("table"), key = rows.column("key"), type = rows.column("type");
    QList<QStringList> out;
    while (rows.next())
        out.append({rows.text(table), rows.text(key), rows.text(type)});
    return out;
}

TEST(ReportStatements, ReadThroughTheIndexes)
{
    fx::loadCatalogue();
    // A month of lines in each table, so the optimiser has a choice to make.
    TestPosDb& db = TestPosDb::instance();
    // Rows are 97 s apart, so 20000 of them span about 22 days and one service day holds some 890.
    // Every tenth has no end time, leaving 2000 open lines per table. ANALYZE refreshes the
    // statistics the optimiser chooses by. QString::arg() has no %% escape, so the final replace
    // turns it into the modulo sign.
    for (const char* table : {"order_detail", "history_order_detail"})
        ASSERT_TRUE(
            db.exec(QStringLiteral("INSERT INTO %1 (order_detail_id, order_head_id, ready_qty, end_time, menu_item_id, "
                                   "order_time, quantity) SELECT seq, 1, 1, IF(seq %% 10 = 0, NULL, "
                                   "'2026-03-01' + INTERVAL seq * 97 SECOND + INTERVAL 300 SECOND), 101 + seq %% 3, "
                                   "'2026-03-01' + INTERVAL seq * 97 SECOND, 1 FROM seq_1_to_20000;\n"
                                   "ANALYZE TABLE %1")
                        .arg(QLatin1String(table))
                        .replace(QLatin1String("%%"), QLatin1String("%"))));
    const QStringList window = {QStringLiteral("2026-03-10 04:00:00"), QStringLiteral("2026-03-11 04:00:00")};
    struct Case {
        const char* what;
        QString statement;
        QStringList parameters;
    };
    // Each statement reads two tables, so its parameters come twice: the two ends of the window,
    // then the classes.
    const Case cases[] = {
        {"served, every station", sql::servedLines(0), window + window},
        {"served, two classes", sql::servedLines(2), window + QStringList{"1", "2"} + window + QStringList{"1", "2"}},
        {"open, every station", sql::openLines(0), window + window},
        {"open, one class", sql::openLines(1), window + QStringList{"1"} + window + QStringList{"1"}},
    };
    for (const Case& c : cases) {
        const QList<QStringList> plan = explain(c.statement, c.parameters);
        int lineTables = 0;
        for (const QStringList& row : plan) {
            if (row[0] == QLatin1String("d")) {
                ++lineTables;
                // The order lines are to be read as a range of this index; a plan that scans the
                // whole table shows another type and fails.
                EXPECT_EQ(row[1], QStringLiteral("order_detail_open")) << c.what;
                EXPECT_EQ(row[2], QStringLiteral("range")) << c.what;
            } else if (row[0] == QLatin1String("m") || row[0] == QLatin1String("h")) {
                EXPECT_EQ(row[1], QStringLiteral("PRIMARY")) << c.what << " " << row[0].toStdString();
                // eq_ref means at most one row is fetched by primary key for each order line.
                EXPECT_EQ(row[2], QStringLiteral("eq_ref")) << c.what << " " << row[0].toStdString();
            }
        }
        // Without this count, a plan with no row named d would pass the loop unchecked.
        EXPECT_EQ(lineTables, 2) << c.what;  // both order line tables, each by its index
    }
}

TEST(ReportStatements, EveryValueIsAParameter)
{
    // The class filter grows by placeholders, never by spliced values.
    for (int classes : {0, 1, 3}) {
        const QString served = sql::servedLines(classes);
        const QString open = sql::openLines(classes);
        // Two tables, each with two window ends and one placeholder per class: three classes make
        // 2 * (2 + 3) = 10.
        EXPECT_EQ(served.count(QLatin1Char('?')), 2 * (2 + classes)) << classes;
        EXPECT_EQ(open.count(QLatin1Char('?')), 2 * (2 + classes)) << classes;
        // No quote mark means no text literal in the statement, so dates and classes cannot have
        // been written into it as quoted text.
        EXPECT_FALSE(served.contains(QLatin1Char('\''))) << classes;
        EXPECT_FALSE(open.contains(QLatin1Char('\''))) << classes;
        // The report only reads. The search is case-sensitive, so it finds these keywords in
        // capitals alone.
        for (const QString& s : {served, open})
            for (const char* write : {"UPDATE", "INSERT", "DELETE"})
                EXPECT_FALSE(s.contains(QLatin1String(write)));
    }
}

}  // namespace
