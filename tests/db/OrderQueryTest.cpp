// Order lines and order heads read through CDBSelect from the test server, and the serving
// update and undo read back from the table they wrote.
#include "db/DBSelect.h"
#include "db/PosStatements.h"
#include "tests/db/DbTestFixture.h"

#include <set>

namespace {

// Writes order rows with plain SQL, reads them back through CDBSelect, and checks the serving and
// undo updates by looking at the stored row with db().scalar(). Orders live in a current and a
// history table, and the fromHistory flag of a record tells which one it came from, so many cases
// run against both. Row times are given relative to the server's NOW(), while windowStart() sets a
// lower bound 24 hours back; a row three or five days old lies outside it. OrderHeadTest adds
// order heads to the line helpers defined here.
class OrderQueryTest : public DbTest {
protected:
    // One order line with sensible defaults; `table` is order_detail or history_order_detail.
    struct Line {
        // Has no default, because results are matched by id. The remaining defaults describe a
        // sent, unserved, unreturned line for one dish ordered ten minutes ago, so a case names
        // just the fields it is about.
        int id;
        int menuItem = 101;
        // The text members go into the INSERT without quotes. They therefore hold SQL expressions
        // such as 0.5, NULL or NOW() - INTERVAL 3 DAY; a plain date would need its own quotes.
        QString quantity = QStringLiteral("1");
        int isSend = 1;
        QString readyQty = QStringLiteral("0");
        QString endTime = QStringLiteral("NULL");
        QString orderTime = QStringLiteral("NOW() - INTERVAL 10 MINUTE");
        int isReturn = 0;
        int head = 501;
    };
    void insert(const QString& table, const Line& l)
    {
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO %1 (order_detail_id, order_head_id, ready_qty, end_time, "
                                             "menu_item_id, order_time, quantity, menu_item_name, is_send, "
                                             "is_return_item) VALUES (%2, %3, %4, %5, %6, %7, %8, 'dish %2', %9, %10)")
                                  .arg(table)
                                  .arg(l.id)
                                  .arg(l.head)
                                  .arg(l.readyQty, l.endTime)
                                  .arg(l.menuItem)
                                  .arg(l.orderTime, l.quantity)
                                  .arg(l.isSend)
                                  .arg(l.isReturn)));
    }
    static std::set<QString> ids(const OrderDetailList& lines)
    {
        // A set loses order and duplicates, so it answers whether an id came back, not how often
        // or where.
        std::set<QString> out;
        for (const OrderDetailInfo& l : lines)
            out.insert(l.order_detail_id);
        return out;
    }
};

// Which lines the open-lines statement and the acceptance rule let through.
TEST_F(OrderQueryTest, OpenLinesAcceptOnlySentLinesWithQuantityAndMarkers)
{
    struct Case {
        const char* what;
        Line line;
        bool accepted;
    };
    const Case cases[] = {
        {"ordinary sent line", {.id = 1}, true},
        {"added-dish marker -3 with quantity 0", {.id = 2, .menuItem = -3, .quantity = "0"}, true},
        {"marker -4 not yet sent", {.id = 3, .menuItem = -4, .quantity = "0", .isSend = 0}, true},
        {"not yet sent", {.id = 4, .menuItem = 5, .quantity = "2", .isSend = 0}, false},
        {"quantity 0", {.id = 5, .quantity = "0"}, false},
        {"menu item 0", {.id = 6, .menuItem = 0}, false},
        {"is_send other than 1", {.id = 7, .isSend = 2}, false},
        {"fraction of a dish", {.id = 8, .quantity = "0.5"}, true},
        {"completely served (end_time set)", {.id = 9, .endTime = "NOW()"}, false},
        {"returned", {.id = 10, .isReturn = 1}, false},
        {"before the order window", {.id = 11, .orderTime = "NOW() - INTERVAL 3 DAY"}, false},
        {"partly served, still open", {.id = 12, .quantity = "3", .readyQty = "1"}, true},
    };
    // The same rows go into one table at a time while the other stays empty, so the records of a
    // round must all carry the same fromHistory value.
    for (const char* table : {"order_detail", "history_order_detail"}) {
        db().reset();
        for (const Case& c : cases)
            insert(QString::fromLatin1(table), c.line);
        CDBSelect dbs;
        OrderDetailList out;
        ASSERT_TRUE(dbs.SelectOpenOrderLines(windowStart(), 0, out)) << table;
        const std::set<QString> got = ids(out);
        // Checked per case instead of comparing whole sets, so a failure names the rule that
        // broke.
        for (const Case& c : cases)
            EXPECT_EQ(got.count(QString::number(c.line.id)) == 1, c.accepted) << table << ": " << c.what;
        for (const OrderDetailInfo& l : out)
            EXPECT_EQ(l.fromHistory, QString::fromLatin1(table) == QLatin1String("history_order_detail")) << table;
    }
    EXPECT_TRUE(m_shown.isEmpty());
}

TEST_F(OrderQueryTest, OpenLinesRecordCarriesEveryColumnAsText)
{
    // There is no column list, so the values depend on the column order of the table. A column
    // added or moved in the test schema means changing this statement.
    ASSERT_TRUE(db().exec(QStringLiteral(
        "INSERT INTO order_detail VALUES (1001, 501, -2.000000, NULL, 77, 101, '2024-05-15 09:30:00', 1, 'Fast', "
        "2.500, '宫保鸡丁', '份', 900, 1, 48.00, 0)")));
    CDBSelect dbs;
    OrderDetailList out;
    // The row has a fixed date, so the window start is fixed as well, half an hour earlier.
    // windowStart() moves with the clock and would leave the row outside.
    ASSERT_TRUE(dbs.SelectOpenOrderLines(QStringLiteral("2024-05-15 09:00:00"), 0, out));
    ASSERT_EQ(out.size(), 1u);
    const OrderDetailInfo& l = out.front();
    EXPECT_FALSE(l.fromHistory);
    EXPECT_EQ(l.order_detail_id, "1001");
    EXPECT_EQ(l.order_head_id, "501");
    EXPECT_EQ(l.ready_qty, "2.000000");  // the late mark's sign is dropped, the digits kept
    EXPECT_EQ(l.end_time, "");           // NULL reads as empty text
    EXPECT_EQ(l.check_id, "77");
    EXPECT_EQ(l.menu_item_id, "101");
    EXPECT_EQ(l.order_time, "2024-05-15 09:30:00");
    EXPECT_EQ(l.eat_type, "1");
    EXPECT_EQ(l.description, "Fast");
    // The numbers arrive as the server prints them, with the trailing zeros of the column, and are
    // not shortened to "2.5".
    EXPECT_EQ(l.quantity, "2.500");
    EXPECT_EQ(l.menu_item_name, QString::fromUtf8("宫保鸡丁"));
    EXPECT_EQ(l.unit, QString::fromUtf8("份"));
    EXPECT_EQ(l.condiment_belong_item, "900");
    EXPECT_EQ(l.product_price, "48.00");
    EXPECT_EQ(l.is_send, "1");
    // The stored amount was negative, yet lateMark stays 0: reading drops the sign without turning
    // it into a mark.
    EXPECT_EQ(l.lateMark, 0);
}

TEST_F(OrderQueryTest, OpenLinesLowerBoundAndHistoryCap)
{
    // 520 open history lines and 510 current ones: the cap applies to the history part only.
    QStringList current, history;
    // History ids begin at 10001 and current ids at 1, so one lower bound can cut into either part
    // while the other keeps its expected size.
    for (int i = 1; i <= 520; ++i)
        history << QStringLiteral("(%1, 501, 101, NOW() - INTERVAL 5 MINUTE, 1, 1)").arg(10000 + i);
    for (int i = 1; i <= 510; ++i)
        current << QStringLiteral("(%1, 501, 101, NOW() - INTERVAL 5 MINUTE, 1, 1)").arg(i);
    const QString cols = QStringLiteral("(order_detail_id, order_head_id, menu_item_id, order_time, quantity, is_send)");
    // One INSERT with many rows replaces hundreds of round trips to the server.
    ASSERT_TRUE(db().exec("INSERT INTO history_order_detail " + cols + " VALUES " + history.join(',')));
    ASSERT_TRUE(db().exec("INSERT INTO order_detail " + cols + " VALUES " + current.join(',')));

    struct Case {
        int lowerBound;
        size_t current, history;
    };
    // Bound 0 gives all 510 current lines, and 520 history lines cut to 500. Bound 500 leaves the
    // current ids 501 to 510, which is 10. Bound 10510 lies above all current ids and leaves 10511
    // to 10520, again 10 and below the cap. Bound 20000 leaves nothing, and the call still
    // succeeds.
    for (const Case c : {Case{0, 510, 500}, Case{500, 10, 500}, Case{10510, 0, 10}, Case{20000, 0, 0}}) {
        CDBSelect dbs;
        OrderDetailList out;
        ASSERT_TRUE(dbs.SelectOpenOrderLines(windowStart(), c.lowerBound, out));
        size_t fromHistory = 0;
        for (const OrderDetailInfo& l : out) {
            fromHistory += l.fromHistory ? 1 : 0;
            // The bound is exclusive: a line whose id equals it is not returned.
            EXPECT_GT(l.order_detail_id.toInt(), c.lowerBound);
        }
        EXPECT_EQ(out.size() - fromHistory, c.current) << "lower bound " << c.lowerBound;
        EXPECT_EQ(fromHistory, c.history) << "lower bound " << c.lowerBound;
    }
}

TEST_F(OrderQueryTest, QueriesAppendAndNeverClear)
{
    insert("order_detail", {.id = 1});
    CDBSelect dbs;
    OrderDetailList out(1);
    out.front().order_detail_id = QStringLiteral("kept");
    ASSERT_TRUE(dbs.SelectOpenOrderLines(windowStart(), 0, out));
    ASSERT_TRUE(dbs.SelectOpenOrderLines(windowStart(), 0, out));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].order_detail_id, "kept");
    EXPECT_EQ(out[1].order_detail_id, "1");
    EXPECT_EQ(out[2].order_detail_id, "1");
}

TEST_F(OrderQueryTest, MalformedWindowStartRunsNothing)
{
    // Gives a statement that did run something to return, so the empty list below means more than
    // an empty table.
    insert("order_detail", {.id = 1});
    CDBSelect dbs;
    OrderDetailList lines;
    OrderHeadMap heads;
    // The last value has the right shape but month 13 and hour 25, so a check of the pattern alone
    // would let it through. The one with OR '1'='1' would widen the condition if it were pasted
    // into the statement.
    for (const char* start : {"", "yesterday", "2024-05-15' OR '1'='1", "2024-13-40 25:61:00"}) {
        EXPECT_FALSE(dbs.SelectOpenOrderLines(QString::fromUtf8(start), 0, lines)) << start;
        EXPECT_FALSE(dbs.SelectAllInfoFromOrder_head(QString::fromUtf8(start), heads)) << start;
    }
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(heads.empty());
}

// Adds heads for the tests of the order map and of a table's order list. The columns that are not
// parameters get constants, and the check of head 601 expects exactly these values.
class OrderHeadTest : public OrderQueryTest {
protected:
    void head(const QString& table, int id, int tableId, const QString& name, const QString& start)
    {
        // The name is quoted by the statement, the start time is not, so start has to be an SQL
        // expression such as NOW() - INTERVAL 2 HOUR.
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO %1 (order_head_id, table_id, table_name, order_start_time, "
                                             "should_amount, customer_num, open_employee_name, check_number, "
                                             "check_name, kds_time) VALUES (%2, %3, '%4', %5, 12.5, 3, 'Ana', 42, "
                                             "'Window', '2024-05-15 10:01:02')")
                                  .arg(table)
                                  .arg(id)
                                  .arg(tableId)
                                  .arg(name, start)));
    }
};

TEST_F(OrderHeadTest, OrderMapHoldsEveryCurrentHeadAndRecentHistory)
{
    head("order_head", 501, 1, "A01", "NOW() - INTERVAL 5 DAY");  // current heads have no window
    head("order_head", 502, 2, "A02", "NOW()");
    head("history_order_head", 601, 3, "T01", "NOW() - INTERVAL 1 HOUR");
    head("history_order_head", 602, 3, "T01", "NOW() - INTERVAL 5 DAY");  // before the window
    // In both tables: one entry, flag of the first row read (the current one), fields from the later row.
    head("history_order_head", 502, 9, "H-A02", "NOW()");

    CDBSelect dbs;
    OrderHeadMap heads;
    ASSERT_TRUE(dbs.SelectAllInfoFromOrder_head(windowStart(), heads));
    std::set<QString> keys;
    for (const auto& [k, v] : heads)
        keys.insert(k);
    // Five rows give three keys: 602 falls to the window, and the two rows of 502 share one entry.
    // Head 501 is as old as 602 but stays, because the window applies to the history table alone.
    EXPECT_EQ(keys, (std::set<QString>{"501", "502", "601"}));
    // operator[] would add an empty entry for a missing key. The keys were compared before, so
    // such a gap has already been reported by then.
    EXPECT_FALSE(heads["501"].fromHistory);
    EXPECT_TRUE(heads["601"].fromHistory);
    EXPECT_FALSE(heads["502"].fromHistory);
    EXPECT_EQ(heads["502"].table_name, "H-A02");
    const OrderHeadInfo& h = heads["601"];
    EXPECT_EQ(h.order_head_id, "601");
    EXPECT_EQ(h.table_name, "T01");
    // Inserted as 12.5 and read with the two decimals of the column.
    EXPECT_EQ(h.should_amount, "12.50");
    EXPECT_EQ(h.customer_num, "3");
    EXPECT_EQ(h.open_employee_name, "Ana");
    EXPECT_EQ(h.check_number, "42");
    EXPECT_EQ(h.check_name, "Window");
    EXPECT_EQ(h.kds_time, "2024-05-15 10:01:02");
    // The query fills the fields of the head; the order's lines and its unserved quantity are not
    // part of it.
    EXPECT_EQ(h.notServedQuantity, 0.0);
    EXPECT_TRUE(h.lines.empty());
}

TEST_F(OrderHeadTest, OrderMapHistoryPartCappedAt500)
{
    QStringList rows;
    // All rows start now, so none can fall to the window and the cap is the one thing that can
    // drop any.
    for (int i = 1; i <= 505; ++i)
        rows << QStringLiteral("(%1, NOW())").arg(1000 + i);
    ASSERT_TRUE(db().exec("INSERT INTO history_order_head (order_head_id, order_start_time) VALUES " + rows.join(',')));
    head("order_head", 1, 1, "A01", "NOW()");
    CDBSelect dbs;
    OrderHeadMap heads;
    ASSERT_TRUE(dbs.SelectAllInfoFromOrder_head(windowStart(), heads));
    // 505 history heads are cut to 500 and the current head comes on top. A cap over both tables
    // together would give 500 here.
    EXPECT_EQ(heads.size(), 501u);
}

TEST_F(OrderHeadTest, HeadsOfOneTableNewestFirst)
{
    head("order_head", 501, 7, "A07", "NOW() - INTERVAL 30 MINUTE");
    head("order_head", 502, 8, "A08", "NOW() - INTERVAL 10 MINUTE");  // another table
    head("history_order_head", 601, 7, "A07", "NOW() - INTERVAL 2 HOUR");
    head("history_order_head", 602, 7, "A07", "NOW() - INTERVAL 1 MINUTE");
    head("history_order_head", 603, 7, "A07", "NOW() - INTERVAL 3 DAY");  // before the window

    struct Case {
        QString tableId;
        bool ok;
        QStringList ids;
        std::vector<bool> history;
    };
    // Table 7 has heads that started 1 minute (602), 30 minutes (501) and 2 hours ago (601). The
    // current one lands between two history ones, so the order runs across both tables and not
    // table by table. A table without orders, 9, succeeds with an empty list, while an id that is
    // no integer returns false.
    const Case cases[] = {
        {"7", true, {"602", "501", "601"}, {true, false, true}},
        {" 007", true, {"602", "501", "601"}, {true, false, true}},  // re-formatted as 7
        {"8", true, {"502"}, {false}},
        {"9", true, {}, {}},
        {"7' OR '1'='1", false, {}, {}},  // not an integer: nothing runs
    };
    for (const Case& c : cases) {
        CDBSelect dbs;
        std::deque<OrderHeadInfo> out;
        EXPECT_EQ(dbs.SelectOrderHeadsOfTable(c.tableId, windowStart(), out), c.ok) << c.tableId.toStdString();
        QStringList got;
        std::vector<bool> history;
        for (const OrderHeadInfo& h : out) {
            got << h.order_head_id;
            history.push_back(h.fromHistory);
        }
        // Compared as a list because the order is the point of the test; the history flags are
        // collected in the same sequence.
        EXPECT_EQ(got, c.ids) << c.tableId.toStdString();
        EXPECT_EQ(history, c.history) << c.tableId.toStdString();
    }
}

TEST_F(OrderQueryTest, LinesOfOneOrderIncludeServedOnes)
{
    insert("order_detail", {.id = 3, .head = 501});
    insert("order_detail", {.id = 1, .endTime = "NOW()", .head = 501});  // served: still listed
    insert("order_detail", {.id = 2, .isReturn = 1, .head = 501});       // returned: not listed
    insert("order_detail", {.id = 4, .head = 502});                      // other order
    insert("order_detail", {.id = 5, .menuItem = 7, .isSend = 0, .head = 501});  // not sent: rule drops it
    insert("history_order_detail", {.id = 6, .endTime = "NOW()", .head = 501});
    // Belongs to the right order but lies before the window, so it is left out as well.
    insert("history_order_detail", {.id = 7, .orderTime = "NOW() - INTERVAL 3 DAY", .head = 501});

    CDBSelect dbs;
    OrderDetailList out;
    ASSERT_TRUE(dbs.SelectOrderLinesOfOrder(QStringLiteral("501"), windowStart(), out));
    QStringList got;
    for (const OrderDetailInfo& l : out)
        got << l.order_detail_id + (l.fromHistory ? "h" : "");
    // The "h" marks a line from the history table, so one comparison covers ids, order and origin.
    EXPECT_EQ(got, (QStringList{"1", "3", "6h"}));
    EXPECT_FALSE(dbs.SelectOrderLinesOfOrder(QStringLiteral("501 or 1=1"), windowStart(), out));
    // The refused id left the three records of the earlier read in place.
    EXPECT_EQ(out.size(), 3u);
}

// What the serving update writes, read back from the row it names.
TEST_F(OrderQueryTest, ServingUpdateWritesQuantityAndTimeIntoTheRightTable)
{
    struct Case {
        const char* what;
        bool complete, fromHistory, late;
        float readyQty;
        const char* stored;
        bool endTimeSet;
    };
    // The sign is set by complete and late together: a partial serving stays positive even when
    // late. A late amount is forced negative, not flipped, so 3 and -3 are both stored as
    // -3.000000. The value 0.1f is not exactly 0.1, but six decimals round it to 0.100000.
    const Case cases[] = {
        {"complete on time", true, false, false, 3.0f, "3.000000", true},
        {"complete late is stored negative", true, false, true, 3.0f, "-3.000000", true},
        {"late with a negative amount stays negative", true, false, true, -3.0f, "-3.000000", true},
        {"partial keeps end_time empty", false, false, false, 1.5f, "1.500000", false},
        {"partial late is not negated", false, false, true, 1.5f, "1.500000", false},
        {"history complete", true, true, false, 2.0f, "2.000000", true},
        {"history late complete", true, true, true, 2.0f, "-2.000000", true},
        {"history partial", false, true, false, 0.25f, "0.250000", false},
        {"single precision, six decimals", false, false, false, 0.1f, "0.100000", false},
    };
    for (const Case& c : cases) {
        db().reset();
        // Both tables get a line with the same id, so an update that went to the wrong table would
        // show in the other row.
        insert("order_detail", {.id = 1001, .quantity = "3"});
        insert("history_order_detail", {.id = 1001, .quantity = "3"});
        const QString written = c.fromHistory ? "history_order_detail" : "order_detail";
        const QString untouched = c.fromHistory ? "order_detail" : "history_order_detail";
        CDBSelect dbs;
        ASSERT_TRUE(dbs.UpdataOrder_detail_Ready_qty(c.complete, c.fromHistory, QStringLiteral("1001"), 0.0f, 3.0f, c.readyQty, c.late))
            << c.what;
        EXPECT_EQ(db().scalar("SELECT ready_qty FROM " + written + " WHERE order_detail_id=1001"), c.stored) << c.what;
        EXPECT_EQ(db().scalar("SELECT end_time IS NOT NULL FROM " + written + " WHERE order_detail_id=1001"),
                  c.endTimeSet ? "1" : "0")
            << c.what;
        // Both times come from the server, so a difference between its clock and the test
        // machine's does not matter. The minute leaves room for a slow run.
        if (c.endTimeSet)
            EXPECT_EQ(db().scalar("SELECT ABS(TIMESTAMPDIFF(SECOND, end_time, NOW())) < 60 FROM " + written +
                                  " WHERE order_detail_id=1001"),
                      "1")
                << c.what;
        // The twin row must still have amount 0 and an empty end_time.
        EXPECT_EQ(db().scalar("SELECT CONCAT(ready_qty, '/', end_time IS NULL) FROM " + untouched +
                              " WHERE order_detail_id=1001"),
                  "0.000000/1")
            << c.what;
    }
}

TEST_F(OrderQueryTest, PartialServingIsReadAgainWithItsNewAmount)
{
    insert("order_detail", {.id = 1001, .quantity = "3"});
    CDBSelect dbs;
    ASSERT_TRUE(dbs.UpdataOrder_detail_Ready_qty(false, false, QStringLiteral("1001"), 0.0f, 3.0f, 1.0f, false));
    OrderDetailList out;
    ASSERT_TRUE(dbs.SelectOpenOrderLines(windowStart(), 0, out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out.front().ready_qty, "1.000000");
    // The line already holds 1 and is now written with 3; the result below is 3.000000 and not 4,
    // so the amount given is the new total, not an addition.
    ASSERT_TRUE(dbs.UpdataOrder_detail_Ready_qty(true, false, QStringLiteral("1001"), 1.0f, 3.0f, 3.0f, true));
    out.clear();
    ASSERT_TRUE(dbs.SelectOpenOrderLines(windowStart(), 0, out));
    // The complete serving set end_time, which takes the line off the open list.
    EXPECT_TRUE(out.empty());
    // The order's own list still shows it, with the amount and without the late sign.
    ASSERT_TRUE(dbs.SelectOrderLinesOfOrder(QStringLiteral("501"), windowStart(), out));
    // The out list was empty before this read, so the single record comes from the order's own
    // query.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out.front().ready_qty, "3.000000");
    EXPECT_FALSE(out.front().end_time.isEmpty());
}

TEST_F(OrderQueryTest, ServingUpdateOfAnIdThatIsNotANumberChangesNothing)
{
    // Two lines are stored so that a condition widened to all rows, or the appended DELETE, would
    // change the count checked at the end.
    insert("order_detail", {.id = 1001, .quantity = "3"});
    insert("order_detail", {.id = 1002, .quantity = "3"});
    CDBSelect dbs;
    for (const char* id : {"1001' OR '1'='1", "", "abc", "1001;DELETE FROM order_detail"})
        EXPECT_FALSE(dbs.UpdataOrder_detail_Ready_qty(true, false, QString::fromUtf8(id), 0.0f, 3.0f, 3.0f, false)) << id;
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM order_detail WHERE ready_qty=0 AND end_time IS NULL"), "2");
    // A refused id is reported by the return value alone; no message is shown.
    EXPECT_TRUE(m_shown.isEmpty());
}

// An undo takes a serving back only while the line is as the table dialog showed it, in the
// table it came from, and says whether it changed the row.
TEST_F(OrderQueryTest, UndoTakesBackOnlyALineThatIsStillAsShown)
{
    struct Case {
        const char* what;
        bool fromHistory;
        const char* id;
        float shownQty;        // ready_qty as the dialog read it (without the late sign)
        const char* shownEnd;  // end_time as read: "same" for the stored one
        const char* change;    // what happened to the row meanwhile (SQL SET part), or ""
        bool ok, changed;
    };
    // ok and changed answer different questions. ok is false just for the id that is no number; a
    // row that no longer matches gives ok with changed false. The shown amount 2 matches the
    // stored -2, so the late sign is not compared. The line served again elsewhere has the same
    // amount and differs in end_time alone, which is why the time is compared too, unless the
    // shown text is no time.
    const Case cases[] = {
        {"served late, unchanged", false, "1", 2.0f, "same", "", true, true},
        {"history line", true, "1", 2.0f, "same", "", true, true},
        {"any end time when the shown one is no time", false, "1", 2.0f, "?", "", true, true},
        {"taken back elsewhere meanwhile", false, "1", 2.0f, "same", "ready_qty=0, end_time=NULL", true, false},
        {"taken back and served again elsewhere", false, "1", 2.0f, "same",
         "end_time=NOW() + INTERVAL 1 MINUTE", true, false},
        {"served amount differs", false, "1", 1.0f, "same", "", true, false},
        {"returned at the POS", false, "1", 2.0f, "same", "is_return_item=1", true, false},
        {"not an id", false, "1) OR (1=1", 2.0f, "same", "", false, false},
    };
    for (const Case& c : cases) {
        db().reset();
        // The same served line goes into both tables, so an undo in the wrong one would be noticed
        // by the last check.
        for (const char* table : {"order_detail", "history_order_detail"})
            insert(QString::fromLatin1(table),
                   {.id = 1, .quantity = "2", .readyQty = "-2", .endTime = "NOW() - INTERVAL 5 MINUTE"});
        const QString table = c.fromHistory ? "history_order_detail" : "order_detail";
        const QString other = c.fromHistory ? "order_detail" : "history_order_detail";
        // Read before the change below is applied: it stands for what the dialog saw, and the row
        // then moves on without it.
        const QString shownEnd = QString::fromLatin1(c.shownEnd) == "same"
                                     ? db().scalar("SELECT end_time FROM " + table + " WHERE order_detail_id=1")
                                     : QString::fromLatin1(c.shownEnd);
        if (*c.change)
            ASSERT_TRUE(db().exec("UPDATE " + table + " SET " + QString::fromLatin1(c.change)));
        // Read after the change, since this is the state a refused undo has to leave behind. No
        // WHERE is needed, as the table holds one row.
        const QString before = db().scalar("SELECT CONCAT(ready_qty, '/', IFNULL(end_time, '-')) FROM " + table);
        CDBSelect dbs;
        // Starts as true, so a false must have been written by the call, even for the id it
        // refuses.
        bool changed = true;
        EXPECT_EQ(dbs.UpdateOrder_detail_undo(c.fromHistory, QString::fromLatin1(c.id), c.shownQty, shownEnd, &changed),
                  c.ok)
            << c.what;
        EXPECT_EQ(changed, c.changed) << c.what;
        // A successful undo clears both fields, amount and time, which makes the line open again.
        if (c.changed)
            EXPECT_EQ(db().scalar("SELECT CONCAT(ready_qty, '/', IFNULL(end_time, '-')) FROM " + table), "0.000000/-")
                << c.what;
        else
            EXPECT_EQ(db().scalar("SELECT CONCAT(ready_qty, '/', IFNULL(end_time, '-')) FROM " + table), before)
                << c.what;
        EXPECT_EQ(db().scalar("SELECT ready_qty FROM " + other), "-2.000000") << c.what << ": the other table";
    }
}

}  // namespace
