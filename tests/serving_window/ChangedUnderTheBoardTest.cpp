// The board changes under the operator (another station serves, the POS raises, returns or
// moves a line, a search or a scan rebuilds): whatever is served is what the operator chose,
// and nothing is shown as served that was not written. The real board window offscreen
// against the private POS database; every result read back from the rows.
#include "tests/serving_window/ServingWindowFixture.h"

#include "app/LanguageTable.h"

#include <QLabel>

using namespace board;

namespace {

class ChangedUnderTheBoard : public ServingWindow {
protected:
    static std::vector<int> endedLines()
    {
        std::vector<int> out;
        for (const QStringList& row : TestPosDb::instance().query(
                 "SELECT order_detail_id FROM order_detail WHERE end_time IS NOT NULL UNION ALL "
                 "SELECT order_detail_id FROM history_order_detail WHERE end_time IS NOT NULL ORDER BY 1"))
            out.push_back(row[0].toInt());
        return out;
    }
    static void exec(const QString& sql) { ASSERT_TRUE(TestPosDb::instance().exec(sql)) << sql.toStdString(); }
    // Four lines of dish 7 at four tables, and dish 8 with one line.
    static void fourTablesOfOneDish()
    {
        posdata::dish(7, QStringLiteral("宫保鸡丁"), QString());
        posdata::dish(8, QStringLiteral("鱼香肉丝"), QString());
        for (int i = 1; i <= 4; ++i) {
            posdata::order(100 + i, QStringLiteral("B0%1").arg(i));
            posdata::line(1000 + i, 100 + i, 7, 1);
        }
        posdata::line(1010, 101, 8, 1);
    }
};

// ---------------------------------------------------------------------------------------
// A search that leaves the selected dish out selects nothing: the next Return serves nothing.

TEST_F(ChangedUnderTheBoard, ASearchThatLeavesTheSelectedDishOutServesNothing)
{
    for (int id : {1, 20, 21}) {
        posdata::dish(id, QStringLiteral("菜%1").arg(id), QString());
        posdata::order(100 + id, QStringLiteral("T%1").arg(id));
        posdata::line(1000 + id, 100 + id, id, 1);
    }
    CQuorvelDlg& dlg = openAndRefresh();
    clickDish(0);
    ASSERT_EQ(dlg.m_strLastDishID, QStringLiteral("1"));
    // The operator types "2": the search shows dishes 20 and 21, neither of them chosen.
    dlg.searchEdit()->setText(QStringLiteral("2"));
    dlg.OnTimer(3);
    ASSERT_EQ(ids(dlg.m_d_DishButton), (std::vector<int>{20, 21}));
    EXPECT_EQ(pressedDishSlot(), -1);
    EXPECT_TRUE(dlg.m_d_TableButton.empty());
    const auto before = servingColumns();
    BatchAnswerer answers(dlg, {});
    key(Qt::Key_Return);
    clickId(ids::kCompleteTables);
    key(Qt::Key_F3);
    EXPECT_EQ(servingColumns(), before);
    EXPECT_EQ(answers.unexpectedDialogs(), 0);
    // A dish the operator clicks in the search is served.
    clickDish(1);
    key(Qt::Key_Return);
    EXPECT_EQ(endedLines(), std::vector<int>{1021});
}

// ---------------------------------------------------------------------------------------
// A second serving command straight after the first is a double tap and serves nothing.

enum class Command { Complete, Enter };
struct TapCase {
    const char* name;
    Command command;
    qint64 gapMs;                // between the two presses
    std::vector<int> ended;      // lines served afterwards
};
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

class DoubleTap : public ChangedUnderTheBoard, public ::testing::WithParamInterface<TapCase> {};

TEST_P(DoubleTap, WithinHalfASecondTheSecondPressDoesNothing)
{
    const TapCase& c = GetParam();
    fourTablesOfOneDish();
    CQuorvelDlg& dlg = openAndRefresh();
    clickDish(0);
    ASSERT_EQ(selectedIds(dlg.m_d_TableButton), std::vector<int>{1001});
    auto press = [&] {
        if (c.command == Command::Complete)
            QTest::mouseClick(rig.button(ids::kCompleteTables), Qt::LeftButton);
        else
            QTest::keyClick(dlg.searchEdit(), Qt::Key_Return);
    };
    rig.processMs += 1000;
    press();
    ASSERT_EQ(endedLines(), std::vector<int>{1001});
    // The board selected the dish's next line by itself after the serving.
    ASSERT_EQ(selectedIds(dlg.m_d_TableButton), std::vector<int>{1002});
    rig.processMs += c.gapMs;
    press();
    EXPECT_EQ(endedLines(), c.ended);
    EXPECT_EQ(queuedTickets().size(), c.ended.size());
}

INSTANTIATE_TEST_SUITE_P(
    Presses, DoubleTap,
    ::testing::Values(TapCase{"Complete120ms", Command::Complete, 120, {1001}},
                      TapCase{"Enter120ms", Command::Enter, 120, {1001}},
                      TapCase{"Complete499ms", Command::Complete, 499, {1001}},
                      TapCase{"CompleteHalfASecond", Command::Complete, 500, {1001, 1002}},
                      TapCase{"EnterASecond", Command::Enter, 1000, {1001, 1002}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// The POS or another station changed the line after the board read it: nothing is written,
// no slip, the board reads the line again and says what happened.

struct ChangeCase {
    const char* name;
    const char* change;  // run after the board read the line
    unsigned text;       // what the operator is told
    const char* readyAfter;  // ready_qty of line 1001 afterwards, where it is now
    const char* table;
    const char* dishShows;   // dish 7's button once the board has read the line again
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class LineChangedAtThePos : public ChangedUnderTheBoard,
                            public ::testing::WithParamInterface<std::tuple<ChangeCase, Command>> {};

TEST_P(LineChangedAtThePos, IsNeitherServedNorPrinted)
{
    const auto& [c, command] = GetParam();
    fourTablesOfOneDish();
    CQuorvelDlg& dlg = openAndRefresh();
    clickDish(0);
    ASSERT_EQ(selectedIds(dlg.m_d_TableButton), std::vector<int>{1001});
    for (const QString& statement : QString::fromLatin1(c.change).split(QLatin1Char(';')))
        exec(statement);
    if (command == Command::Complete)
        clickId(ids::kCompleteTables);
    else
        key(Qt::Key_Return);
    EXPECT_EQ(rig.messages, QStringList{GetText(static_cast<int>(c.text))});
    EXPECT_TRUE(queuedTickets().empty());
    EXPECT_EQ(readyQty(1001, QString::fromLatin1(c.table)), QString::fromLatin1(c.readyAfter));
    EXPECT_FALSE(hasEndTime(1001, QString::fromLatin1(c.table)));
    for (int other : {1002, 1003, 1004}) EXPECT_FALSE(hasEndTime(other)) << other;
    // The board has read the database again and shows the dish as it is now.
    EXPECT_EQ(dishButtonQuantityText(0), QString::fromLatin1(c.dishShows));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LineChangedAtThePos,
    ::testing::Combine(
        ::testing::Values(
            ChangeCase{"QuantityRaised", "UPDATE order_detail SET quantity = 3 WHERE order_detail_id = 1001", 230,
                       "0.000000", "order_detail", "x6"},
            ChangeCase{"Returned", "UPDATE order_detail SET is_return_item = 1 WHERE order_detail_id = 1001", 230,
                       "0.000000", "order_detail", "x3"},
            ChangeCase{"ServedElsewhere", "UPDATE order_detail SET ready_qty = 0.5 WHERE order_detail_id = 1001",
                       228, "0.500000", "order_detail", "x3.50"},
            ChangeCase{"MovedToHistory",
                       "INSERT INTO history_order_detail SELECT * FROM order_detail WHERE order_detail_id = 1001;"
                       "DELETE FROM order_detail WHERE order_detail_id = 1001",
                       231, "0.000000", "history_order_detail", "x4"}),
        ::testing::Values(Command::Complete, Command::Enter)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == Command::Complete ? "Complete" : "Enter");
    });

// After the refusal the board shows the raised line, and serving it now closes it with all
// its portions.
TEST_F(ChangedUnderTheBoard, ARaisedLineIsServedWithAllItsPortionsOnceReadAgain)
{
    fourTablesOfOneDish();
    CQuorvelDlg& dlg = openAndRefresh();
    clickDish(0);
    exec("UPDATE order_detail SET quantity = 3 WHERE order_detail_id = 1001");
    clickId(ids::kCompleteTables);
    ASSERT_FALSE(hasEndTime(1001));
    EXPECT_EQ(dishButtonQuantityText(0), QStringLiteral("x6")) << "the board read the raised quantity";
    clickDish(0);
    ASSERT_EQ(selectedIds(dlg.m_d_TableButton), std::vector<int>{1001});
    clickId(ids::kCompleteTables);
    EXPECT_EQ(readyQty(1001), QStringLiteral("3.000000"));
    EXPECT_TRUE(hasEndTime(1001));
    EXPECT_EQ(queuedTickets(), (TicketLines{{{"1001", "3.000000"}}}));
}

// ---------------------------------------------------------------------------------------
// A scanned order line number selects that line in the strip, and Enter serves it.

TEST_F(ChangedUnderTheBoard, AScannedLineIsTheLineServed)
{
    exec("INSERT INTO macros (macros_name, macros_value) VALUES ('ITEM_BAR_CODE', '1')");
    fourTablesOfOneDish();
    CQuorvelDlg& dlg = openAndRefresh();
    dlg.searchEdit()->setText(QStringLiteral("0001003"));
    rig.processMs += 10;  // the scanner's Enter, straight after its digits
    QTest::keyClick(dlg.searchEdit(), Qt::Key_Return);
    ASSERT_EQ(ids(dlg.m_d_DishButton), std::vector<int>{7});
    EXPECT_EQ(dlg.m_strLastDishID, QStringLiteral("7"));
    EXPECT_EQ(selectedIds(dlg.m_d_TableButton), std::vector<int>{1003});
    EXPECT_EQ(selectedIds(dlg.m_d_OrderHeadButton), std::vector<int>{103});
    // A refresh before the operator's Enter reads the scan as a line again, not as a dish code.
    rig.tick();
    ASSERT_EQ(ids(dlg.m_d_DishButton), std::vector<int>{7});
    EXPECT_EQ(selectedIds(dlg.m_d_TableButton), std::vector<int>{1003});
    key(Qt::Key_Return);
    EXPECT_EQ(endedLines(), std::vector<int>{1003});
    EXPECT_EQ(queuedTickets(), (TicketLines{{{"1003", "1.000000"}}}));
}

// ---------------------------------------------------------------------------------------
// The table-dish column follows the database through the refreshes.

TEST_F(ChangedUnderTheBoard, TheTableDishColumnFollowsTheDatabase)
{
    posdata::dish(7, QStringLiteral("宫保鸡丁"), QString());
    posdata::dish(8, QStringLiteral("鱼香肉丝"), QString());
    posdata::order(101, QStringLiteral("A1"));
    posdata::line(1001, 101, 7, 1);
    posdata::line(1002, 101, 8, 1);
    posdata::line(1003, 101, 8, 2);
    CQuorvelDlg& dlg = openAndRefresh();
    clickDish(0);
    ASSERT_EQ(ids(dlg.m_d_TableDishButton), (std::vector<int>{1001, 1002, 1003}));
    clickTableDish(2);  // 1001 (the dish's own line) and 1003 selected
    ASSERT_EQ(selectedIds(dlg.m_d_TableDishButton), (std::vector<int>{1001, 1003}));

    // Another station serves 1003; the POS adds a line to the order.
    exec("UPDATE order_detail SET ready_qty = quantity, end_time = NOW() WHERE order_detail_id = 1003");
    posdata::line(1004, 101, 8, 1);
    rig.tick();
    EXPECT_EQ(ids(dlg.m_d_TableDishButton), (std::vector<int>{1001, 1002, 1004}));
    EXPECT_EQ(selectedIds(dlg.m_d_TableDishButton), std::vector<int>{1001}) << "a new line is not chosen for anyone";
    EXPECT_EQ(rig.caption(ids::kCompleteTableDishes), QStringLiteral("完成 (1)"));
    EXPECT_EQ(rig.visibleButtons(dlg.tableDishButtons()), 3);
    clickId(ids::kCompleteTableDishes);
    EXPECT_EQ(endedLines(), (std::vector<int>{1001, 1003}));
    EXPECT_TRUE(rig.messages.isEmpty()) << rig.messages.join('|').toStdString();
}

// ---------------------------------------------------------------------------------------
// In the line views Enter serves the line highlighted in the strip, the one Complete serves.

struct ViewCase {
    const char* name;
    LineView view;
    Command command;
};
void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

class LineViewServing : public ChangedUnderTheBoard, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(LineViewServing, ServesTheHighlightedLine)
{
    const ViewCase& c = GetParam();
    const int viewButton = seedTwoLinesOfDishSeven(c.view);
    CQuorvelDlg& dlg = openAndRefresh();
    clickId(viewButton);
    clickDish(0);       // the button of line 1001
    clickStrip(1);      // 1001 and 1003 selected,
    clickStrip(0);      // then only 1003: the highlighted line
    ASSERT_EQ(selectedIds(dlg.m_d_TableButton), std::vector<int>{1003});
    if (c.command == Command::Enter) key(Qt::Key_Return);
    else clickId(ids::kCompleteTables);
    EXPECT_EQ(endedLines(), std::vector<int>{1003});
    EXPECT_EQ(queuedTickets(), (TicketLines{{{"1003", "2.000000"}}}));
    // Straight after, before any refresh: the served line's button went, the other stays.
    EXPECT_EQ(ids(dlg.currentViewList()), std::vector<int>{1001});
}

INSTANTIATE_TEST_SUITE_P(Views, LineViewServing,
                         ::testing::Values(ViewCase{"TimeoutEnter", LineView::Timeout, Command::Enter},
                                           ViewCase{"AddDishEnter", LineView::AddDish, Command::Enter},
                                           ViewCase{"TakeoutEnter", LineView::Takeout, Command::Enter},
                                           ViewCase{"TakeoutComplete", LineView::Takeout, Command::Complete}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
