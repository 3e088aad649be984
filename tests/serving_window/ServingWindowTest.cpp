// Serving on the real board window: what the Complete, Batch and Select-all buttons, Enter,
// F3 and the time-out message write into the POS database, what stays on the board and
// what goes into the print queue.
#include "tests/serving_window/ServingWindowFixture.h"

#include "board/rules/StaticShowShort.h"

#include <QCoreApplication>

using namespace board;

namespace {

// ---------------------------------------------------------------------------------------
// One line of quantity 3 with 1 served, by each way of serving it.

enum class Action { Complete, Batch, Enter, F3 };

// Every case starts from quantity 3 with 1 served, so 2 are open. The quantities are kept as text
// because they are compared with the database text, six decimals included. BatchOne for example: 1
// + 1 = 2 gives ready "2.000000", the ticket carries "1.000000", and 3 - 2 leaves "x1" on the
// board.
struct OneLineCase {
    const char* name;
    // A late line is ordered 45 minutes ago instead of 5, which puts it past the 30-minute
    // time-out.
    bool late;
    Action action;
    const char* typed;   // batch quantity
    // This is the new total, not the amount just served. It turns negative when a late line is
    // finished: LateComplete writes -(1 + 2) = "-3.000000", while LateBatchOne leaves 1 open and
    // so stays at a positive "2.000000".
    const char* ready;   // ready_qty written
    bool ended;          // end_time written
    // The amount of this one serving, without what was served before: Complete writes a total of 3
    // but the ticket shows "2.000000".
    const char* served;  // on the ticket
    const char* left;    // dish button text afterwards, "" when the dish is gone
};
// GoogleTest finds this overload through the namespace of the type and prints the case name in
// failure messages instead of the raw bytes of the struct, so it has to stay in the same namespace
// as OneLineCase.
void PrintTo(const OneLineCase& c, std::ostream* os) { *os << c.name; }


// The fixture is already a GoogleTest fixture, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second testing::Test base.
class ServingOneLine : public ServingWindow, public ::testing::WithParamInterface<OneLineCase> {};

// Serves the one line in the way the case names, then compares four places that must agree: the
// database row, the board at once, the board after a refresh, and the queued ticket.
TEST_P(ServingOneLine, WritesTheRowAndKeepsTheRestOnTheBoard)
{
    const OneLineCase& c = GetParam();
    posdata::dish(7, QStringLiteral("宫保鸡丁"), QStringLiteral("Kung Pao"));
    posdata::order(101, QStringLiteral("A1"));
    posdata::line(1001, 101, 7, 3, 1, c.late ? 45 : 5);  // time-out is 30 minutes
    CQuorvelDlg& dlg = openAndRefresh();
    // An assertion and not an expectation, because the click on slot 0 below needs a dish there.
    ASSERT_EQ(rig.visibleDishButtons(), 1);
    EXPECT_EQ(dishButtonQuantityText(0), QStringLiteral("x2"));
    clickDish(0);
    ASSERT_EQ(selectedIds(dlg.m_d_TableButton), std::vector<int>{1001});

    // The answers are set up before the action because the dialog opens and closes while the click
    // or key press is being handled. They are also in place for Complete and Enter, where
    // stepsTaken() staying 0 shows that no quantity was asked for.
    BatchAnswerer answers(dlg, {{QString::fromLatin1(c.typed)}});
    switch (c.action) {
    case Action::Complete: clickId(ids::kCompleteTables); break;
    case Action::Batch: clickId(ids::kBatchServing); break;
    case Action::Enter: key(Qt::Key_Return); break;
    case Action::F3: key(Qt::Key_F3); break;
    }
    // Batch and F3 ask for a quantity. Complete and Enter serve the whole open rest without a
    // dialog.
    const bool asked = c.action == Action::Batch || c.action == Action::F3;
    EXPECT_EQ(answers.stepsTaken(), asked ? 1 : 0);
    EXPECT_EQ(answers.unexpectedDialogs(), 0);
    if (asked) {
        EXPECT_EQ(answers.openingSelections(), std::vector<QString>{QStringLiteral("0")})
            << "the dialog opens with its 0 selected";
    }
    EXPECT_TRUE(rig.messages.isEmpty()) << rig.messages.join('|').toStdString();

    EXPECT_EQ(readyQty(1001), QString::fromLatin1(c.ready));
    EXPECT_EQ(hasEndTime(1001), c.ended);

    // The board straight after the serving, and after the next refresh from the database.
    for (const char* when : {"after serving", "after refresh"}) {
        // The first pass checks what the serving itself did to the lists and buttons in memory,
        // the second what a fresh read of the database gives. A difference between the two would
        // make the board jump at the next refresh.
        SCOPED_TRACE(when);
        if (c.left[0] == 0) {
            EXPECT_EQ(rig.visibleDishButtons(), 0);
            EXPECT_TRUE(dlg.m_d_DishButton.empty());
            // Nothing left to serve: no table line and no order is shown either.
            EXPECT_EQ(rig.visibleButtons(dlg.tableButtons()), 0);
            EXPECT_EQ(rig.visibleButtons(dlg.orderHeadButtons()), 0);
            // Complete recounts the view captions; Enter and the batch leave that to the refresh.
            const bool recounted = c.action == Action::Complete || std::string(when) == "after refresh";
            EXPECT_EQ(rig.caption(ids::kViewAll).toStdString(), recounted ? "全部" : "全部 (1)");
        } else {
            ASSERT_EQ(rig.visibleDishButtons(), 1);
            EXPECT_EQ(dishButtonQuantityText(0), QString::fromUtf8(c.left));
            EXPECT_EQ(ids(dlg.m_d_TableButton), std::vector<int>{1001});
        }
        // This stands at the end of the body so that the first pass sees the board before any
        // refresh. The queue is read after the loop, so the refreshes must also leave the one
        // ticket as it was.
        rig.tick();
    }

    const std::deque<ServingTicket> tickets = dlg.m_printQueue.snapshot();
    ASSERT_EQ(tickets.size(), 1u);
    EXPECT_EQ(tickets[0].title, QStringLiteral("上菜信息"));
    EXPECT_EQ(tickets[0].serial, QStringLiteral("101"));
    EXPECT_EQ(tickets[0].tableName, QStringLiteral("A1"));
    // The outer list has one entry per ticket, the inner list one pair of line id and served
    // quantity per item. Comparing the whole value also catches a surplus ticket or item.
    EXPECT_EQ(queuedTickets(), (TicketLines{{{QStringLiteral("1001"), QString::fromLatin1(c.served)}}}));
    EXPECT_EQ(itemValue(tickets[0].items[0], "菜品名称"), QStringLiteral("宫保鸡丁"));
}

// F3Half covers a fraction: 1 + 0.5 = 1.5 is written and 3 - 1.5 = 1.5 stays, shown with two
// decimals as "x1.50", while whole numbers have none. The lambda makes each name part of the test
// name, so names must be unique and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Actions, ServingOneLine,
    ::testing::Values(
        OneLineCase{"Complete", false, Action::Complete, "", "3.000000", true, "2.000000", ""},
        OneLineCase{"Enter", false, Action::Enter, "", "3.000000", true, "2.000000", ""},
        OneLineCase{"BatchOne", false, Action::Batch, "1", "2.000000", false, "1.000000", "x1"},
        OneLineCase{"BatchTwo", false, Action::Batch, "2", "3.000000", true, "2.000000", ""},
        OneLineCase{"F3Half", false, Action::F3, "0.5", "1.500000", false, "0.500000", "x1.50"},
        OneLineCase{"LateComplete", true, Action::Complete, "", "-3.000000", true, "2.000000", ""},
        OneLineCase{"LateEnter", true, Action::Enter, "", "-3.000000", true, "2.000000", ""},
        OneLineCase{"LateBatchOne", true, Action::Batch, "1", "2.000000", false, "1.000000", "x1"},
        OneLineCase{"LateBatchTwo", true, Action::Batch, "2", "-3.000000", true, "2.000000", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// In the Timeout, Add dish and Takeout views each button stands for one line: Enter and
// the batch serve the line of the selected button.
struct LineViewCase {
    const char* name;
    LineView view;
    Action action;
    int line;           // the line at slot 1 of the view
    // Each target line has quantity 2 and none served, so Enter gives 2 and a batch of 1 gives 1.
    // The sign is negative for the finished late line of the Timeout view alone.
    const char* ready;  // written
    bool ended;
};
void PrintTo(const LineViewCase& c, std::ostream* os) { *os << c.name; }


// Shares the fixture with the other tests and takes the view, the action and the expected result
// from the case.
class ServingLineViews : public ServingWindow, public ::testing::WithParamInterface<LineViewCase> {};

// Each view gets three or four rows of which exactly two qualify, and the second button is served.
// Working on slot 1 instead of 0 shows that the selected button counts and not simply the first
// line of the list.
TEST_P(ServingLineViews, ServeTheLineOfTheSelectedButton)
{
    const LineViewCase& c = GetParam();
    for (int d = 1; d <= 3; ++d) posdata::dish(d, QStringLiteral("菜%1").arg(d), QString());
    posdata::order(101, QStringLiteral("A1"));
    posdata::order(102, QStringLiteral("A2"));
    int viewButton = ids::kViewTimeout;
    switch (c.view) {
    case LineView::Timeout:
        posdata::line(1001, 101, 1, 2, 0, 45);
        posdata::line(1002, 102, 2, 2, 0, 45);
        posdata::line(1003, 102, 3, 2, 0, 5);  // not late
        break;
    case LineView::AddDish:
        viewButton = ids::kViewAddDish;
        posdata::line(1001, 101, 1, 1);
        posdata::line(1002, 101, -3, 0);  // dishes added from here on
        posdata::line(1003, 101, 2, 2);
        posdata::line(1004, 101, 3, 2);
        break;
    case LineView::Takeout:
        viewButton = ids::kViewTakeout;
        posdata::line(1001, 101, 1, 2, 0, 5, 1);
        posdata::line(1002, 102, 2, 2, 0, 5, 1);
        posdata::line(1003, 102, 3, 2, 0, 5, 0);  // eaten in
        break;
    }
    CQuorvelDlg& dlg = openAndRefresh();
    clickId(viewButton);
    ASSERT_EQ(rig.visibleDishButtons(), 2);
    clickDish(1);
    // The list belongs to the view now shown, so it is fetched after the switch of view. It is
    // held by reference, and the checks after the serving therefore see the changed list and not
    // an old copy.
    const ButtonList& list = dlg.currentViewList();
    ASSERT_EQ(list.at(1).id, c.line);
    // Taken right before the serving, so that any difference found later comes from the action
    // under test.
    const auto before = servingColumns();

    BatchAnswerer answers(dlg, {{QStringLiteral("1")}});
    // The cases use just Enter and Batch, so everything other than Enter goes to the batch button.
    // With Enter the prepared answer stays unused.
    if (c.action == Action::Enter) key(Qt::Key_Return);
    else clickId(ids::kBatchServing);
    EXPECT_EQ(answers.unexpectedDialogs(), 0);

    EXPECT_EQ(readyQty(c.line), QString::fromLatin1(c.ready));
    EXPECT_EQ(hasEndTime(c.line), c.ended);
    // No other row changed.
    const auto after = servingColumns();
    // The rows are compared by position below, so both readings need the same number of rows. A
    // missing row would otherwise shift the comparison or read past the end.
    ASSERT_EQ(after.size(), before.size());
    // Column 1 holds the line id. Every row but the served one must be equal in all columns read,
    // which catches a serving that writes to the whole order or the whole dish.
    for (int row = 0; row < after.size(); ++row)
        if (after[row][1] != QString::number(c.line)) EXPECT_EQ(after[row], before[row]);
    // A finished line leaves the view's list and its button goes, from 2 buttons to 1. A partly
    // served one keeps its record with 2 - 1 = "x1".
    if (c.ended) {
        EXPECT_EQ(record(list, c.line), nullptr);
        EXPECT_EQ(rig.visibleDishButtons(), 1);
    } else {
        ASSERT_NE(record(list, c.line), nullptr);
        EXPECT_EQ(quantityText(*record(list, c.line)), QStringLiteral("x1"));
    }
    EXPECT_EQ(queuedTickets(), (TicketLines{{{QString::number(c.line), c.ended ? "2.000000" : "1.000000"}}}));
}

// Enter finishes the line in each view, while a batch of 1 out of 2 leaves it open. That is why
// the Timeout batch writes a positive "1.000000" although the line is late.
INSTANTIATE_TEST_SUITE_P(
    Views, ServingLineViews,
    ::testing::Values(LineViewCase{"TimeoutEnter", LineView::Timeout, Action::Enter, 1002, "-2.000000", true},
                      LineViewCase{"TimeoutBatch", LineView::Timeout, Action::Batch, 1002, "1.000000", false},
                      LineViewCase{"AddDishEnter", LineView::AddDish, Action::Enter, 1004, "2.000000", true},
                      LineViewCase{"AddDishBatch", LineView::AddDish, Action::Batch, 1004, "1.000000", false},
                      LineViewCase{"TakeoutEnter", LineView::Takeout, Action::Enter, 1002, "2.000000", true},
                      LineViewCase{"TakeoutBatch", LineView::Takeout, Action::Batch, 1002, "1.000000", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServingWindow, TwoBatchesOfOneFinishTheLine)
{
    // The line starts at 1 of 3. The first batch makes it 2 and leaves it open, the second makes
    // it 3 and sets the end time.
    posdata::dish(7, QStringLiteral("宫保鸡丁"), QString());
    posdata::order(101, QStringLiteral("A1"));
    posdata::line(1001, 101, 7, 3, 1);
    CQuorvelDlg& dlg = openAndRefresh();
    clickDish(0);
    {
        // Each batch has its own answerer in its own block, so the first is gone before the second
        // is created and the two do not both answer the same dialog.
        BatchAnswerer answers(dlg, {{QStringLiteral("1")}});
        clickId(ids::kBatchServing);
    }
    EXPECT_EQ(readyQty(1001), QStringLiteral("2.000000"));
    EXPECT_FALSE(hasEndTime(1001));
    // The second batch straight away, before any refresh: the board's own line knows the 2.
    {
        BatchAnswerer answers(dlg, {{QStringLiteral("1")}});
        clickId(ids::kBatchServing);
        EXPECT_EQ(answers.unexpectedDialogs(), 0);
    }
    EXPECT_TRUE(rig.messages.isEmpty()) << rig.messages.join('|').toStdString();
    EXPECT_EQ(readyQty(1001), QStringLiteral("3.000000"));
    EXPECT_TRUE(hasEndTime(1001));
    EXPECT_EQ(rig.visibleDishButtons(), 0);
    // The batches stay two tickets of 1 each. They are not merged into one ticket of 2, and the
    // second does not repeat the running total.
    EXPECT_EQ(queuedTickets(), (TicketLines{{{"1001", "1.000000"}}, {{"1001", "1.000000"}}}));
}

// ---------------------------------------------------------------------------------------
// Quantities the batch serving refuses.

TEST_F(ServingWindow, RefusedBatchQuantitiesAskAgainAndCancelWritesNothing)
{
    posdata::dish(7, QStringLiteral("宫保鸡丁"), QString());
    posdata::order(101, QStringLiteral("A1"));
    posdata::line(1001, 101, 7, 3, 1);  // 2 unserved
    CQuorvelDlg& dlg = openAndRefresh();
    clickDish(0);
    // The rows are read before the first refused quantity, so one comparison at the end covers all
    // five answers.
    const auto before = servingColumns();

    // 2.5 is more than the 2 unserved; -1 the dialog itself refuses (its integer part read
    // as unsigned is out of range) and keeps the dialog open; -0.5 passes the dialog and is
    // negative; 0 is zero; then Cancel.
    BatchAnswerer answers(dlg, {{QStringLiteral("2.5")},
                                {QStringLiteral("-1")},
                                {QStringLiteral("-0.5")},
                                {QStringLiteral("0")},
                                {QString(), false}});
    clickId(ids::kBatchServing);
    // Five answers fit into four dialogs because -1 does not close its dialog: 2.5 takes the
    // first, -1 and -0.5 share the second, 0 takes the third and Cancel the fourth.
    EXPECT_EQ(answers.stepsTaken(), 5);
    EXPECT_EQ(answers.unexpectedDialogs(), 0);
    EXPECT_EQ(answers.dialogsSeen(), 4) << "a new dialog after each refused quantity";
    // These are the refusals made by the serving after a dialog was accepted, in the order 2.5,
    // -0.5, 0. The refusal of -1 comes from the dialog itself and is therefore found in
    // plainPrompts below.
    EXPECT_EQ(rig.messages, (QStringList{QStringLiteral("分批数量超过订单总量"), QStringLiteral("分批上菜数量不能小于0"),
                                         QStringLiteral("分批上菜数量不能等于0")}));
    EXPECT_EQ(plainPrompts, QStringList{CBatchServingDlg::PromptFor(CBatchServingDlg::Exchange::OutOfRange)});

    EXPECT_EQ(servingColumns(), before);
    EXPECT_TRUE(dlg.m_printQueue.snapshot().empty());
    ASSERT_EQ(rig.visibleDishButtons(), 1);
    EXPECT_EQ(dishButtonQuantityText(0), QStringLiteral("x2"));
    EXPECT_EQ(dlg.focusWidget(), dlg.searchEdit()) << "the focus goes back to the search edit";
}

TEST_F(ServingWindow, NonFiniteAndHugeBatchQuantitiesWriteNothing)
{
    posdata::dish(7, QStringLiteral("宫保鸡丁"), QString());
    posdata::order(101, QStringLiteral("A1"));
    posdata::line(1001, 101, 7, 3, 1);
    CQuorvelDlg& dlg = openAndRefresh();
    clickDish(0);
    const auto before = servingColumns();
    for (const char* typed : {"1e30", "NaN", "inf", "-inf", "1e400", "abc", "99999"}) {
        SCOPED_TRACE(typed);
        // Both lists are emptied for each text, otherwise the count of one refusal below would
        // include those of earlier texts.
        plainPrompts.clear();
        rig.messages.clear();
        // A text the dialog refuses keeps it open for the Cancel; one it takes (99999) is
        // refused by the serving as more than the line has, and the next dialog is cancelled.
        BatchAnswerer answers(dlg, {{QString::fromLatin1(typed)}, {QString(), false}});
        key(Qt::Key_F3);
        // The typed text is one step and the Cancel the other. Both must be used up, whether the
        // Cancel meets the same dialog or a new one.
        EXPECT_EQ(answers.stepsTaken(), 2);
        EXPECT_EQ(answers.unexpectedDialogs(), 0);
        // A refusal lands in one of two lists: the dialog's own goes to plainPrompts, the
        // serving's to rig.messages. The sum must be exactly 1, so a text that passes silently
        // fails here, and so does one that is reported twice.
        EXPECT_EQ(plainPrompts.size() + rig.messages.size(), 1) << "one refusal for each";
        EXPECT_EQ(servingColumns(), before);
        EXPECT_TRUE(dlg.m_printQueue.snapshot().empty());
        EXPECT_EQ(dishButtonQuantityText(0), QStringLiteral("x2"));
    }
}

// ---------------------------------------------------------------------------------------
// The table strip and the table-dish column.

TEST_F(ServingWindow, CompleteServesExactlyTheSelectedStripLines)
{
    posdata::dish(7, QStringLiteral("宫保鸡丁"), QString());
    posdata::dish(8, QStringLiteral("麻婆豆腐"), QString());
    // The open amounts are quantity minus ready: 1, 2, 3 - 1 = 2, 1 and 2. Together they give the
    // "x8" on the dish button.
    const double quantity[] = {1, 2, 3, 1, 2};
    const double ready[] = {0, 0, 1, 0, 0};
    for (int i = 0; i < 5; ++i) {
        posdata::order(101 + i, QStringLiteral("A%1").arg(i + 1));
        posdata::line(1001 + i, 101 + i, 7, quantity[i], ready[i]);
    }
    posdata::line(1101, 101, 8, 1);  // order 101 keeps a dish after its dish-7 line goes
    CQuorvelDlg& dlg = openAndRefresh();
    clickDish(0);
    ASSERT_EQ(ids(dlg.m_d_TableButton), (std::vector<int>{1001, 1002, 1003, 1004, 1005}));
    EXPECT_EQ(dishButtonQuantityText(0), QStringLiteral("x8"));
    clickStrip(2);
    clickStrip(3);
    ASSERT_EQ(selectedIds(dlg.m_d_TableButton), (std::vector<int>{1001, 1003, 1004}));
    EXPECT_EQ(rig.caption(ids::kCompleteTables), QStringLiteral("完成 (3)"));

    clickId(ids::kCompleteTables);

    // Expected state of each row after Complete, for the lines served as well as for those that
    // must not change.
    struct Row {
        int id;
        const char* ready;
        bool ended;
    };
    const Row rows[] = {{1001, "1.000000", true},  {1002, "0.000000", false}, {1003, "3.000000", true},
                        {1004, "1.000000", true},  {1005, "0.000000", false}, {1101, "0.000000", false}};
    for (const Row& r : rows) {
        EXPECT_EQ(readyQty(r.id), QString::fromLatin1(r.ready)) << r.id;
        EXPECT_EQ(hasEndTime(r.id), r.ended) << r.id;
    }
    // The dish stays selected with the rest, its strip shows the two lines left.
    EXPECT_EQ(pressedDishSlot(), 0);
    EXPECT_EQ(dlg.m_strLastDishID, QStringLiteral("7"));
    EXPECT_EQ(dishButtonQuantityText(0), QStringLiteral("x4"));
    EXPECT_EQ(ids(dlg.m_d_TableButton), (std::vector<int>{1002, 1005}));
    EXPECT_EQ(rig.visibleButtons(dlg.tableButtons()), 2);
    // Orders 103 and 104 are done; 101 still waits for dish 8.
    EXPECT_EQ(ids(dlg.m_d_OrderHeadButton), (std::vector<int>{101, 102, 105}));
    ASSERT_NE(record(dlg.m_d_OrderHeadButton, 101), nullptr);
    EXPECT_DOUBLE_EQ(record(dlg.m_d_OrderHeadButton, 101)->quantity, 1.0);
    EXPECT_EQ(rig.visibleButtons(dlg.orderHeadButtons()), 3);
    // One ticket per served line, in strip order.
    EXPECT_EQ(queuedTickets(), (TicketLines{{{"1001", "1.000000"}}, {{"1003", "2.000000"}}, {{"1004", "1.000000"}}}));

    // The database agrees: the next refresh shows the same.
    rig.tick();
    EXPECT_EQ(dishButtonQuantityText(0), QStringLiteral("x4"));
    EXPECT_EQ(ids(dlg.m_d_OrderHeadButton), (std::vector<int>{101, 102, 105}));
}

// Gives its tests a column with more than one line: two orders with the same three dishes, so that
// serving by order and serving by dish hit different rows.
class ServingOrderColumn : public ServingWindow {
protected:
    // Orders 103 and 104, each with a line of dishes 7, 8 and 9.
    void prepareDatabase() override
    {
        // The base version goes first and the rows of this class are added to what it prepares.
        // Without the call the base preparation would be skipped for these tests.
        ServingWindow::prepareDatabase();
        posdata::dish(7, QStringLiteral("宫保鸡丁"), QString());
        posdata::dish(8, QStringLiteral("麻婆豆腐"), QString());
        posdata::dish(9, QStringLiteral("拍黄瓜"), QString());
        posdata::order(103, QStringLiteral("B3"));
        posdata::order(104, QStringLiteral("B4"));
        // Over both orders dish 7 adds up to 2 + 1 = 3, dish 8 to 1 + 2 = 3 and dish 9 to 1.5 + 1
        // = 2.5. The tests check what is left of these sums once lines are served: after order 103
        // they are 1, 2 and 1.
        posdata::line(1031, 103, 7, 2);
        posdata::line(1032, 103, 8, 1);
        posdata::line(1033, 103, 9, 1.5);
        posdata::line(1041, 104, 7, 1);
        posdata::line(1042, 104, 8, 2);
        posdata::line(1043, 104, 9, 1);
    }
};

// Serves order 103 completely and then order 104 in part, on the same board. The second half
// depends on the first: it needs dish 7 still selected and the column moved on to order 104.
TEST_F(ServingOrderColumn, SecondCompleteWithAllAndWithSomeLinesOfAnOrder)
{
    CQuorvelDlg& dlg = openAndRefresh();
    clickDish(0);  // dish 7: its first line belongs to order 103
    ASSERT_EQ(ids(dlg.m_d_TableDishButton), (std::vector<int>{1031, 1032, 1033}));
    // Selecting a dish marks its own line in the column and no other, so Select all has to add
    // 1032 and 1033.
    ASSERT_EQ(selectedIds(dlg.m_d_TableDishButton), std::vector<int>{1031});
    clickId(ids::kSelectAllTableDishes);
    ASSERT_EQ(selectedIds(dlg.m_d_TableDishButton), (std::vector<int>{1031, 1032, 1033}));

    clickId(ids::kCompleteTableDishes);
    // The served lines cover three dishes of one order, while the same dishes of order 104 stay
    // open. The column's Complete works by line and not by dish.
    for (int id : {1031, 1032, 1033}) EXPECT_TRUE(hasEndTime(id)) << id;
    EXPECT_EQ(readyQty(1033), QStringLiteral("1.500000"));
    for (int id : {1041, 1042, 1043}) EXPECT_FALSE(hasEndTime(id)) << id;
    EXPECT_EQ(ids(dlg.m_d_OrderHeadButton), std::vector<int>{104}) << "the whole order was served";
    // One ticket with every line, in column order, headed by the order.
    std::deque<ServingTicket> tickets = dlg.m_printQueue.snapshot();
    ASSERT_EQ(tickets.size(), 1u);
    EXPECT_EQ(tickets[0].serial, QStringLiteral("103"));
    EXPECT_EQ(tickets[0].tableName, QStringLiteral("B3"));
    EXPECT_EQ(tickets[0].title, QStringLiteral("上菜信息"));
    // The column's Complete puts all its lines on one ticket, unlike the strip's Complete, which
    // queues one ticket for each line.
    EXPECT_EQ(queuedTickets(), (TicketLines{{{"1031", "2.000000"}, {"1032", "1.000000"}, {"1033", "1.500000"}}}));
    // The dish buttons lost what was served: 7 x1, 8 x2, 9 x1.
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(dishButtonQuantityText(slot), (QStringList{"x1", "x2", "x1"}[slot])) << slot;

    // Now order 104, two of its three lines.
    ASSERT_EQ(dlg.m_strLastDishID, QStringLiteral("7"));
    // With order 103 gone, the first open line of dish 7 is 1041, so the column now shows order
    // 104 with that line selected. The click on slot 1 then adds 1042 to it.
    ASSERT_EQ(ids(dlg.m_d_TableDishButton), (std::vector<int>{1041, 1042, 1043}));
    clickTableDish(1);
    ASSERT_EQ(selectedIds(dlg.m_d_TableDishButton), (std::vector<int>{1041, 1042}));
    EXPECT_EQ(rig.caption(ids::kCompleteTableDishes), QStringLiteral("完成 (2)"));
    clickId(ids::kCompleteTableDishes);
    EXPECT_EQ(readyQty(1041), QStringLiteral("1.000000"));
    EXPECT_EQ(readyQty(1042), QStringLiteral("2.000000"));
    EXPECT_TRUE(hasEndTime(1041));
    EXPECT_TRUE(hasEndTime(1042));
    EXPECT_FALSE(hasEndTime(1043));
    EXPECT_EQ(readyQty(1043), QStringLiteral("0.000000"));
    ASSERT_EQ(ids(dlg.m_d_OrderHeadButton), std::vector<int>{104}) << "the order stays with its last line";
    EXPECT_DOUBLE_EQ(dlg.m_d_OrderHeadButton[0].quantity, 1.0);
    EXPECT_EQ(quantityText(dlg.m_d_OrderHeadButton[0]), QStringLiteral("x1"));
    EXPECT_EQ(queuedTickets(), (TicketLines{{{"1031", "2.000000"}, {"1032", "1.000000"}, {"1033", "1.500000"}},
                                            {{"1041", "1.000000"}, {"1042", "2.000000"}}}));
    // Read again because the value held from before was taken when just the first ticket was
    // queued. The second one is at index 1.
    tickets = dlg.m_printQueue.snapshot();
    EXPECT_EQ(tickets[1].serial, QStringLiteral("104"));
    // Only dish 9 is left on the board.
    EXPECT_EQ(ids(dlg.m_d_DishButton), std::vector<int>{9});
    EXPECT_EQ(rig.visibleDishButtons(), 1);
}

TEST_F(ServingOrderColumn, SelectAllOnBothAreas)
{
    posdata::order(105, QStringLiteral("B5"));
    posdata::line(1051, 105, 7, 1);
    CQuorvelDlg& dlg = openAndRefresh();
    clickDish(0);
    ASSERT_EQ(ids(dlg.m_d_TableButton), (std::vector<int>{1031, 1041, 1051}));
    // Reads the pressed state of the first n buttons, one for each line shown. The selection is
    // kept twice, as a flag in the record and as the state of the button, and the steps below
    // compare both with the same expected values.
    auto pressed = [](const std::vector<CRoundButton2*>& buttons, size_t n) {
        std::vector<int> out;
        for (size_t i = 0; i < n; ++i) out.push_back(buttons.at(i)->forcedState());
        return out;
    };

    // One click on a Select-all button with the expected flags and captions of both areas. Both
    // are checked each time, so a click in one area that disturbs the other fails.
    struct Step {
        const char* name;
        int button;
        std::vector<int> strip;
        std::vector<int> column;
        const char* stripCaption;
        const char* columnCaption;
    };
    // The steps run on one board and each starts from the result of the one before, so their order
    // matters. A second click falls back to the first line in the strip, but clears the column
    // completely, and its caption then has no number.
    const Step steps[] = {
        {"strip: all", ids::kSelectAllTables, {1, 1, 1}, {1, 0, 0}, "完成 (3)", "完成 (1)"},
        {"strip: all again keeps the first", ids::kSelectAllTables, {1, 0, 0}, {1, 0, 0}, "完成 (1)", "完成 (1)"},
        {"column: all", ids::kSelectAllTableDishes, {1, 0, 0}, {1, 1, 1}, "完成 (1)", "完成 (3)"},
        {"column: all again clears it", ids::kSelectAllTableDishes, {1, 0, 0}, {0, 0, 0}, "完成 (1)", "完成"},
        {"column: from none to all", ids::kSelectAllTableDishes, {1, 0, 0}, {1, 1, 1}, "完成 (1)", "完成 (3)"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        clickId(s.button);
        std::vector<int> strip, column;
        for (const ButtonInfo& r : dlg.m_d_TableButton) strip.push_back(r.selected);
        for (const ButtonInfo& r : dlg.m_d_TableDishButton) column.push_back(r.selected);
        EXPECT_EQ(strip, s.strip);
        EXPECT_EQ(column, s.column);
        EXPECT_EQ(pressed(dlg.tableButtons(), 3), s.strip);
        EXPECT_EQ(pressed(dlg.tableDishButtons(), 3), s.column);
        EXPECT_EQ(rig.caption(ids::kCompleteTables), QString::fromUtf8(s.stripCaption));
        EXPECT_EQ(rig.caption(ids::kCompleteTableDishes), QString::fromUtf8(s.columnCaption));
    }
    // Selecting serves nothing.
    for (int id : {1031, 1032, 1033, 1041, 1042, 1043, 1051}) EXPECT_FALSE(hasEndTime(id)) << id;
    EXPECT_TRUE(dlg.m_printQueue.snapshot().empty());

    // With the whole strip selected, Complete serves dish 7 for every table.
    clickId(ids::kSelectAllTables);
    // The steps leave the strip with just its first line selected, so the click on Select all
    // above selects all three lines again before they are served.
    clickId(ids::kCompleteTables);
    for (int id : {1031, 1041, 1051}) EXPECT_TRUE(hasEndTime(id)) << id;
    for (int id : {1032, 1033, 1042, 1043}) EXPECT_FALSE(hasEndTime(id)) << id;
    EXPECT_EQ(ids(dlg.m_d_DishButton), (std::vector<int>{8, 9}));
    EXPECT_EQ(queuedTickets().size(), 3u);
}

// ---------------------------------------------------------------------------------------
// Where the served line comes from.

struct PageCase {
    // The case needs no expected values: each line has quantity 1 and the batch asks for 1, so all
    // four actions finish the line and must leave the same result.
    const char* name;
    Action action;
};
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }


class ServingSecondPage : public ServingWindow, public ::testing::WithParamInterface<PageCase> {};

TEST_P(ServingSecondPage, ServesTheDishShownAtTheSelectedSlotOfThatPage)
{
    posdata::dishesWithOneLineEach(33);  // dish i: order 100 + i, line 1000 + i of 1
    CQuorvelDlg& dlg = openAndRefresh();
    clickId(ids::kDishNext);
    // The page index counts from 1, so one step forward from the first page gives 2.
    ASSERT_EQ(dlg.m_nCurrentDishPageIndex, 2);
    ASSERT_EQ(rig.visibleDishButtons(), 3);
    clickDish(1);  // dish 32
    ASSERT_EQ(dlg.m_strLastDishID, QStringLiteral("32"));

    BatchAnswerer answers(dlg, {{QStringLiteral("1")}});
    switch (GetParam().action) {
    case Action::Complete: clickId(ids::kCompleteTables); break;
    case Action::Batch: clickId(ids::kBatchServing); break;
    case Action::Enter: key(Qt::Key_Return); break;
    case Action::F3: key(Qt::Key_F3); break;
    }
    EXPECT_TRUE(hasEndTime(1032));
    EXPECT_EQ(readyQty(1032), QStringLiteral("1.000000"));
    // Counts over the whole table, so it also catches a line served in addition to 1032, such as
    // 1002, whose dish is at the same slot of page 1.
    EXPECT_EQ(TestPosDb::instance().scalar("SELECT COUNT(*) FROM order_detail WHERE end_time IS NOT NULL"),
              QStringLiteral("1"));
    EXPECT_EQ(queuedTickets(), (TicketLines{{{"1032", "1.000000"}}}));
    EXPECT_EQ(dlg.m_d_DishButton.size(), 32u);
    EXPECT_EQ(record(dlg.m_d_DishButton, 32), nullptr);
    // The grid still pages through what is left: 2 dishes on page 2.
    EXPECT_EQ(dlg.m_nCurrentDishPageIndex, 2);
    // 32 dishes are left and 30 of them fill page 1. The board stays on page 2 and does not jump
    // back to the start.
    EXPECT_EQ(rig.visibleDishButtons(), 2);
}

INSTANTIATE_TEST_SUITE_P(Actions, ServingSecondPage,
                         ::testing::Values(PageCase{"Complete", Action::Complete}, PageCase{"Batch", Action::Batch},
                                           PageCase{"Enter", Action::Enter}, PageCase{"F3", Action::F3}),
                         [](const auto& info) { return std::string(info.param.name); });

struct HistoryCase {
    const char* name;
    Action action;
    const char* ready;
    bool ended;
};
void PrintTo(const HistoryCase& c, std::ostream* os) { *os << c.name; }


class ServingHistoryLine : public ServingWindow, public ::testing::WithParamInterface<HistoryCase> {};

// The board shows open lines of the history tables as well, and a serving has to write to the
// table the line was read from. The id 2001 exists in the history table alone, so an update sent
// to order_detail would change nothing.
TEST_P(ServingHistoryLine, IsWrittenInTheHistoryTable)
{
    TestPosDb& db = TestPosDb::instance();
    posdata::dish(7, QStringLiteral("宫保鸡丁"), QString());
    db.exec("INSERT INTO history_order_head (order_head_id, table_id, table_name, order_start_time, customer_num, "
            "open_employee_name, check_number) VALUES (201, 201, 'H1', NOW() - INTERVAL 1 HOUR, 2, 'Lin', 201)");
    // The line has quantity 3 with 0 served and is 5 minutes old, so it is not late and the
    // written totals stay positive: 3 for Complete, 1 for the batch of 1.
    db.exec("INSERT INTO history_order_detail (order_detail_id, order_head_id, ready_qty, menu_item_id, order_time, "
            "eat_type, description, quantity, menu_item_name, unit, condiment_belong_item, is_send, product_price) "
            "VALUES (2001, 201, 0, 7, NOW() - INTERVAL 5 MINUTE, 0, '', 3, '宫保鸡丁', '份', 0, 1, 10)");
    CQuorvelDlg& dlg = openAndRefresh();
    ASSERT_EQ(rig.visibleDishButtons(), 1);
    clickDish(0);
    ASSERT_EQ(ids(dlg.m_d_TableButton), std::vector<int>{2001});

    BatchAnswerer answers(dlg, {{QStringLiteral("1")}});
    // The two cases are Batch and Complete, and Complete takes the else branch without using the
    // prepared answer.
    if (GetParam().action == Action::Batch) clickId(ids::kBatchServing);
    else clickId(ids::kCompleteTables);
    EXPECT_EQ(readyQty(2001, "history_order_detail"), QString::fromLatin1(GetParam().ready));
    EXPECT_EQ(hasEndTime(2001, "history_order_detail"), GetParam().ended);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM order_detail"), QStringLiteral("0")) << "nothing lands in order_detail";
    ASSERT_EQ(dlg.m_printQueue.snapshot().size(), 1u);
    EXPECT_EQ(dlg.m_printQueue.snapshot()[0].tableName, QStringLiteral("H1"));
}

INSTANTIATE_TEST_SUITE_P(Actions, ServingHistoryLine,
                         ::testing::Values(HistoryCase{"Complete", Action::Complete, "3.000000", true},
                                           HistoryCase{"BatchOne", Action::Batch, "1.000000", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServingWindow, TimeoutCompleteMessageServesTheSelectedLateLine)
{
    posdata::dishesWithOneLineEach(3, 1, 45);  // all three late
    posdata::line(1010, 101, 2, 2, 0, 5);      // dish 2 again, not late
    CQuorvelDlg& dlg = openAndRefresh();
    clickId(ids::kViewTimeout);
    ASSERT_EQ(ids(dlg.m_d_TimeOutButton), (std::vector<int>{1001, 1002, 1003}));
    clickDish(1);
    ASSERT_EQ(selectedIds(dlg.m_d_TimeOutButton), std::vector<int>{1002});

    // The message type is looked up by its registered name. sendEvent handles the event before it
    // returns and does not take ownership, so the event can live on the stack and the results can
    // be checked on the next lines.
    BoardMessageEvent message(CQuorvelDlg::RegisterWindowMessage("TIMEOUT_COMPLETE"), 1, 0);
    QCoreApplication::sendEvent(&dlg, &message);

    EXPECT_EQ(readyQty(1002), QStringLiteral("-1.000000")) << "late and finished: written negative";
    EXPECT_TRUE(hasEndTime(1002));
    for (int id : {1001, 1003, 1010}) EXPECT_FALSE(hasEndTime(id)) << id;
    EXPECT_EQ(queuedTickets(), (TicketLines{{{"1002", "1.000000"}}}));
    // wParam 1 rebuilds at once and resets the Timeout view's selection to its first line.
    EXPECT_EQ(ids(dlg.m_d_TimeOutButton), (std::vector<int>{1001, 1003}));
    EXPECT_EQ(dlg.m_nLastDishIndex[1], 0);
    EXPECT_EQ(pressedDishSlot(), 0);
    EXPECT_TRUE(dlg.boardTimer(1)->isActive());
    EXPECT_EQ(dlg.boardTimer(1)->interval(), 10 * 2000);
}

TEST_F(ServingWindow, ShortViewSelectionTakenOverAndServedByTheTimeoutMessages)
{
    posdata::dishesWithOneLineEach(4, 1, 45);  // lines 1001..1004, all late
    CQuorvelDlg& dlg = openAndRefresh();
    clickId(ids::kViewTimeout);
    ASSERT_EQ(ids(dlg.m_d_TimeOutButton), (std::vector<int>{1001, 1002, 1003, 1004}));
    const QEvent::Type chooseAll = CQuorvelDlg::RegisterWindowMessage("TIMEOUT_CHOOSE_ALL");
    const QEvent::Type complete = CQuorvelDlg::RegisterWindowMessage("TIMEOUT_COMPLETE");

    // A short view of another size is refused: the Timeout list stays as it was.
    CStaticShowShort shorter;
    shorter.m_d_ButtonInfo.assign(dlg.m_d_TimeOutButton.begin(), dlg.m_d_TimeOutButton.begin() + 3);
    for (ButtonInfo& r : shorter.m_d_ButtonInfo) r.selected = 1;
    // The address of the short view travels in the message as an integer. The object has to live
    // until the event is handled, which sendEvent ensures here; a posted event could reach the
    // board after the object is gone.
    BoardMessageEvent refused(chooseAll, 0, reinterpret_cast<qintptr>(&shorter));
    QCoreApplication::sendEvent(&dlg, &refused);
    EXPECT_EQ(selectedIds(dlg.m_d_TimeOutButton), std::vector<int>{1001});

    // One of the same size is taken over: lines 1002 and 1004 chosen there.
    CStaticShowShort same;
    // Copying the full list gives the short view the same number of lines with the same ids in the
    // same order, so that just the selected flags differ.
    same.m_d_ButtonInfo = dlg.m_d_TimeOutButton;
    for (ButtonInfo& r : same.m_d_ButtonInfo) r.selected = (r.id == 1002 || r.id == 1004) ? 1 : 0;
    BoardMessageEvent taken(chooseAll, 0, reinterpret_cast<qintptr>(&same));
    QCoreApplication::sendEvent(&dlg, &taken);
    EXPECT_EQ(selectedIds(dlg.m_d_TimeOutButton), (std::vector<int>{1002, 1004}));

    BoardMessageEvent serve(complete, 1, 0);
    QCoreApplication::sendEvent(&dlg, &serve);
    // One message serves both selected lines. Each has quantity 1 and is late, so each is written
    // as -1, and each gets its own ticket below.
    for (int id : {1002, 1004}) {
        EXPECT_EQ(readyQty(id), QStringLiteral("-1.000000")) << id;
        EXPECT_TRUE(hasEndTime(id)) << id;
    }
    for (int id : {1001, 1003}) EXPECT_FALSE(hasEndTime(id)) << id;
    EXPECT_EQ(queuedTickets(), (TicketLines{{{"1002", "1.000000"}}, {{"1004", "1.000000"}}}));
    EXPECT_EQ(ids(dlg.m_d_TimeOutButton), (std::vector<int>{1001, 1003}));
    EXPECT_EQ(rig.caption(ids::kViewTimeout), QStringLiteral("超时 (2)"));
}

// ---------------------------------------------------------------------------------------
// Input the board must take without writing anything.

TEST_F(ServingWindow, ASelectionWhoseLineHasGoneWritesNothing)
{
    posdata::dish(7, QStringLiteral("宫保鸡丁"), QString());
    posdata::order(101, QStringLiteral("A1"));
    posdata::order(102, QStringLiteral("A2"));
    posdata::line(1001, 101, 7, 1);
    posdata::line(1002, 102, 7, 2);
    CQuorvelDlg& dlg = openAndRefresh();
    clickDish(0);
    // The dish click has selected slot 0. The first click here adds slot 1 and the second takes
    // slot 0 out again.
    clickStrip(1);
    clickStrip(0);  // only the second line stays selected in the strip
    ASSERT_EQ(selectedIds(dlg.m_d_TableButton), std::vector<int>{1002});
    ASSERT_EQ(dlg.m_nLastTableIndex, 1);
    // The table-dish column: order 102 with its one line selected.
    clickOrder(1);
    // A click on a line in the column toggles it, so it is made just when nothing is selected yet.
    // Otherwise it would take away the selection the test needs.
    if (selectedIds(dlg.m_d_TableDishButton).empty()) clickTableDish(0);
    ASSERT_EQ(selectedIds(dlg.m_d_TableDishButton), std::vector<int>{1002});

    // Another station deletes the selected line; the board refreshes.
    TestPosDb::instance().exec("DELETE FROM order_detail WHERE order_detail_id = 1002");
    rig.tick();
    ASSERT_EQ(ids(dlg.m_d_TableButton), std::vector<int>{1001});
    const auto before = servingColumns();

    // The script is empty, so every dialog that opens from here on counts as unexpected.
    BatchAnswerer answers(dlg, {});
    clickId(ids::kCompleteTables);
    key(Qt::Key_Return);
    key(Qt::Key_F3);
    clickId(ids::kBatchServing);
    // The table-dish column follows the database: the deleted line has gone from it.
    EXPECT_EQ(record(dlg.m_d_TableDishButton, 1002), nullptr);
    EXPECT_TRUE(selectedIds(dlg.m_d_TableDishButton).empty());
    clickId(ids::kCompleteTableDishes);
    EXPECT_EQ(answers.unexpectedDialogs(), 0) << "no quantity asked for a line that is not there";
    EXPECT_EQ(servingColumns(), before);
    // Nothing served, so no ticket: an empty one would print an empty slip.
    EXPECT_TRUE(queuedTickets().empty());
    EXPECT_EQ(dishButtonQuantityText(0), QStringLiteral("x1"));
    EXPECT_TRUE(rig.messages.isEmpty()) << rig.messages.join('|').toStdString();
}

TEST_F(ServingWindow, LineServedByTheTimeoutMessageIsNotServedAgainFromTheStrip)
{
    posdata::dishesWithOneLineEach(2, 1, 45);  // lines 1001 and 1002, both late
    CQuorvelDlg& dlg = openAndRefresh();
    clickId(ids::kViewTimeout);  // selects the Timeout view's first line, 1001
    clickId(ids::kViewAll);
    clickDish(0);  // dish 1: line 1001 selected in the strip
    ASSERT_EQ(selectedIds(dlg.m_d_TimeOutButton), std::vector<int>{1001});
    ASSERT_EQ(selectedIds(dlg.m_d_TableButton), std::vector<int>{1001});

    // The time-out message serves 1001 without a full rebuild (wParam 0).
    BoardMessageEvent message(CQuorvelDlg::RegisterWindowMessage("TIMEOUT_COMPLETE"), 0, 0);
    QCoreApplication::sendEvent(&dlg, &message);
    ASSERT_TRUE(hasEndTime(1001));
    ASSERT_EQ(queuedTickets(), (TicketLines{{{"1001", "1.000000"}}}));

    // Whatever the strip still shows, Complete and Enter find no open line 1001 to serve.
    clickId(ids::kCompleteTables);
    key(Qt::Key_Return);
    int ticketsFor1001 = 0;
    for (const auto& ticket : queuedTickets())
        for (const auto& item : ticket) ticketsFor1001 += item.first == QStringLiteral("1001") ? 1 : 0;
    EXPECT_EQ(ticketsFor1001, 1) << "1001 served once";
    EXPECT_EQ(readyQty(1001), QStringLiteral("-1.000000"));
}

TEST_F(ServingWindow, EmptySlotsAndAnEmptyBoardServeNothing)
{
    posdata::dishesWithOneLineEach(2);
    CQuorvelDlg& dlg = openAndRefresh();
    clickDish(1);
    const auto before = servingColumns();
    // The script is empty for both halves of the test, so a quantity dialog opened by any of the
    // keys or buttons below is reported.
    BatchAnswerer answers(dlg, {});

    // A click that reaches an empty slot of the grid (a hidden button) selects nothing.
    dlg.dishButton(5)->click();
    // The board has two dishes, so slot 5 is empty. The value -1 means that no dish is pressed:
    // the click also drops the earlier selection of slot 1, and the keys that follow have nothing
    // to serve.
    EXPECT_EQ(pressedDishSlot(), -1);
    key(Qt::Key_Return);
    key(Qt::Key_F3);
    clickId(ids::kBatchServing);
    // And a hidden strip button beyond the lines changes nothing.
    if (dlg.tableButtons().size() > 1) dlg.tableButtons()[1]->click();
    EXPECT_EQ(servingColumns(), before);
    EXPECT_EQ(answers.unexpectedDialogs(), 0);

    // An empty board: every serving key and button.
    TestPosDb::instance().exec("DELETE FROM order_detail");
    // The refresh after the delete empties the board, so the keys and buttons below meet lists
    // without a single line.
    rig.tick();
    ASSERT_EQ(rig.visibleDishButtons(), 0);
    key(Qt::Key_Return);
    key(Qt::Key_F3);
    for (int id : {ids::kCompleteTables, ids::kCompleteTableDishes, ids::kBatchServing, ids::kSelectAllTables,
                   ids::kSelectAllTableDishes})
        rig.button(id)->click();
    EXPECT_EQ(answers.unexpectedDialogs(), 0);
    // With all rows deleted an empty result is expected here, not the earlier snapshot. It also
    // shows that no serving inserted a row.
    EXPECT_TRUE(servingColumns().isEmpty());
    // Nothing served, no ticket queued (not even the second Complete's combined one).
    EXPECT_TRUE(queuedTickets().empty());
    EXPECT_TRUE(rig.messages.isEmpty()) << rig.messages.join('|').toStdString();
    EXPECT_TRUE(dlg.isVisible());
}

}  // namespace
