// Rules over order lines: condiments, the station filter, the time-out test and the small
// lookups.
#include "BoardFixture.h"
#include "app/ErrorLog.h"
#include "board/rules/OrderRules.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <limits>

namespace {

using namespace boardtest;

// Checks the rules that decide which order lines a station shows and which of them are late. The
// time-out tests give a line an order time and compare the result with the board's clock. The
// filter tests share a fixture of six lines and run the gather, erase and filter steps first
// singly, then as one pipeline; this helper reduces a list to its line ids, so an expectation
// shows both which lines survived and their order. The lookups at the end work on small lists of
// their own.
QStringList ids(const OrderDetailList& list)
{
    QStringList out;
    for (const auto& l : list)
        out << l.order_detail_id;
    return out;
}

// ---- time-out test -------------------------------------------------------------------

struct TimeOutCase {
    // The limit is a text in minutes while the age is in seconds: "30" allows 1800 seconds, so
    // 1800 is in time and 1801 is late. An empty or non-numeric limit counts as 0, which makes a
    // line late after one second.
    const char* timeOut;
    qint64 secondsAgo;
    bool late;
};

TEST(OrderTimeOut, LateOnlyWhenStrictlyOlderThanTheTimeOut)
{
    const TimeOutCase cases[] = {
        {"30", 31 * 60, true}, {"30", 30 * 60, false}, {"30", 30 * 60 + 1, true}, {"15", 900, false},
        {"15", 901, true},     {"", 1, true},          {"", 0, false},            {"abc", 1, true},
        {"30", -600, false},  // ordered "in the future" (clock skew): not late
    };
    for (const auto& c : cases) {
        Board b;
        b.state.m_SetingIniInfo.TimeOut = QString::fromUtf8(c.timeOut);
        OrderDetailInfo l = line("1", "1", "5");
        l.order_time = orderTimeAgo(c.secondsAgo);
        // Starts at a value that no case expects, so a call that left it unwritten would show.
        qint64 elapsed = -1;
        EXPECT_EQ(board::IsOrderDetailTimeOut(b.state, l, &elapsed), c.late) << c.timeOut << " " << c.secondsAgo;
        // The call also writes its verdict into the line, which is why the line is passed as a
        // modifiable object.
        EXPECT_EQ(l.lateMark, c.late ? 1 : 0);
        EXPECT_EQ(elapsed, c.secondsAgo);
    }
}

TEST(OrderTimeOut, TextsWithoutAValidTimeCountAsLate)
{
    const char* texts[] = {"not a time", "", "2024-13-01 10:00:00", "2024-02-30 10:00:00", "0000-00-00 00:00:00",
                           "2024-05-15 25:00:00", "15/05/2024 11:00:00"};
    for (const char* text : texts) {
        Board b;
        // 100000 minutes is 6,000,000 seconds, still far below the qint64 maximum reported for an
        // invalid time, so even this limit leaves the line late.
        b.state.m_SetingIniInfo.TimeOut = QStringLiteral("100000");
        OrderDetailInfo l = line("1", "1", "5");
        l.order_time = QString::fromUtf8(text);
        qint64 elapsed = 0;
        EXPECT_TRUE(board::IsOrderDetailTimeOut(b.state, l, &elapsed)) << text;
        EXPECT_EQ(elapsed, std::numeric_limits<qint64>::max()) << text;
        EXPECT_EQ(l.lateMark, 1);
    }
}

TEST(OrderTimeOut, ReadsLenientlyLikeScanf)
{
    Board b;
    b.state.m_SetingIniInfo.TimeOut = QStringLiteral("30");
    OrderDetailInfo l = line("1", "1", "5");
    qint64 elapsed = 0;
    // Missing time fields stay 0: the date alone is midnight, 12 hours before the clock.
    l.order_time = QStringLiteral("2024-05-15");
    EXPECT_TRUE(board::IsOrderDetailTimeOut(b.state, l, &elapsed));
    EXPECT_EQ(elapsed, 12 * 3600);
    // Single-digit fields and trailing text are accepted.
    l.order_time = QStringLiteral("2024-5-15 11:59:0 and more");
    EXPECT_FALSE(board::IsOrderDetailTimeOut(b.state, l, &elapsed));
    // The board's clock stands at 12:00:00 that day, so 11:59:0 is 60 seconds ago, well inside the
    // 1800 allowed.
    EXPECT_EQ(elapsed, 60);
}

// The order time is read by hand; every text must give what sscanf with
// "%04hd-%02hd-%02hd %02hd:%02hd:%02hd" gives (fields after a mismatch stay 0).
TEST(OrderTimeOut, ReadsEveryTextAsScanfDoes)
{
    const char* texts[] = {
        "2024-05-15 11:30:00", "2024-5-15 11:59:0 and more", "2024-05-15", "2024-05-15 ", "2024-05-15T11:00:00",
        " 2024-05-15 11:00:00", "2024-05-15\t\n 11:00:00", "2024-05-15   11:00:00", "2024-05-15 11:00",
        "2024-05-15 11", "2024-05-15 11:", "2024- 05-15 11:00:00", "2024 -05-15", "+2024-05-15 11:00:00",
        "+024-05-15 11:00:00", "-2024-05-15", "2024-+5-15 11:00:00", "2024--5-15 11:00:00", "2024-05-+9 1:2:3",
        "20245-05-15", "2024-005-15 11:00:00", "2024-05-150 11:00:00", "2024-05-15 110:00:00", "2024-05-15 11:00:000",
        "2024-05-15 11:00:60", "2024-05-15 11:60:00", "2024-05-15 24:00:00", "1899-12-31 23:59:59",
        "1900-01-01 00:00:00", "2024-02-29 11:00:00", "2023-02-29 11:00:00", "9999-12-31 23:59:59", "2024-05-15 11:00:-1",
        "2024-05-15 -1:00:00", "２０２４-05-15", "2024-05-15 １1:00:00", "2024/05/15 11:00:00", "-", "+", " ", "",
        "2024-", "2024-05", "2024-05-", "2024-05-15 11:59:59.999", "2024-05-15 12:00:01", "2024-05-15 12:00:00",
        "2024-05-16 00:00:00",
    };
    // The local wall time is relabelled as UTC, and the expected order time below is treated the
    // same way. The difference is then plain calendar arithmetic, which no time zone or daylight
    // saving change can shift.
    const qint64 nowWall = [] {
        const QDateTime now = fixedNow().toLocalTime();
        return QDateTime(now.date(), now.time(), Qt::UTC).toMSecsSinceEpoch();
    }();
    for (const char* text : texts) {
        // The zeros matter because sscanf leaves a variable untouched once matching stops.
        // "2024-05-15 11:" keeps minute and second 0 and is 3600 seconds old; "20245-05-15" stops
        // after the year 2024, so month 0 makes the date invalid.
        short y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
        std::sscanf(text, "%04hd-%02hd-%02hd %02hd:%02hd:%02hd", &y, &mo, &d, &h, &mi, &se);
        const QDate date(y, mo, d);
        const QTime time(h, mi, se);
        // QDate accepts years before 1900, so the lower bound is a separate rule: "1899-12-31
        // 23:59:59" is a real date but counts as invalid, while "1900-01-01 00:00:00" is read.
        const bool valid = y >= 1900 && date.isValid() && time.isValid();
        const qint64 expected = valid ? (nowWall - QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch()) / 1000
                                      : std::numeric_limits<qint64>::max();
        Board b;
        OrderDetailInfo l = line("1", "1", "5");
        l.order_time = QString::fromUtf8(text);
        qint64 elapsed = 0;
        const bool late = board::IsOrderDetailTimeOut(b.state, l, &elapsed);
        EXPECT_EQ(elapsed, expected) << text;
        // The limit is not set in this test, so it relies on the fixture's board starting with 30
        // minutes. Times ahead of the clock give a negative age, such as -1 for 12:00:01, and are
        // not late.
        EXPECT_EQ(late, expected > 30 * 60) << text;
        // The variant without an elapsed result has to reach the same verdict for each text.
        EXPECT_EQ(board::IsOrderDetailLate(b.state, l), late) << text;
    }
}

TEST(OrderTimeOut, AThrowingClockGivesNotLateAndWritesTheErrorFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("logs")));
    // The base folder is global state, so it is remembered here and put back at the end; the
    // temporary folder is deleted when the test returns.
    const QString previous = qv::errorlog::baseFolder();
    qv::errorlog::setBaseFolder(dir.path());
    Board b;
    b.state.m_clock = []() -> QDateTime { throw std::runtime_error("clock"); };
    OrderDetailInfo l = line("1", "1", "5");
    // The exception must be caught inside the rule and turned into "not late". The elapsed
    // argument is left out here, as it is optional.
    EXPECT_FALSE(board::IsOrderDetailTimeOut(b.state, l));
    QFile file(qv::errorlog::currentFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("CQuorvelDlg::IsOrderDetailTimeOut"));
    qv::errorlog::setBaseFolder(previous);
}

// ---- condiments and the station filter -----------------------------------------------

class OrderLines : public ::testing::Test {
protected:
    void SetUp() override
    {
        b.state.m_d_Condiment = {QStringLiteral("900"), QStringLiteral("901")};
        b.addDish(dish("5", "Rice", "R"));
        b.addDish(dish("6", "Soup", "S", QStringLiteral("8")));
        b.state.m_d_Order_detail = {
            line("10", "1", "5"),
            line("11", "1", "900"),  // condiment item ...
            line("12", "1", "-3"),   // add-dish marker
            line("13", "1", "6"),
            line("14", "1", "77"),  // not in the catalogue
            line("15", "1", "901"),
        };
        b.state.m_d_Order_detail[1].condiment_belong_item = QStringLiteral("10");
        b.state.m_d_Order_detail[5].condiment_belong_item = QStringLiteral("13");
    }
    Board b;
};

TEST_F(OrderLines, GatherCondimentsCopiesLinesThatBelongToAnotherLine)
{
    b.state.m_d_CondimentDetail = {line("99", "1", "5")};  // stale content goes
    board::GetCondimentFromOrder_detail(b.state);
    EXPECT_EQ(ids(b.state.m_d_CondimentDetail), (QStringList{"11", "15"}));
}

// The owner text is read as a number: "0", "abc" (which reads as 0) and "-2" all fail the test for
// being above zero.
TEST_F(OrderLines, CondimentOwnerMustBeAPositiveNumber)
{
    b.state.m_d_Order_detail[1].condiment_belong_item = QStringLiteral("0");
    b.state.m_d_Order_detail[5].condiment_belong_item = QStringLiteral("abc");
    b.state.m_d_Order_detail[0].condiment_belong_item = QStringLiteral("-2");
    board::GetCondimentFromOrder_detail(b.state);
    EXPECT_TRUE(b.state.m_d_CondimentDetail.empty());
}

TEST_F(OrderLines, EraseCondimentRemovesCondimentItemsAndKeepsMarkers)
{
    EXPECT_TRUE(board::JudgementCondiment(b.state, QStringLiteral("900")));
    EXPECT_FALSE(board::JudgementCondiment(b.state, QStringLiteral("90")));
    EXPECT_FALSE(board::JudgementCondiment(b.state, QStringLiteral(" 900")));  // exact text
    OrderDetailList list = b.state.m_d_Order_detail;
    board::EraseCondiment(b.state, list);
    EXPECT_EQ(ids(list), (QStringList{"10", "12", "13", "14"}));
}

// The checked classes are numbers, the loaded class ids are texts, and the last field lists the
// line ids expected to remain.
struct ClassCase {
    std::deque<int> checked;
    std::deque<QString> loadedClasses;
    QStringList kept;
};

TEST_F(OrderLines, FilterKeepsMarkersAndTheStationsDishes)
{
    const ClassCase cases[] = {
        {{0}, {}, {"10", "11", "12", "13", "15"}},               // all classes: every catalogue dish
        {{0, 3}, {"3"}, {"10", "11", "12", "13", "15"}},         // 0 wins
        {{7}, {"7"}, {"10", "11", "12"}},                        // only class 7
        {{8}, {"8"}, {"12", "13", "15"}},
        {{7}, {"07"}, {"12"}},                                   // text comparison: "07" is not "7"
        {{}, {}, {"12"}},                                        // no class: only markers
    };
    // Condiment items 900/901 are not in the catalogue: they go unless erased earlier.
    b.addDish(dish("900", "Chili", ""));
    b.addDish(dish("901", "Salt", "", QStringLiteral("8")));
    for (const auto& c : cases) {
        b.state.m_SetingIniInfo.ClassListChecked = c.checked;
        // Emptied for each case, otherwise classes loaded by an earlier one would let more dishes
        // through.
        b.state.m_d_PrintClass.clear();
        for (const auto& id : c.loadedClasses)
            b.state.m_d_PrintClass.push_back(PrintClassInfo{id, QStringLiteral("k") + id});
        // The filter erases from the list it is given, so each case starts from a fresh copy of
        // the six lines.
        OrderDetailList list = b.state.m_d_Order_detail;
        board::FilterDetailByGroupID(b.state, list);
        EXPECT_EQ(ids(list), c.kept) << ::testing::PrintToString(c.checked);
    }
}

TEST_F(OrderLines, PipelineGathersErasesAndFilters)
{
    // Gathering has to come before erasing, because it takes the condiment lines from the full
    // order. Erasing then drops 11 and 15, and the filter drops 14, whose dish 77 is not in the
    // catalogue.
    const OrderDetailList filtered = board::FilteredOrderLines(b.state);
    EXPECT_EQ(ids(filtered), (QStringList{"10", "12", "13"}));
    EXPECT_EQ(ids(b.state.m_d_CondimentDetail), (QStringList{"11", "15"}));
    EXPECT_EQ(b.state.m_d_Order_detail.size(), 6u);  // works on a copy
}

// Lines with the item ids -3 and -4 are markers, not dishes. Both filters must let them pass, and
// EraseNoDishOrder is the step that takes them out.
TEST_F(OrderLines, MarkerLineSurvivesFiltersButNotEraseNoDishOrder)
{
    OrderDetailList list = {line("12", "1", "-3"), line("10", "1", "5"), line("16", "1", "-4")};
    board::EraseCondiment(b.state, list);
    board::FilterDetailByGroupID(b.state, list);
    EXPECT_EQ(ids(list), (QStringList{"12", "10", "16"}));
    board::EraseNoDishOrder(b.state, list);
    EXPECT_EQ(ids(list), (QStringList{"10"}));
}

TEST_F(OrderLines, EraseCompletedOrderDropsLinesWithAnEndTime)
{
    OrderDetailList list = {line("1", "1", "5"), line("2", "1", "5"), line("3", "1", "5")};
    list[1].end_time = QStringLiteral("2024-05-15 11:00:00");
    board::EraseCompletedOrder(b.state, list);
    EXPECT_EQ(ids(list), (QStringList{"1", "3"}));
}

// ---- small lookups -------------------------------------------------------------------

TEST(OrderLookups, NotServedQuantityIsQuantityLessReady)
{
    // Both quantities are read leniently, so a text that is no number counts as 0: "2" less "abc"
    // leaves 2.
    struct Case {
        const char* quantity;
        const char* ready;
        float unserved;
    } cases[] = {{"3", "1", 2.0f}, {"1.5", "0", 1.5f}, {"abc", "0", 0.0f}, {"2", "abc", 2.0f}, {"1", "1", 0.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(board::GetNotServedQuantityToFloat(line("1", "1", "5", c.quantity, c.ready)), c.unserved)
            << c.quantity << "-" << c.ready;
}

TEST(OrderLookups, TableNameComesFromTheOrderMap)
{
    Board b;
    b.addOrder(order("77", "A12"));
    EXPECT_EQ(board::GetTableNameByOrder_detail(b.state, QStringLiteral("77")), QStringLiteral("A12"));
    EXPECT_EQ(board::GetTableNameByOrder_detail(b.state, QStringLiteral("78")), QString());
    EXPECT_EQ(board::GetTableNameByOrder_detail(b.state, QString()), QString());
}

// The field to compare is chosen by its column name and matched as text, so "01" does not find
// "1". Lines of different orders that share an id are all copied.
TEST(OrderLookups, ScreenCopiesEveryLineWithTheId)
{
    const OrderDetailList list = {line("1", "1", "5"), line("2", "1", "6"), line("1", "2", "7")};
    OrderDetailList out = {line("9", "9", "9")};
    board::ScreenFromOrder_Detail(list, QStringLiteral("1"), QStringLiteral("order_detail_id"), out);
    ASSERT_EQ(ids(out), (QStringList{"9", "1", "1"}));  // appended, in list order
    EXPECT_EQ(out[2].menu_item_id, QStringLiteral("7"));
    OrderDetailList none;
    board::ScreenFromOrder_Detail(list, QStringLiteral("01"), QStringLiteral("order_detail_id"), none);
    EXPECT_TRUE(none.empty());
}

// Each key stands for a tag, the seventh value of a text line: "quantity" finds tag 2 and
// "dish_name1" tag 0, where "Rice" comes before "Second". A key without a matching line still
// succeeds and gives an empty text.
TEST(OrderLookups, DishInfoReadsTheFirstLineOfTheKeysTag)
{
    Board b;
    ButtonInfo record;
    record.lines = {ButtonTextLine{0, 0, 0, 0, 0, 0, 2, "x2"}, ButtonTextLine{0, 0, 0, 0, 0, 0, 0, "Rice"},
                    ButtonTextLine{0, 0, 0, 0, 0, 0, 0, "Second"}};
    b.state.m_d_DishButton = {record};
    struct Case {
        const char* key;
        const char* text;
    } cases[] = {{"dish_name1", "Rice"}, {"quantity", "x2"}, {"dish_name2", ""}, {"price", ""}};
    for (const auto& c : cases) {
        QString out = QStringLiteral("old");
        EXPECT_TRUE(board::GetDishInfoFromDishButtonDeque(b.state, 0, QString::fromUtf8(c.key), out));
        EXPECT_EQ(out, QString::fromUtf8(c.text)) << c.key;
    }
    // With one record, index 1 is already past the end. A bad index returns false and also clears
    // the output, so the caller never keeps the old text.
    for (int bad : {-1, 1, 1000}) {
        QString out = QStringLiteral("old");
        EXPECT_FALSE(board::GetDishInfoFromDishButtonDeque(b.state, bad, QStringLiteral("quantity"), out));
        EXPECT_TRUE(out.isEmpty());
    }
}

// Ids compare as numbers, so 9 comes before 10, which a text sort would reverse; "x" reads as 0
// and goes first.
TEST(OrderLookups, SortByIntegerValueOfTheLineId)
{
    OrderDetailList list = {line("10", "1", "5"), line("9", "1", "5"), line("100", "1", "5"), line("x", "1", "5"),
                            line("9", "2", "5")};
    board::SortOrderDetailById(list);
    EXPECT_EQ(ids(list), (QStringList{"x", "9", "9", "10", "100"}));
    EXPECT_EQ(list[1].order_head_id, QStringLiteral("1"));  // stable
}

}  // namespace
