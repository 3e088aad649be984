// What the pass staff selected is what gets served: the dish selection through paging,
// refreshes and page changes, the table strip's selection through refreshes, empty views,
// the line views' Complete, and refreshes that come due while an action waits for the
// operator. The real board window offscreen against the private POS database.
#include "tests/serving_window/ServingWindowFixture.h"
#include "app/LanguageTable.h"

#include <QLabel>
#include <QTest>

#include <functional>

using namespace board;

namespace {

enum class Action { Complete, Batch, Enter, F3 };

class SelectionServing : public ServingWindow {
protected:
    void act(Action action)
    {
        switch (action) {
        case Action::Complete: clickId(ids::kCompleteTables); break;
        case Action::Batch: clickId(ids::kBatchServing); break;
        case Action::Enter: key(Qt::Key_Return); break;
        case Action::F3: key(Qt::Key_F3); break;
        }
    }
    // Order lines with an end time, by id.
    static std::vector<int> endedLines()
    {
        std::vector<int> out;
        for (const QStringList& row : TestPosDb::instance().query(
                 "SELECT order_detail_id FROM order_detail WHERE end_time IS NOT NULL ORDER BY 1"))
            out.push_back(row[0].toInt());
        return out;
    }
    static void serveElsewhere(int line)
    {
        TestPosDb::instance().exec(
            QStringLiteral("UPDATE order_detail SET ready_qty = quantity, end_time = NOW() WHERE order_detail_id = %1")
                .arg(line));
    }
    QString headingText() { return rig.label(ids::kSelectedDishLine)->text(); }
};

// ---------------------------------------------------------------------------------------
// Paging the dish grid without a click: the clicked dish stays the selected one.

struct PagingCase {
    const char* name;
    Action action;
};
void PrintTo(const PagingCase& c, std::ostream* os) { *os << c.name; }

class PagingWithoutAClick : public SelectionServing, public ::testing::WithParamInterface<PagingCase> {};

TEST_P(PagingWithoutAClick, ServesTheDishTheOperatorClicked)
{
    posdata::dishesWithOneLineEach(33);  // dish i: line 1000 + i of 1
    CQuorvelDlg& dlg = openAndRefresh();
    clickDish(0);  // dish 1, its line 1001 selected in the strip
    clickId(ids::kDishNext);
    ASSERT_EQ(dlg.m_nCurrentDishPageIndex, 2);
    EXPECT_EQ(pressedDishSlot(), -1) << "the selected dish is on page 1";
    EXPECT_EQ(selectedIds(dlg.m_d_TableButton), std::vector<int>{1001});
    EXPECT_EQ(dlg.m_strLastDishID, QStringLiteral("1"));

    BatchAnswerer answers(dlg, {{QStringLiteral("1")}});
    act(GetParam().action);
    EXPECT_EQ(answers.unexpectedDialogs(), 0);
    EXPECT_EQ(endedLines(), std::vector<int>{1001});
    EXPECT_EQ(queuedTickets(), (TicketLines{{{"1001", "1.000000"}}}));
    // Dish 1's button went; dish 31's (at the same slot of page 2) is untouched.
    EXPECT_EQ(record(dlg.m_d_DishButton, 1), nullptr);
    ASSERT_NE(record(dlg.m_d_DishButton, 31), nullptr);
    EXPECT_EQ(quantityText(*record(dlg.m_d_DishButton, 31)), QStringLiteral("x1"));
    EXPECT_EQ(dlg.m_d_DishButton.size(), 32u);
}

INSTANTIATE_TEST_SUITE_P(Actions, PagingWithoutAClick,
                         ::testing::Values(PagingCase{"Complete", Action::Complete}, PagingCase{"Batch", Action::Batch},
                                           PagingCase{"Enter", Action::Enter}, PagingCase{"F3", Action::F3}),
                         [](const auto& info) { return std::string(info.param.name); });

// The grid has one selection across all its pages, also through a refresh.
TEST_F(SelectionServing, OneDishSelectedAcrossPages)
{
    posdata::dishesWithOneLineEach(33);
    CQuorvelDlg& dlg = openAndRefresh();
    clickDish(0);  // dish 1 on page 1
    clickId(ids::kDishNext);
    clickDish(1);  // dish 32 on page 2
    EXPECT_EQ(selectedIds(dlg.m_d_DishButton), std::vector<int>{32});
    EXPECT_EQ(selectedIds(dlg.m_d_ShowDishButton), std::vector<int>{32});
    rig.tick();
    EXPECT_EQ(selectedIds(dlg.m_d_DishButton), std::vector<int>{32});
    EXPECT_EQ(pressedDishSlot(), 1);
    clickId(ids::kDishPrev);
    EXPECT_EQ(pressedDishSlot(), -1) << "page 1 shows no pressed dish";
    key(Qt::Key_Return);
    EXPECT_EQ(endedLines(), std::vector<int>{1032});
}

// The same slot on another page is another dish: its strip starts with its first line.
TEST_F(SelectionServing, TheSameSlotOnAnotherPageSelectsItsFirstLine)
{
    posdata::dishesWithOneLineEach(33);
    posdata::order(140, QStringLiteral("B1"));
    posdata::line(1040, 140, 3, 1);  // dish 3 has a second line
    CQuorvelDlg& dlg = openAndRefresh();
    clickDish(2);  // dish 3: lines 1003 and 1040
    clickStrip(1);
    clickStrip(0);  // only its second line stays selected
    ASSERT_EQ(selectedIds(dlg.m_d_TableButton), std::vector<int>{1040});
    clickId(ids::kDishNext);
    clickDish(2);  // dish 33, one line
    EXPECT_EQ(dlg.m_strLastDishID, QStringLiteral("33"));
    EXPECT_EQ(selectedIds(dlg.m_d_TableButton), std::vector<int>{1033});
    EXPECT_EQ(rig.caption(ids::kCompleteTables), QStringLiteral("完成 (1)"));
    // The table-dish column shows the order of that line.
    EXPECT_EQ(ids(dlg.m_d_TableDishButton), std::vector<int>{1033});
    EXPECT_EQ(selectedIds(dlg.m_d_OrderHeadButton), std::vector<int>{133});
    key(Qt::Key_Return);
    EXPECT_EQ(endedLines(), std::vector<int>{1033});
}

// The selection is the dish, not its place: dishes served elsewhere before it move it along
// the grid; when the selected dish itself goes, nothing is selected and nothing is served.
struct ShrinkCase {
    const char* name;
    std::vector<int> servedElsewhere;  // dishes whose line another station serves
    int page;                          // shown afterwards
    int pressedSlot;                   // -1: none
    int pressedDish;                   // 0: none
};
void PrintTo(const ShrinkCase& c, std::ostream* os) { *os << c.name; }

class ShortenedList : public SelectionServing, public ::testing::WithParamInterface<ShrinkCase> {};

TEST_P(ShortenedList, TheSelectionIsTheDishOrNothing)
{
    const ShrinkCase& c = GetParam();
    posdata::dishesWithOneLineEach(36);
    CQuorvelDlg& dlg = openAndRefresh();
    clickId(ids::kDishNext);
    clickDish(4);  // dish 35
    ASSERT_EQ(dlg.m_strLastDishID, QStringLiteral("35"));
    for (int d : c.servedElsewhere) serveElsewhere(1000 + d);
    rig.tick();
    ASSERT_EQ(dlg.m_d_DishButton.size(), 36 - c.servedElsewhere.size());
    EXPECT_EQ(dlg.m_nCurrentDishPageIndex, c.page);
    EXPECT_EQ(pressedDishSlot(), c.pressedSlot);
    const auto before = servingColumns();
    BatchAnswerer answers(dlg, {});
    if (c.pressedDish == 0) {
        EXPECT_TRUE(selectedIds(dlg.m_d_DishButton).empty());
        EXPECT_TRUE(dlg.m_strLastDishID.isEmpty());
        EXPECT_FALSE(rig.label(ids::kSelectedDishLine)->isVisible());
        EXPECT_TRUE(dlg.m_d_TableButton.empty());
        EXPECT_EQ(rig.caption(ids::kCompleteTables), QStringLiteral("完成"));
        // Enter, Complete and F3 serve nothing: no dish nobody chose.
        key(Qt::Key_Return);
        clickId(ids::kCompleteTables);
        key(Qt::Key_F3);
        EXPECT_EQ(answers.unexpectedDialogs(), 0);
        EXPECT_EQ(servingColumns(), before);
        EXPECT_TRUE(queuedTickets().empty());
        // Also through the next refresh: nothing is picked in the dish's place.
        rig.tick();
        EXPECT_EQ(pressedDishSlot(), -1);
        key(Qt::Key_Return);
        EXPECT_EQ(servingColumns(), before);
        return;
    }
    EXPECT_EQ(selectedIds(dlg.m_d_DishButton), std::vector<int>{c.pressedDish});
    EXPECT_EQ(dlg.m_strLastDishID, QString::number(c.pressedDish));
    EXPECT_TRUE(headingText().contains(QStringLiteral("菜%1").arg(c.pressedDish))) << headingText().toStdString();
    EXPECT_EQ(selectedIds(dlg.m_d_TableButton), std::vector<int>{1000 + c.pressedDish});
    key(Qt::Key_Return);
    EXPECT_TRUE(hasEndTime(1000 + c.pressedDish));
    EXPECT_EQ(endedLines().size(), c.servedElsewhere.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(Lists, ShortenedList,
                         ::testing::Values(ShrinkCase{"SelectedStaysOthersBeforeGo", {1, 2, 3, 36}, 2, 1, 35},
                                           ShrinkCase{"SelectedGoesPageTwoStays", {34, 35, 36}, 2, -1, 0},
                                           ShrinkCase{"SelectedGoesPageTwoGone", {31, 32, 33, 34, 35, 36}, 1, -1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// An empty view selects nothing and serves nothing.

TEST_F(SelectionServing, AnEmptyViewServesNothing)
{
    posdata::dishesWithOneLineEach(2);  // nothing late
    CQuorvelDlg& dlg = openAndRefresh();
    clickDish(1);
    ASSERT_EQ(selectedIds(dlg.m_d_TableButton), std::vector<int>{1002});
    clickId(ids::kViewTimeout);
    ASSERT_EQ(rig.visibleDishButtons(), 0);
    EXPECT_EQ(rig.caption(ids::kCompleteTables), QStringLiteral("完成"));
    EXPECT_EQ(rig.caption(ids::kCompleteTableDishes), QStringLiteral("完成"));
    EXPECT_FALSE(rig.label(ids::kSelectedDishLine)->isVisible());
    const auto before = servingColumns();
    BatchAnswerer answers(dlg, {});
    for (int id : {ids::kCompleteTables, ids::kCompleteTableDishes, ids::kBatchServing})
        rig.button(id)->click();
    key(Qt::Key_Return);
    key(Qt::Key_F3);
    EXPECT_EQ(answers.unexpectedDialogs(), 0);
    EXPECT_EQ(servingColumns(), before);
    EXPECT_TRUE(queuedTickets().empty());

    // Back in the All view the dish is selected again, with its strip and its order.
    clickId(ids::kViewAll);
    EXPECT_EQ(pressedDishSlot(), 1);
    EXPECT_EQ(selectedIds(dlg.m_d_TableButton), std::vector<int>{1002});
    EXPECT_EQ(rig.visibleButtons(dlg.orderHeadButtons()), 2);
    EXPECT_EQ(rig.visibleButtons(dlg.tableButtons()), 1);
}

// ---------------------------------------------------------------------------------------
// The table strip's selection through refreshes: exactly the lines the operator selected.

struct StripCase {
    const char* name;
    std::vector<int> clicks;     // strip indexes clicked after the dish (its first line is selected)
    bool lowerLineArrives;       // a line with a lower id than all before arrives
    std::vector<int> selected;   // line ids selected after three refreshes
    Action action;
    std::vector<int> served;
};
void PrintTo(const StripCase& c, std::ostream* os) { *os << c.name; }

class StripThroughRefreshes : public SelectionServing, public ::testing::WithParamInterface<StripCase> {};

TEST_P(StripThroughRefreshes, KeepExactlyTheSelectedLines)
{
    const StripCase& c = GetParam();
    posdata::dish(7, QStringLiteral("宫保鸡丁"), QString());
    for (int i = 2; i <= 5; ++i) {
        posdata::order(100 + i, QStringLiteral("A%1").arg(i));
        posdata::line(1000 + i, 100 + i, 7, 1);
    }
    CQuorvelDlg& dlg = openAndRefresh();
    clickDish(0);
    for (int index : c.clicks) clickStrip(index);
    const std::vector<int> chosen = selectedIds(dlg.m_d_TableButton);
    if (c.lowerLineArrives) {
        posdata::order(101, QStringLiteral("A1"));
        posdata::line(1001, 101, 7, 1);
    }
    for (int tick = 0; tick < 3; ++tick) {
        rig.tick();
        EXPECT_EQ(selectedIds(dlg.m_d_TableButton), c.selected) << "refresh " << tick;
        EXPECT_EQ(rig.caption(ids::kCompleteTables),
                  QStringLiteral("完成 (%1)").arg(static_cast<int>(c.selected.size())));
    }
    EXPECT_EQ(chosen, c.selected) << "the refreshes changed nothing";
    BatchAnswerer answers(dlg, {{QStringLiteral("1")}});
    act(c.action);
    EXPECT_EQ(endedLines(), c.served);
}

INSTANTIATE_TEST_SUITE_P(
    Selections, StripThroughRefreshes,
    ::testing::Values(
        StripCase{"ThreeSelectedComplete", {1, 2}, false, {1002, 1003, 1004}, Action::Complete, {1002, 1003, 1004}},
        StripCase{"ThreeSelectedNewLineComplete", {1, 2}, true, {1002, 1003, 1004}, Action::Complete,
                  {1002, 1003, 1004}},
        // Only the second line left selected, then a lower line arrives before it.
        StripCase{"LoneSelectionNewLineEnter", {1, 0}, true, {1003}, Action::Enter, {1003}},
        StripCase{"LoneSelectionEnter", {1, 0}, false, {1003}, Action::Enter, {1003}},
        // The line selected last is deselected again: Enter serves the one still selected.
        StripCase{"LastSelectedDeselectedEnter", {1, 1}, false, {1002}, Action::Enter, {1002}},
        StripCase{"LastSelectedDeselectedBatch", {2, 1, 2}, false, {1002, 1003}, Action::Batch, {1003}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// Complete in the line views reduces the button of the line it served.

struct LineViewCase {
    const char* name;
    LineView view;
};
void PrintTo(const LineViewCase& c, std::ostream* os) { *os << c.name; }

class LineViewComplete : public SelectionServing, public ::testing::WithParamInterface<LineViewCase> {};

TEST_P(LineViewComplete, TheServedLinesButtonGoes)
{
    // Dish 7 has two lines of the view: 1001 (first in the strip) and 1003.
    const int viewButton = seedTwoLinesOfDishSeven(GetParam().view);
    CQuorvelDlg& dlg = openAndRefresh();
    clickId(viewButton);
    const ButtonList& list = dlg.currentViewList();
    ASSERT_EQ(ids(list), (std::vector<int>{1001, 1003}));
    clickDish(1);  // the button of line 1003; the strip starts with 1001
    ASSERT_EQ(selectedIds(dlg.m_d_TableButton), std::vector<int>{1001});
    clickId(ids::kCompleteTables);
    EXPECT_EQ(endedLines(), std::vector<int>{1001});
    // Straight after serving, before any refresh: 1001's button has gone, 1003's is whole.
    EXPECT_EQ(ids(list), std::vector<int>{1003});
    ASSERT_NE(record(list, 1003), nullptr);
    EXPECT_EQ(quantityText(*record(list, 1003)), QStringLiteral("x2"));
    EXPECT_EQ(rig.visibleDishButtons(), 1);
    EXPECT_EQ(dishButtonQuantityText(0), QStringLiteral("x2"));
}

INSTANTIATE_TEST_SUITE_P(Views, LineViewComplete,
                         ::testing::Values(LineViewCase{"Timeout", LineView::Timeout},
                                           LineViewCase{"AddDish", LineView::AddDish},
                                           LineViewCase{"Takeout", LineView::Takeout}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// A refresh that comes due while the batch dialog or its message waits for the operator.

struct HeldCase {
    const char* name;
    bool inMessage;      // timer 1 fires under message 164 rather than under the dialog
    bool selectedGoes;   // the rebuild would remove the selected dish (else the one before it)
};
void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class RefreshWhileWaiting : public SelectionServing, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(RefreshWhileWaiting, WaitsUntilTheActionHasEnded)
{
    const HeldCase& c = GetParam();
    posdata::dishesWithOneLineEach(2);
    TestPosDb::instance().exec("UPDATE order_detail SET quantity = 2");
    CQuorvelDlg& dlg = openAndRefresh();
    clickDish(1);  // dish 2, line 1002 of 2
    int boardDishesMeanwhile = -1;
    // Another station changes the database and timer 1 fires, while the operator still decides.
    auto refreshNow = [&] {
        if (c.selectedGoes) TestPosDb::instance().exec("DELETE FROM order_detail WHERE order_detail_id = 1002");
        else serveElsewhere(1001);
        rig.tick();
        boardDishesMeanwhile = static_cast<int>(dlg.m_d_DishButton.size());
    };
    std::vector<BatchAnswerer::Step> steps;
    if (c.inMessage) {
        setMsgBoxHook([&](const QString& text, bool) {
            rig.messages << text;
            if (rig.messages.size() == 1) refreshNow();  // under message 164 only
            return 1;
        });
        steps = {{QStringLiteral("5")}, {QStringLiteral("1")}};  // 5 > 2: message 164, asked again
    } else {
        steps = {{QStringLiteral("1"), true, refreshNow}};
    }
    BatchAnswerer answers(dlg, steps);
    key(Qt::Key_F3);
    EXPECT_EQ(answers.stepsTaken(), static_cast<int>(steps.size()));
    EXPECT_EQ(boardDishesMeanwhile, 2) << "the board did not change under the open dialog";
    if (c.inMessage) {
        // A line gone meanwhile is not written, and the operator is told so.
        QStringList expected{QStringLiteral("分批数量超过订单总量")};
        if (c.selectedGoes) expected << GetText(230);  // deleted at the POS
        EXPECT_EQ(rig.messages, expected);
    }

    // The serving went to the line the operator chose, by what was typed.
    if (c.selectedGoes) {
        EXPECT_EQ(cell(1002, "COUNT(*)"), QStringLiteral("0"));
        EXPECT_EQ(readyQty(1001), QStringLiteral("0.000000")) << "the other dish is untouched";
        EXPECT_FALSE(hasEndTime(1001));
    } else {
        EXPECT_EQ(readyQty(1002), QStringLiteral("1.000000"));
        EXPECT_FALSE(hasEndTime(1002));
        EXPECT_EQ(queuedTickets(), (TicketLines{{{"1002", "1.000000"}}}));
        // Before the held refresh: the board served what it showed (dish 2, now x1).
        ASSERT_EQ(dlg.m_d_DishButton.size(), 2u);
        ASSERT_NE(record(dlg.m_d_DishButton, 2), nullptr);
        EXPECT_EQ(quantityText(*record(dlg.m_d_DishButton, 2)), QStringLiteral("x1"));
    }
    // The refresh that came due runs right after, and the board shows the database again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dlg.m_d_DishButton.size() == 1u; }, 10000));
    EXPECT_EQ(ids(dlg.m_d_DishButton), std::vector<int>{c.selectedGoes ? 1 : 2});
    if (!c.selectedGoes) EXPECT_EQ(dishButtonQuantityText(0), QStringLiteral("x1"));
    // The held refresh restarts the refresh timer once it has run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dlg.boardTimer(1)->isActive(); }, 10000));
}

INSTANTIATE_TEST_SUITE_P(Refreshes, RefreshWhileWaiting,
                         ::testing::Values(HeldCase{"DialogDishBeforeGoes", false, false},
                                           HeldCase{"DialogSelectedGoes", false, true},
                                           HeldCase{"MessageDishBeforeGoes", true, false},
                                           HeldCase{"MessageSelectedGoes", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// The time-out completion restarts timer 1 with the refresh period, whatever the setting text.

struct PeriodCase {
    const char* name;
    const char* refreshTime;
    int period;  // ms
};
void PrintTo(const PeriodCase& c, std::ostream* os) { *os << c.name; }

class TimeoutCompletePeriod : public SelectionServing, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(TimeoutCompletePeriod, IsTheRefreshTimersOwn)
{
    rig.settings[QStringLiteral("RefreshTime")] = QString::fromLatin1(GetParam().refreshTime);
    posdata::dishesWithOneLineEach(1, 1, 45);
    CQuorvelDlg& dlg = openAndRefresh();
    ASSERT_EQ(dlg.boardTimer(1)->interval(), GetParam().period) << "after the timer's own restart";
    clickId(ids::kViewTimeout);
    BoardMessageEvent message(CQuorvelDlg::RegisterWindowMessage("TIMEOUT_COMPLETE"), 1, 0);
    QCoreApplication::sendEvent(&dlg, &message);
    EXPECT_TRUE(hasEndTime(1001));
    EXPECT_TRUE(dlg.boardTimer(1)->isActive());
    EXPECT_EQ(dlg.boardTimer(1)->interval(), GetParam().period);
}

INSTANTIATE_TEST_SUITE_P(Settings, TimeoutCompletePeriod,
                         ::testing::Values(PeriodCase{"Plain", "12", 24000}, PeriodCase{"Fraction", "15.5", 30000},
                                           PeriodCase{"Suffix", "20s", 40000},
                                           PeriodCase{"Huge", "2000000", 2147483647}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// The first Enter after the start, with the program's own process clock.

TEST_F(SelectionServing, TheFirstEnterServes)
{
    rig.programClock = true;
    posdata::dishesWithOneLineEach(1);
    CQuorvelDlg& dlg = openAndRefresh();
    ASSERT_EQ(selectedIds(dlg.m_d_TableButton), std::vector<int>{1001});
    QTest::keyClick(dlg.searchEdit(), Qt::Key_Return);
    EXPECT_EQ(endedLines(), std::vector<int>{1001});
}

// ---------------------------------------------------------------------------------------
// Message 209 is for settings that switch on no dish attribute at all.

struct AttributeCase {
    const char* name;
    QStringList fields;  // of the attribute file
    int checked;         // DishListCount: the first n entries are switched on
    bool notice;
};
void PrintTo(const AttributeCase& c, std::ostream* os) { *os << c.name; }

class DishAttributes : public SelectionServing, public ::testing::WithParamInterface<AttributeCase> {};

TEST_P(DishAttributes, BuildTheButtonsUnlessNoneIsSwitchedOn)
{
    const AttributeCase& c = GetParam();
    rig.attributeFields = c.fields;
    rig.settings[QStringLiteral("DishListCount")] = QString::number(c.checked);
    posdata::dishesWithOneLineEach(2);
    CQuorvelDlg& dlg = openAndRefresh();
    rig.tick();
    EXPECT_EQ(rig.messages.count(QStringLiteral("请先设置短名称显示项")), c.notice ? 1 : 0)
        << rig.messages.join('|').toStdString();
    EXPECT_EQ(rig.visibleDishButtons(), c.notice ? 0 : 2);
    EXPECT_EQ(dlg.m_d_DishButton.size(), c.notice ? 0u : 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, DishAttributes,
    ::testing::Values(AttributeCase{"UnknownCase", {QStringLiteral("Quantity")}, 1, false},
                      AttributeCase{"UnknownField", {QStringLiteral("price")}, 1, false},
                      AttributeCase{"UnknownBesideKnown", {QStringLiteral("price"), QStringLiteral("item_name1")}, 2, false},
                      AttributeCase{"NoneSwitchedOn", {QStringLiteral("quantity")}, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
