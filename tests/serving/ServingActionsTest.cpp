// The serving actions against the private POS database: what reaches the rows, what the
// board's lists keep, and which tickets are queued.
#include "tests/serving/ServingFixture.h"

#include "app/LanguageTable.h"
#include "board/rules/StaticShowShort.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Returns the first value stored under the label. The marker for an absent label keeps a ticket
// without that field from looking like one with an empty value.
QString itemValue(const TicketItem& item, const QString& label)
{
    for (const auto& [l, v] : item)
        if (l == label)
            return v;
    return QStringLiteral("<missing>");
}

// ---- One line of quantity 3 with 1 served: what each action writes ----------------------

enum class Action { Complete, Enter, Batch };

struct WriteCase {
    // Becomes the suffix of the test name, so it must be unique within the suite and hold only
    // letters, digits and underscores.
    const char* name;
    int minutesAgo;       // 45 is past the 30-minute time-out
    Action action;
    float batch;          // typed quantity for Action::Batch
    // Compared as text, so the six decimals and the sign are part of the expectation.
    const char* ready;    // ready_qty read back
    // True only where the serving uses up the line's quantity; a partial batch must leave the end
    // time unset.
    bool endTime;
    double leftOnBoard;   // unserved quantity still on the board (0: line gone)
};

// WithParamInterface is added because ServingFixture already brings the test base class.
class ServingWrites : public ServingFixture, public ::testing::WithParamInterface<WriteCase> {};

// Runs one action on a single open line and then compares four places with each other: the
// database row, the board's line, the dish and order buttons, and the print queue. Two of the
// three units are unserved at the start, so Complete and Enter serve 2, while Batch serves what
// was typed.
TEST_P(ServingWrites, RowAndBoardFollowTheServing)
{
    const WriteCase& c = GetParam();
    addDish(101, QStringLiteral("宫保鸡丁"));
    addOrder(1, QStringLiteral("A01"));
    addLine(10, 1, 101, 3, 1, c.minutesAgo);
    load();
    ASSERT_EQ(state.m_d_DishButton.size(), 1u);
    ASSERT_EQ(state.m_d_TableButton.size(), 1u);
    // The actions below work on the selection that loading leaves behind, so a missing selection
    // has to stop the test here.
    ASSERT_EQ(state.m_d_TableButton[0].selected, 1) << "the dish click selects its first strip line";

    switch (c.action) {
    case Action::Complete: actions.OnBnClickedButtonComplete(); break;
    case Action::Enter: actions.ServingDish(false); break;
    case Action::Batch:
        // The pair is the dialog result and the typed quantity; result 1 accepts the quantity.
        view.batchAnswers.push_back({1, c.batch});
        actions.OnBnClickedBatchserving();
        break;
    }

    EXPECT_EQ(readyQty(10), QString::fromUtf8(c.ready));
    EXPECT_EQ(hasEndTime(10), c.endTime);
    EXPECT_TRUE(messages.empty());
    // Looked up after the action, because serving may have removed the line from the board.
    const OrderDetailInfo* line = boardLine(10);
    if (c.leftOnBoard > 0) {
        ASSERT_NE(line, nullptr);
        // Dish and order buttons show the unserved amount, not the ordered one. After a batch of
        // 1.5 all three figures are 3 - 1 - 1.5 = 0.5.
        EXPECT_FLOAT_EQ(board::GetNotServedQuantityToFloat(*line), static_cast<float>(c.leftOnBoard));
        ASSERT_EQ(state.m_d_DishButton.size(), 1u);
        EXPECT_DOUBLE_EQ(state.m_d_DishButton[0].quantity, c.leftOnBoard);
        EXPECT_TRUE(state.m_d_DishButton[0].remaining);
        ASSERT_FALSE(state.m_d_OrderHeadButton.empty());
        EXPECT_NEAR(state.m_d_OrderHeadButton[0].quantity, c.leftOnBoard, 1e-6);
    } else {
        EXPECT_EQ(line, nullptr);
        EXPECT_TRUE(state.m_d_DishButton.empty());
        EXPECT_TRUE(state.m_d_OrderHeadButton.empty());
        EXPECT_TRUE(state.m_d_TableButton.empty()) << "the All view emptied: the strip is cleared";
    }
    const auto tickets = state.m_printQueue.snapshot();
    ASSERT_EQ(tickets.size(), 1u);
    ASSERT_EQ(tickets[0].items.size(), 1u);
    EXPECT_EQ(tickets[0].tableName, QStringLiteral("A01"));
    EXPECT_EQ(tickets[0].title, GetText(199));
    // The ticket carries what this action served and not the new ready quantity. LateBatchTwo
    // prints 2.000000 while its row reads -3.000000.
    const float served = c.action == Action::Batch ? c.batch : 2.0f;
    EXPECT_EQ(itemValue(tickets[0].items[0], QStringLiteral("上菜数量")), QString::asprintf("%f", double(served)));
}

// The late cases show when the sign turns: a line past the time-out is stored negative once it is
// finished, 1 + 2 = 3 giving -3. LateBatchOne reaches only 2 of 3, so it stays positive and open.
// BatchHalf covers a fractional quantity, 1 + 1.5 = 2.5.
INSTANTIATE_TEST_SUITE_P(
    QuantityThreeReadyOne, ServingWrites,
    ::testing::Values(WriteCase{"Complete", 5, Action::Complete, 0, "3.000000", true, 0},
                      WriteCase{"Enter", 5, Action::Enter, 0, "3.000000", true, 0},
                      WriteCase{"BatchOne", 5, Action::Batch, 1, "2.000000", false, 1},
                      WriteCase{"BatchTwo", 5, Action::Batch, 2, "3.000000", true, 0},
                      WriteCase{"BatchHalf", 5, Action::Batch, 1.5f, "2.500000", false, 0.5},
                      WriteCase{"LateComplete", 45, Action::Complete, 0, "-3.000000", true, 0},
                      WriteCase{"LateEnter", 45, Action::Enter, 0, "-3.000000", true, 0},
                      WriteCase{"LateBatchOne", 45, Action::Batch, 1, "2.000000", false, 1},
                      WriteCase{"LateBatchTwo", 45, Action::Batch, 2, "-3.000000", true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Serves the remaining two units one at a time, so the same line passes through both outcomes:
// still open at 2, finished at 3. ServingDish(true) takes its quantity from the batch dialog.
TEST_F(ServingFixture, TwoBatchesOfOneCompleteTheLine)
{
    addDish(101, QStringLiteral("宫保鸡丁"));
    addOrder(1, QStringLiteral("A01"));
    addLine(10, 1, 101, 3, 1);
    load();
    view.batchAnswers = {{1, 1.0f}};
    actions.ServingDish(true);
    EXPECT_EQ(readyQty(10), QStringLiteral("2.000000"));
    EXPECT_FALSE(hasEndTime(10));
    ASSERT_EQ(state.m_d_DishButton.size(), 1u);
    // The button's text lines are searched by tag instead of position, and a missing tag gives an
    // empty string that fails the comparison. One unit is left after the first batch, hence x1.
    EXPECT_EQ(state.m_d_DishButton[0].lines.empty() ? QString() : [&] {
        for (const ButtonTextLine& t : state.m_d_DishButton[0].lines)
            if (t.tag == 2)
                return t.text;
        return QString();
    }(), QStringLiteral("x1"));

    // No dish is clicked between the two batches, so this one also depends on the selection
    // surviving the rebuild after the first.
    view.batchAnswers = {{1, 1.0f}};
    actions.ServingDish(true);
    EXPECT_EQ(readyQty(10), QStringLiteral("3.000000"));
    EXPECT_TRUE(hasEndTime(10));
    EXPECT_EQ(boardLine(10), nullptr);
    EXPECT_TRUE(state.m_d_DishButton.empty());
}

// ---- Batch quantities that the line refuses ----------------------------------------------

struct RefusedBatch {
    const char* name;
    // Passed to the action as a float without any check, so NaN and infinity reach it too.
    float typed;
    // Id of the text the operator must see for this quantity.
    unsigned textId;
};

class RefusedBatches : public ServingFixture, public ::testing::WithParamInterface<RefusedBatch> {};

// A refused quantity must be reported and asked for again, not corrected. The second queued answer
// cancels, so whatever changed in the row, the board or the print queue could only come from the
// refused one.
TEST_P(RefusedBatches, MessageThenAskAgainAndCancelWritesNothing)
{
    addDish(101, QStringLiteral("宫保鸡丁"));
    addOrder(1, QStringLiteral("A01"));
    addLine(10, 1, 101, 3, 1);  // 2 unserved
    load();
    view.batchAnswers = {{1, GetParam().typed}, {2, 0.0f}};
    actions.OnBnClickedBatchserving();

    EXPECT_EQ(view.batchDialogs, 2) << "the dialog opens again after the message";
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], GetText(GetParam().textId));
    EXPECT_EQ(readyQty(10), QStringLiteral("1.000000"));
    EXPECT_FALSE(hasEndTime(10));
    ASSERT_NE(boardLine(10), nullptr);
    // The board's copy still reads 1 without decimals while the row reads back as 1.000000, so the
    // two are compared with different strings.
    EXPECT_EQ(boardLine(10)->ready_qty, QStringLiteral("1"));
    ASSERT_EQ(state.m_d_DishButton.size(), 1u);
    EXPECT_DOUBLE_EQ(state.m_d_DishButton[0].quantity, 2.0);
    EXPECT_TRUE(state.m_printQueue.snapshot().empty());
}

// Two units are unserved, so 2.5 is already too much. Tiny is above zero but gets the zero
// message, while -0.5 must count as negative and not be rounded to zero first. NaN compares false
// with every number, so a plain greater-than check would let it through; it is expected to get the
// same text as a quantity that is too large.
INSTANTIATE_TEST_SUITE_P(
    Quantities, RefusedBatches,
    ::testing::Values(RefusedBatch{"MoreThanUnserved", 2.5f, 164}, RefusedBatch{"Negative", -1.0f, 207},
                      RefusedBatch{"NegativeHalf", -0.5f, 207}, RefusedBatch{"Zero", 0.0f, 206},
                      RefusedBatch{"Tiny", 0.0000005f, 206}, RefusedBatch{"Huge", 1e30f, 164},
                      RefusedBatch{"NaN", std::numeric_limits<float>::quiet_NaN(), 164},
                      RefusedBatch{"Infinite", std::numeric_limits<float>::infinity(), 164}),
    [](const auto& info) { return std::string(info.param.name); });

// Each refusal leads to another dialog within the same call, so one button press yields three
// messages in the order the quantities were typed.
TEST_F(ServingFixture, BatchMessagesInTurnUntilCancel)
{
    addDish(101, QStringLiteral("宫保鸡丁"));
    addOrder(1, QStringLiteral("A01"));
    addLine(10, 1, 101, 3, 1);
    load();
    view.batchAnswers = {{1, 2.5f}, {1, -1.0f}, {1, 0.0f}, {2, 0.0f}};
    actions.OnBnClickedBatchserving();
    ASSERT_EQ(messages.size(), 3u);
    // The wording is written out here, so a changed entry in the language table is noticed;
    // comparing with GetText would follow the change.
    EXPECT_EQ(messages[0], QStringLiteral("分批数量超过订单总量"));
    EXPECT_EQ(messages[1], QStringLiteral("分批上菜数量不能小于0"));
    EXPECT_EQ(messages[2], QStringLiteral("分批上菜数量不能等于0"));
    EXPECT_EQ(readyQty(10), QStringLiteral("1.000000"));
    EXPECT_FALSE(hasEndTime(10));
    // The search field gets the focus once for the whole call, although the dialog was opened four
    // times.
    EXPECT_EQ(view.focusCalls, 1);
}

TEST_F(ServingFixture, BatchWithoutDatabaseShowsText163Only)
{
    addDish(101, QStringLiteral("宫保鸡丁"));
    addOrder(1, QStringLiteral("A01"));
    addLine(10, 1, 101, 3, 1);
    load();
    // Cleared after loading, so the board still has a selected line and the connection flag is the
    // one thing that stands in the way.
    state.m_bDBConnected = 0;
    view.batchAnswers = {{1, 1.0f}};
    actions.OnBnClickedBatchserving();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], GetText(163));
    // The check comes before the dialog, and the queued answer stays unused.
    EXPECT_EQ(view.batchDialogs, 0);
    EXPECT_EQ(readyQty(10), QStringLiteral("1.000000"));
}

// ---- The table strip: Complete with part of it selected ----------------------------------

TEST_F(ServingFixture, CompleteServesExactlyTheSelectedStripLines)
{
    addDish(101, QStringLiteral("宫保鸡丁"));
    for (int t = 1; t <= 5; ++t) {
        addOrder(t, QStringLiteral("A0%1").arg(t));
        addLine(10 + t, t, 101, t, 0);  // quantities 1..5
    }
    load();
    ASSERT_EQ(state.m_d_TableButton.size(), 5u);
    // The gaps matter: neighbours 12 and 14 would be hit if serving went by a range, or if
    // positions shifted while lines are removed.
    selectStrip({0, 2, 4});  // lines 11, 13, 15: 1 + 3 + 5 units
    // Keeps the remembered position on the first strip line, whatever selectStrip left there.
    state.m_nLastTableIndex = 0;
    actions.OnBnClickedButtonComplete();

    for (int id : {11, 13, 15}) {
        EXPECT_TRUE(hasEndTime(id)) << id;
        EXPECT_EQ(boardLine(id), nullptr) << id;
    }
    EXPECT_EQ(readyQty(11), QStringLiteral("1.000000"));
    EXPECT_EQ(readyQty(13), QStringLiteral("3.000000"));
    EXPECT_EQ(readyQty(15), QStringLiteral("5.000000"));
    // The lines that were not selected must be untouched in the database as well as on the board.
    for (int id : {12, 14}) {
        EXPECT_EQ(readyQty(id), QStringLiteral("0.000000")) << id;
        EXPECT_FALSE(hasEndTime(id)) << id;
    }
    ASSERT_EQ(state.m_d_DishButton.size(), 1u);
    // Fifteen units less the nine served leave 2 + 4 = 6.
    EXPECT_DOUBLE_EQ(state.m_d_DishButton[0].quantity, 6.0);
    ASSERT_FALSE(view.dishClicks.empty());
    // The click rebuilds the strip from the lines still open; without it the served lines would
    // stay in view.
    EXPECT_EQ(view.dishClicks.back(), 7000) << "the dish is clicked again";
    ASSERT_EQ(state.m_d_TableButton.size(), 2u) << "the strip shows the two lines left";
    EXPECT_EQ(state.m_d_TableButton[0].id, 12);
    EXPECT_EQ(state.m_d_TableButton[1].id, 14);
    EXPECT_EQ(view.captionCounts[1030], 1);
    // Orders 1, 3 and 5 are fully served and leave the order column.
    ASSERT_EQ(state.m_d_OrderHeadButton.size(), 2u);
    EXPECT_EQ(state.m_d_OrderHeadButton[0].id, 2);
    EXPECT_EQ(state.m_d_OrderHeadButton[1].id, 4);

    const auto tickets = state.m_printQueue.snapshot();
    ASSERT_EQ(tickets.size(), 3u) << "one ticket per completed line";
    const int expectedLine[3] = {11, 13, 15};
    const char* expectedTable[3] = {"A01", "A03", "A05"};
    // Tickets follow the strip order, and their serial is the order number: k * 2 + 1 gives 1, 3
    // and 5.
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(tickets[k].items.size(), 1u);
        EXPECT_EQ(itemValue(tickets[k].items[0], QStringLiteral("order_detail_id")), QString::number(expectedLine[k]));
        EXPECT_EQ(tickets[k].tableName, QString::fromUtf8(expectedTable[k]));
        EXPECT_EQ(tickets[k].serial, QString::number(k * 2 + 1));
    }
}

TEST_F(ServingFixture, CompleteWithoutTicketsWhenServingPrintIsOff)
{
    // The setting affects only the ticket; the row must still be finished.
    state.m_SetingIniInfo.ServingPrint = false;
    addDish(101, QStringLiteral("宫保鸡丁"));
    addOrder(1, QStringLiteral("A01"));
    addLine(10, 1, 101, 2, 0);
    load();
    actions.OnBnClickedButtonComplete();
    EXPECT_TRUE(hasEndTime(10));
    EXPECT_TRUE(state.m_printQueue.snapshot().empty());
}

// ---- The table-dish column: second Complete, one ticket ----------------------------------

class SecondComplete : public ServingFixture {
protected:
    // Order 1 has three dishes and order 2 shares dish 101 with it. Completing order 1 must
    // therefore take away two dish buttons but only reduce the third.
    void SetUp() override
    {
        ServingFixture::SetUp();
        addDish(101, QStringLiteral("宫保鸡丁"));
        addDish(102, QStringLiteral("麻婆豆腐"));
        addDish(103, QStringLiteral("拍黄瓜"));
        addOrder(1, QStringLiteral("A01"));
        addOrder(2, QStringLiteral("A02"));
        addLine(10, 1, 101, 1, 0);
        addLine(11, 1, 102, 2, 0);
        addLine(12, 1, 103, 1, 0);
        addLine(20, 2, 101, 1, 0);
        load();
        // A fatal failure in SetUp keeps the test body from running, so the tests below can count
        // on this column.
        ASSERT_EQ(state.m_d_TableDishButton.size(), 3u) << "order 1's lines, the chosen dish first";
    }
};

TEST_F(SecondComplete, AllLinesOfTheOrderRemoveTheOrderWithOneTicket)
{
    // Selects the whole column by hand; the flags on these records decide what the second Complete
    // serves.
    for (ButtonInfo& r : state.m_d_TableDishButton)
        r.selected = 1;
    actions.OnBnClickedButtonComplete2();

    for (int id : {10, 11, 12})
        EXPECT_TRUE(hasEndTime(id)) << id;
    EXPECT_FALSE(hasEndTime(20));
    // The column may be empty or already show another order; it just must not begin with a line
    // that was served.
    EXPECT_TRUE(state.m_d_TableDishButton.empty() || state.m_d_TableDishButton[0].id != 10);
    EXPECT_EQ(record(state.m_d_OrderHeadButton, 1), nullptr) << "the whole order was served";
    ASSERT_NE(record(state.m_d_OrderHeadButton, 2), nullptr);
    // The strip lost its first line, so the remembered position has to start again at 0.
    EXPECT_EQ(state.m_nLastTableIndex, 0);
    // Dish 101 keeps order 2's unit; 102 and 103 are gone.
    ASSERT_EQ(state.m_d_DishButton.size(), 1u);
    EXPECT_EQ(state.m_d_DishButton[0].id, 101);
    // Dish 101 had one unit in each order: 2 - 1 = 1.
    EXPECT_DOUBLE_EQ(state.m_d_DishButton[0].quantity, 1.0);

    const auto tickets = state.m_printQueue.snapshot();
    // Here the lines share one ticket, unlike the first Complete, which queues one for each line.
    ASSERT_EQ(tickets.size(), 1u);
    EXPECT_EQ(tickets[0].serial, QStringLiteral("1"));
    EXPECT_EQ(tickets[0].tableName, QStringLiteral("A01"));
    EXPECT_EQ(tickets[0].title, GetText(199));
    ASSERT_EQ(tickets[0].items.size(), 3u);
    EXPECT_EQ(itemValue(tickets[0].items[0], QStringLiteral("order_detail_id")), QStringLiteral("10"));
    EXPECT_EQ(itemValue(tickets[0].items[1], QStringLiteral("order_detail_id")), QStringLiteral("11"));
    EXPECT_EQ(itemValue(tickets[0].items[1], QStringLiteral("上菜数量")), QStringLiteral("2.000000"));
    EXPECT_EQ(itemValue(tickets[0].items[2], QStringLiteral("order_detail_id")), QStringLiteral("12"));
}

TEST_F(SecondComplete, SomeLinesKeepTheOrderWithItsReducedQuantity)
{
    // Lines 11 and 12 selected, 10 (the chosen dish) not.
    for (ButtonInfo& r : state.m_d_TableDishButton)
        r.selected = (r.id == 11 || r.id == 12) ? 1 : 0;
    // The dish that is clicked in the grid is left out on purpose: the column's own selection
    // decides, not the chosen dish.
    actions.OnBnClickedButtonComplete2();

    EXPECT_FALSE(hasEndTime(10));
    EXPECT_TRUE(hasEndTime(11));
    EXPECT_TRUE(hasEndTime(12));
    EXPECT_EQ(readyQty(11), QStringLiteral("2.000000"));
    const ButtonInfo* order = record(state.m_d_OrderHeadButton, 1);
    ASSERT_NE(order, nullptr);
    // Order 1 started with 1 + 2 + 1 = 4 units and 3 were served.
    EXPECT_NEAR(order->quantity, 1.0, 1e-6);
    ASSERT_EQ(state.m_d_TableDishButton.size(), 1u);
    EXPECT_EQ(state.m_d_TableDishButton[0].id, 10);

    const auto tickets = state.m_printQueue.snapshot();
    ASSERT_EQ(tickets.size(), 1u);
    // The combined ticket lists only the served lines, in column order, without the one left open.
    ASSERT_EQ(tickets[0].items.size(), 2u);
    EXPECT_EQ(itemValue(tickets[0].items[0], QStringLiteral("order_detail_id")), QStringLiteral("11"));
    EXPECT_EQ(itemValue(tickets[0].items[1], QStringLiteral("order_detail_id")), QStringLiteral("12"));
}

// ---- Select all --------------------------------------------------------------------------

TEST_F(ServingFixture, SelectAllOnBothAreas)
{
    addDish(101, QStringLiteral("宫保鸡丁"));
    addDish(102, QStringLiteral("麻婆豆腐"));
    for (int t = 1; t <= 3; ++t) {
        addOrder(t, QStringLiteral("A0%1").arg(t));
        addLine(10 + t, t, 101, 1, 0);
    }
    addLine(20, 1, 102, 1, 0);
    load();
    // Adds the flags up, which equals the number of selected records because each flag is 0 or 1.
    auto selectedCount = [](const ButtonList& l) {
        int n = 0;
        for (const ButtonInfo& r : l)
            n += r.selected;
        return n;
    };
    ASSERT_EQ(state.m_d_TableButton.size(), 3u);
    ASSERT_EQ(selectedCount(state.m_d_TableButton), 1);

    actions.OnBnClickedButtonSelectAll();
    EXPECT_EQ(selectedCount(state.m_d_TableButton), 3);
    // A second press cannot empty the strip: it falls back to the first line, so the actions still
    // have something to work on.
    actions.OnBnClickedButtonSelectAll();
    EXPECT_EQ(selectedCount(state.m_d_TableButton), 1);
    EXPECT_EQ(state.m_d_TableButton[0].selected, 1) << "the first line stays selected";

    ASSERT_EQ(state.m_d_TableDishButton.size(), 2u);
    actions.OnBnClickedButtonSelectAll2();
    EXPECT_EQ(selectedCount(state.m_d_TableDishButton), 2);
    // The column differs from the strip here, since its second press clears every line.
    actions.OnBnClickedButtonSelectAll2();
    EXPECT_EQ(selectedCount(state.m_d_TableDishButton), 0) << "the column keeps nothing selected";
    // Only a lower bound, so count updates made outside these presses do not fail the test.
    EXPECT_GE(view.tableSelCountCalls, 2);
    EXPECT_GE(view.tableDishSelCountCalls, 2);
    EXPECT_TRUE(messages.empty());
}

// ---- Paging, history rows and bad input --------------------------------------------------

TEST_F(ServingFixture, ServingFromPageTwoAddressesThatPagesDish)
{
    addOrder(1, QStringLiteral("A01"));
    for (int d = 0; d < 31; ++d) {
        addDish(200 + d, QStringLiteral("菜%1").arg(d));
        addLine(1000 + d, 1, 200 + d, 1, 0);
    }
    load();
    ASSERT_EQ(state.m_d_DishButton.size(), 31u);
    state.m_nCurrentDishPageIndex = 2;
    view.OnBnClickedDishButton(7000);
    actions.ServingDish(false);
    EXPECT_TRUE(hasEndTime(1030)) << "the 31st dish, first on page 2";
    EXPECT_FALSE(hasEndTime(1000)) << "not the dish at the same slot of page 1";
    EXPECT_EQ(state.m_d_DishButton.size(), 30u);
}

TEST_F(ServingFixture, HistoryLineIsWrittenToTheHistoryTable)
{
    // The line and the row inserted below share id 10 but live in different tables. A write that
    // picked the table wrongly would show up in the second pair of checks.
    addDish(101, QStringLiteral("宫保鸡丁"));
    addOrder(1, QStringLiteral("A01"));
    addLine(10, 1, 101, 2, 0, 5, /*history=*/true);
    // A current row with the same id must stay as it is.
    TestPosDb::instance().exec(QStringLiteral(
        "INSERT INTO order_detail (order_detail_id, order_head_id, ready_qty, menu_item_id, quantity, is_send) "
        "VALUES (10, 9, 0, 101, 7, 1)"));
    load();
    actions.OnBnClickedButtonComplete();
    EXPECT_EQ(readyQty(10, QStringLiteral("history_order_detail")), QStringLiteral("2.000000"));
    EXPECT_TRUE(hasEndTime(10, QStringLiteral("history_order_detail")));
    // The current row keeps its zero and has no end time, so the serving went to the history table
    // alone.
    EXPECT_EQ(readyQty(10), QStringLiteral("0.000000"));
    EXPECT_FALSE(hasEndTime(10));
}

TEST_F(ServingFixture, BadSelectionsWriteNothing)
{
    addDish(101, QStringLiteral("宫保鸡丁"));
    addOrder(1, QStringLiteral("A01"));
    addLine(10, 1, 101, 2, 0);
    // Shared check after each bad selection; the label tells which case failed. Each case before
    // the last one starts with load(), so damage done to the lists by one does not carry over to
    // the next.
    const auto untouched = [&](const char* what) {
        EXPECT_EQ(readyQty(10), QStringLiteral("0.000000")) << what;
        EXPECT_FALSE(hasEndTime(10)) << what;
        // The second Complete queues its combined ticket even when no line could go on it.
        for (const ServingTicket& t : state.m_printQueue.snapshot())
            EXPECT_TRUE(t.items.empty()) << what;
    };

    // A strip selection whose line has just gone from the board's lines.
    load();
    // Only the open lines are cleared. The buttons and the dish map keep their entries, so the
    // selection now points at a line that cannot be found.
    state.m_d_Order_detail.clear();
    actions.OnBnClickedButtonComplete();
    actions.OnBnClickedButtonComplete2();
    untouched("line gone");
    EXPECT_EQ(state.m_d_DishButton.size(), 1u) << "a dish with nothing served keeps its button";
    // The second Complete on a selected line that is no longer open says so.
    EXPECT_EQ(messages, std::vector<QString>{GetText(228)});
    // Emptied here so that the last check of the test can show that the later cases give no
    // message at all.
    messages.clear();

    // Enter on an empty slot of the grid.
    load();
    // With one dish on page 1, slot 7 lies past the end of the list. The view marks the dish as
    // gone but keeps the old strip, so Enter must not serve from what the strip still shows.
    view.OnBnClickedDishButton(7007);
    actions.ServingDish(false);
    untouched("empty slot");

    // Nothing selected at all.
    load();
    // First the dish slot is missing while the table position is valid.
    state.currentViewSlot() = -1;
    actions.ServingDish(false);
    actions.OnBnClickedButtonComplete();
    actions.OnBnClickedButtonComplete2();
    // Then the other way round: a valid dish slot with a missing table position.
    state.currentViewSlot() = 0;
    state.m_nLastTableIndex = -1;
    actions.ServingDish(false);
    actions.OnBnClickedButtonComplete();
    untouched("no selection");

    // A remembered table index beyond the dish's lines.
    load();
    // The dish has one line, so 3 lies past the end of its lines.
    state.m_nLastTableIndex = 3;
    actions.ServingDish(false);
    untouched("table index beyond the lines");

    // Empty board.
    for (ButtonList* l : {&state.m_d_DishButton, &state.m_d_TimeOutButton, &state.m_d_AddDishButton,
                          &state.m_d_TakeOutButton, &state.m_d_ShowDishButton, &state.m_d_TableButton,
                          &state.m_d_OrderHeadButton, &state.m_d_TableDishButton})
        l->clear();
    // Only the data in memory is emptied; row 10 is still in the database, where the shared check
    // can read it.
    state.m_d_Order_detail.clear();
    state.m_d_MenuItem.clear();
    state.m_OrderHeadMap.clear();
    // Position 0 looks valid but no list has an entry for it, so the actions have to check the
    // size before they index.
    state.m_nLastDishIndex = {0, 0, 0, 0};
    state.m_nLastTableIndex = 0;
    actions.OnBnClickedButtonComplete();
    actions.OnBnClickedButtonComplete2();
    actions.ServingDish(false);
    actions.OnBnClickedButtonSelectAll();
    actions.OnBnClickedButtonSelectAll2();
    untouched("empty board");
    // On an empty board even the second Complete stays silent, because no selected line exists
    // that could be missing.
    EXPECT_TRUE(messages.empty());
}

// ---- A selected line that went from the board before the serving -------------------------

// The three actions that serve every selected line of a list: the strip, the chosen order's
// column, the Timeout view's late lines.
enum class SelectedList { Strip, Column, Late };

struct GoneCase {
    const char* name;
    // Decides which list is selected and which action serves it.
    SelectedList list;
    bool told;  // the operator hears of the gone line (text 228)
};

class GoneBeforeServing : public ServingFixture, public ::testing::WithParamInterface<GoneCase> {};

// A missing line must neither stop the loop over the selection nor be written or printed. The
// middle one of three is removed, so the test sees a loop that ends early as well as one that
// serves the wrong neighbour.
TEST_P(GoneBeforeServing, TheLinesAroundItAreServedAndItGetsNeitherWriteNorSlip)
{
    const GoneCase& c = GetParam();
    addDish(101, QStringLiteral("宫保鸡丁"));
    addOrder(1, QStringLiteral("A01"));
    for (int id : {10, 11, 12})
        addLine(id, 1, 101, 1, 0, 45);  // late: in the Timeout view too
    load();
    // A reference to the board's own list, so the flags set below are the ones the action reads.
    ButtonList& list = c.list == SelectedList::Strip    ? state.m_d_TableButton
                       : c.list == SelectedList::Column ? state.m_d_TableDishButton
                                                        : state.m_d_TimeOutButton;
    ASSERT_EQ(list.size(), 3u);
    for (ButtonInfo& r : list)
        r.selected = 1;
    // Line 11 is taken away between the selection and the serving.
    auto& open = state.m_d_Order_detail;
    open.erase(
        std::find_if(open.begin(), open.end(), [](const OrderDetailInfo& l) { return l.order_detail_id == "11"; }));

    switch (c.list) {
    case SelectedList::Strip:
        actions.OnBnClickedButtonComplete();
        break;
    case SelectedList::Column:
        actions.OnBnClickedButtonComplete2();
        break;
    case SelectedList::Late:
        // The Timeout action does nothing while its view has no selection, so a valid position is
        // set first.
        state.m_nLastDishIndex[board::kTimeoutView] = 0;
        actions.OnCompleteTimeoutDish(0, 0);
        break;
    }

    EXPECT_TRUE(hasEndTime(10));
    EXPECT_TRUE(hasEndTime(12)) << "the line after the gone one is served too";
    EXPECT_EQ(readyQty(11), QStringLiteral("0.000000"));
    EXPECT_FALSE(hasEndTime(11));
    // Collects the line ids over all tickets, so the same check fits one ticket with two items and
    // two tickets with one.
    std::vector<QString> slipped;
    for (const ServingTicket& t : state.m_printQueue.snapshot())
        for (const TicketItem& item : t.items)
            slipped.push_back(itemValue(item, QStringLiteral("order_detail_id")));
    EXPECT_EQ(slipped, (std::vector<QString>{QStringLiteral("10"), QStringLiteral("12")}));
    // Only the second Complete reports the missing line; the other two pass over it without a
    // word.
    EXPECT_EQ(messages, c.told ? std::vector<QString>{GetText(228)} : std::vector<QString>{});
    if (c.list == SelectedList::Column) {
        // Not every line of the order was written: it stays, with the gone line's unit.
        const ButtonInfo* order = record(state.m_d_OrderHeadButton, 1);
        ASSERT_NE(order, nullptr);
        EXPECT_NEAR(order->quantity, 1.0, 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(ThreeSelectedMiddleGone, GoneBeforeServing,
                         ::testing::Values(GoneCase{"Complete", SelectedList::Strip, false},
                                           GoneCase{"SecondComplete", SelectedList::Column, true},
                                           GoneCase{"TimeoutComplete", SelectedList::Late, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The Timeout view messages -----------------------------------------------------------

TEST_F(ServingFixture, TimeoutCompleteServesTheSelectedLateLines)
{
    addDish(101, QStringLiteral("宫保鸡丁"));
    addOrder(1, QStringLiteral("A01"));
    addLine(10, 1, 101, 2, 0, 45);
    addLine(11, 1, 101, 1, 0, 50);
    addLine(12, 1, 101, 1, 0, 5);
    load();
    ASSERT_EQ(state.m_d_TimeOutButton.size(), 2u);
    // Leaves a single selected record, to show that the action goes by the flags and not by
    // serving the whole list.
    for (ButtonInfo& r : state.m_d_TimeOutButton)
        r.selected = r.id == 11;
    // Points at the second record. One record remains after the serving, so this position would be
    // past the end, and it is expected to return to 0.
    state.m_nLastDishIndex[1] = 1;

    EXPECT_EQ(actions.OnCompleteTimeoutDish(1, 0), 0);
    // Finished after the time-out, so the single unit is stored as -1.
    EXPECT_EQ(readyQty(11), QStringLiteral("-1.000000"));
    EXPECT_TRUE(hasEndTime(11));
    EXPECT_FALSE(hasEndTime(10));
    EXPECT_FALSE(hasEndTime(12));
    ASSERT_EQ(state.m_d_TimeOutButton.size(), 1u);
    EXPECT_EQ(state.m_d_TimeOutButton[0].id, 10);
    EXPECT_EQ(state.m_nLastDishIndex[1], 0);
    EXPECT_EQ(view.refreshAllListCalls, 1);
    EXPECT_EQ(view.fullRebuildCalls, 1);
    // The order counts: timer 2 is stopped, then timer 1 is stopped and started again with 20000
    // ms. The value -1 stands for a stop.
    const std::vector<std::pair<int, int>> timers{{2, -1}, {1, -1}, {1, 20000}};
    EXPECT_EQ(view.timerEvents, timers);
    EXPECT_EQ(state.m_printQueue.snapshot().size(), 1u);

    // wParam 0: no rebuild, timer 1 untouched.
    for (ButtonInfo& r : state.m_d_TimeOutButton)
        r.selected = 1;
    // Drops the events of the first call so that the next comparison sees only those of the
    // second.
    view.timerEvents.clear();
    EXPECT_EQ(actions.OnCompleteTimeoutDish(0, 0), 0);
    EXPECT_EQ(readyQty(10), QStringLiteral("-2.000000"));
    // Still 1 from the first call, which passed 1 as its first argument.
    EXPECT_EQ(view.fullRebuildCalls, 1);
    EXPECT_EQ(view.timerEvents, (std::vector<std::pair<int, int>>{{2, -1}}));

    // No selection in the Timeout view: nothing happens at all.
    state.m_nLastDishIndex[1] = -1;
    EXPECT_EQ(actions.OnCompleteTimeoutDish(1, 0), 0);
    // The two serving calls account for one refresh each; the call without a selection adds none.
    EXPECT_EQ(view.refreshAllListCalls, 2);
}

// The board's list is filled by hand without loading, since only the copying between the two lists
// matters here.
TEST_F(ServingFixture, ChooseAllTakesTheShortViewListOnlyWhenSizesMatch)
{
    ButtonInfo a, b;
    a.id = 1;
    b.id = 2;
    state.m_d_TimeOutButton = {a, b};
    CStaticShowShort shortView;
    ButtonInfo sa = a, sb = b;
    sa.selected = sb.selected = 1;
    shortView.m_d_ButtonInfo = {sa, sb};
    // Both lists have two records, so the selected copies of the short view replace the unselected
    // ones of the board.
    EXPECT_EQ(actions.OnChooseAllTimeoutDish(0, &shortView), 0);
    ASSERT_EQ(state.m_d_TimeOutButton.size(), 2u);
    EXPECT_EQ(state.m_d_TimeOutButton[0].selected, 1);
    EXPECT_EQ(state.m_d_TimeOutButton[1].selected, 1);

    // Now one record faces two. Copying it would lose a dish from the board, so the list must be
    // left as it is.
    shortView.m_d_ButtonInfo.pop_back();
    // The short view's first record is still selected, so clearing this flag makes an unwanted
    // copy visible.
    state.m_d_TimeOutButton[0].selected = 0;
    EXPECT_EQ(actions.OnChooseAllTimeoutDish(0, &shortView), 0);
    ASSERT_EQ(state.m_d_TimeOutButton.size(), 2u);
    EXPECT_EQ(state.m_d_TimeOutButton[0].selected, 0) << "a size mismatch keeps the board's list";
    // A null view must be accepted and leave the list at its two records.
    EXPECT_EQ(actions.OnChooseAllTimeoutDish(0, nullptr), 0);
    EXPECT_EQ(state.m_d_TimeOutButton.size(), 2u);
}

}  // namespace
