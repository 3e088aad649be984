// The data side of the full rebuild, the table-dish column and the list maintenance after
// a serving.
#include "BoardFixture.h"
#include "board/rules/BoardLists.h"
#include "board/rules/ButtonBuilders.h"
#include "board/rules/StaticShowShort.h"
#include "app/Log.h"

#include <gtest/gtest.h>
#include <log4cplus/appender.h>
#include <log4cplus/spi/loggingevent.h>

namespace {

using namespace boardtest;

// Checks how lines read from the database become the board's lists, and how those lists shrink
// after a serving. loadStation fills a board with one line of each interesting kind,
// RebuildFromReadData attaches the lines to dishes and orders and builds the button lists, and the
// tests compare ids, totals and texts. Deleting a served line works on those attached lists, so
// its tests rebuild first. The tests for reducing, copying and rewriting buttons need no rebuild
// and make their own lists with record(). The last test listens on the program's shared logger and
// must leave it as it was.
std::vector<int> idsOf(const ButtonList& list)
{
    std::vector<int> out;
    for (const auto& r : list)
        out.push_back(r.id);
    return out;
}

// Keeps list order and repeated ids, so comparing the result checks sorting and duplicates as well
// as membership.
QStringList lineIds(const OrderDetailList& lines)
{
    QStringList out;
    for (const auto& l : lines)
        out << l.order_detail_id;
    return out;
}

// Makes a button with the name under tag 0 and the quantity under tag 2, the tag by which the
// rewriting finds its line. The quantity line's left edge is not set here, so a test that checks
// it sees what the rewriting computed. Passing a text lets the shown quantity disagree with the
// stored one beforehand.
ButtonInfo record(int id, double quantity, const QString& text = QString())
{
    ButtonInfo r;
    r.id = id;
    r.quantity = quantity;
    ButtonTextLine name;
    name.tag = 0;
    name.text = QStringLiteral("name");
    ButtonTextLine q;
    q.tag = 2;
    q.top = 10;
    q.right = 230;
    q.bottom = 45;
    q.colour = board::kWhite;
    q.fontSize = 20;
    q.text = text.isEmpty() ? QStringLiteral("x%1").arg(quantity) : text;
    r.lines = {name, q};
    return r;
}

// A station serving class 7 with four dishes (one of class 9), four orders and lines of
// every kind: dishes, a condiment, markers, a foreign and a missing dish, takeout lines.
void loadStation(Board& b)
{
    // Only class 7 is served here, which makes dish 8 of class 9 a foreign dish; the other three
    // get class 7 from the default of dish().
    b.state.m_SetingIniInfo.ClassListChecked = {7};
    b.state.m_d_PrintClass = {PrintClassInfo{QStringLiteral("7"), QStringLiteral("hot")}};
    b.state.m_d_Condiment = {QStringLiteral("900")};
    b.addDish(dish("5", "Rice", "R"));
    b.addDish(dish("6", "Soup", "S"));
    b.addDish(dish("3", "Tea", "T"));
    b.addDish(dish("8", "Fish", "F", QStringLiteral("9")));
    const std::pair<const char*, const char*> orders[] = {{"1", "A1"}, {"2", "B2"}, {"3", "C3"}, {"4", "T4"}};
    for (const auto& [id, table] : orders)
        b.addOrder(order(QString::fromUtf8(id), QString::fromUtf8(table)));

    // The order of these calls matters: the last two statements of this function reach lines by
    // index, and the rebuild tests expect ids in this sequence.
    auto add = [&](OrderDetailInfo l) { b.state.m_d_Order_detail.push_back(l); };
    add(line("10", "1", "5", "2"));
    OrderDetailInfo condiment = line("11", "1", "900", "1");
    condiment.condiment_belong_item = QStringLiteral("10");
    add(condiment);
    add(line("12", "1", "-3", "1"));
    add(line("13", "1", "6", "1.5"));
    add(line("14", "1", "3", "1", "1"));  // fully served
    OrderDetailInfo late = line("15", "2", "5", "1");
    // 31 minutes, one more than the TimeOut of 30, makes this the only late line; the others are
    // one minute old.
    late.order_time = orderTimeAgo(31 * 60);
    add(late);
    add(line("16", "3", "8", "1"));   // dish of another station
    add(line("17", "2", "77", "1"));  // dish not in the catalogue
    for (const char* id : {"18", "19", "20"}) {
        OrderDetailInfo t = line(QString::fromUtf8(id), "4", "6", "1");
        t.eat_type = QStringLiteral("1");
        add(t);
    }
    b.state.m_d_Order_detail[9].menu_item_id = QStringLiteral("-4");                 // line 19: a marker
    b.state.m_d_Order_detail[10].end_time = QStringLiteral("2024-05-15 11:59:00");  // line 20: served
}

const OrderHeadInfo& orderOf(Board& b, const char* id) { return b.state.m_OrderHeadMap.at(QString::fromUtf8(id)); }
const MenuItemInfo& dishOf(Board& b, const char* id) { return b.state.m_d_MenuItem.at(QString::fromUtf8(id)); }
// Returns the address of the record inside the list, not a copy, so tests can check that two lists
// share it. With a repeated id the first record wins; nullptr means the line is gone.
const OrderDetailInfo* inAll(Board& b, const char* id)
{
    for (const auto& l : b.state.m_d_Order_detail)
        if (l.order_detail_id == QString::fromUtf8(id))
            return &l;
    return nullptr;
}

// Loads the station but does not rebuild, so that each test can still change the lines, the
// checked classes or the old lists before it calls RebuildFromReadData.
class Rebuild : public ::testing::Test {
protected:
    void SetUp() override
    {
        board::resetNoAttributeNotice();
        loadStation(b);
    }
    void TearDown() override { board::resetNoAttributeNotice(); }

    // The member hides the free function of the same name, so the call needs the leading :: to
    // reach the one that takes a board.
    const OrderHeadInfo& orderOf(const char* id) { return ::orderOf(b, id); }
    const MenuItemInfo& dishOf(const char* id) { return ::dishOf(b, id); }

    Board b;
};

TEST_F(Rebuild, LinesAttachToTheirDishesAndOrders)
{
    board::RebuildFromReadData(b.state);
    EXPECT_EQ(lineIds(dishOf("5").lines), (QStringList{"10", "15"}));
    EXPECT_EQ(dishOf("5").notServedQuantity, QStringLiteral("3"));
    EXPECT_EQ(lineIds(dishOf("6").lines), (QStringList{"13", "18", "20"}));
    EXPECT_EQ(dishOf("6").notServedQuantity, QStringLiteral("3.5"));
    EXPECT_EQ(dishOf("3").notServedQuantity, QStringLiteral("0"));
    EXPECT_TRUE(dishOf("8").lines.empty());  // foreign dish

    // Markers attach to their order; the condiment, the foreign and the missing dish do not.
    EXPECT_EQ(lineIds(orderOf("1").lines), (QStringList{"10", "12", "13", "14"}));
    EXPECT_DOUBLE_EQ(orderOf("1").notServedQuantity, 3.5);
    EXPECT_EQ(lineIds(orderOf("2").lines), (QStringList{"15"}));
    EXPECT_DOUBLE_EQ(orderOf("2").notServedQuantity, 1.0);
    EXPECT_TRUE(orderOf("3").lines.empty());
    EXPECT_DOUBLE_EQ(orderOf("3").notServedQuantity, 0.0);
    EXPECT_DOUBLE_EQ(orderOf("4").notServedQuantity, 2.0);  // the marker adds nothing
}

TEST_F(Rebuild, DishOrderAndLineListShareOneRecordPerLine)
{
    board::RebuildFromReadData(b.state);
    const OrderDetailInfo* held = inAll(b, "13");
    ASSERT_NE(held, nullptr);
    // Compares addresses, not contents: a dish and an order must hold the very record of the main
    // list, or a change made through one of them would not be seen through the others.
    EXPECT_EQ(&dishOf("6").lines[0], held);
    EXPECT_EQ(&orderOf("1").lines[2], held);

    // Sorting m_d_Order_detail moves its handles, never the records the others see.
    OrderDetailList reversed;
    // Passes on the handles, so the reversed list still shares its records with the dishes and
    // orders. Copying records here would break the address checks that follow. Testing before the
    // decrement lets the unsigned index stop at 0.
    for (size_t i = b.state.m_d_Order_detail.size(); i-- > 0;) reversed.pushHandle(b.state.m_d_Order_detail.handle(i));
    b.state.m_d_Order_detail.swap(reversed);
    const QString before = dishOf("6").lines[0].order_detail_id;
    board::SortOrderDetailById(b.state.m_d_Order_detail);
    EXPECT_EQ(before, QStringLiteral("13"));
    EXPECT_EQ(dishOf("6").lines[0].order_detail_id, QStringLiteral("13"));
    EXPECT_EQ(&dishOf("6").lines[0], inAll(b, "13"));
    EXPECT_EQ(b.state.m_d_Order_detail.front().order_detail_id, QStringLiteral("10"));

    // A copy of the list is a list of its own.
    OrderDetailList copy = b.state.m_d_Order_detail;
    // Copying a list copies its records too, unlike passing handles: the change to the copy must
    // not reach the board.
    copy.front().ready_qty = QStringLiteral("2");
    EXPECT_EQ(inAll(b, "10")->ready_qty, QStringLiteral("0"));
}

TEST_F(Rebuild, ALineReadTwiceInOneOrderIsReplacedByItsLaterRecord)
{
    OrderDetailInfo again = line("10", "1", "5", "2", "1.5");
    b.state.m_d_Order_detail.push_back(again);
    board::RebuildFromReadData(b.state);
    EXPECT_EQ(lineIds(orderOf("1").lines), (QStringList{"10", "12", "13", "14"}));
    EXPECT_EQ(&orderOf("1").lines[0], &b.state.m_d_Order_detail.back());
    EXPECT_EQ(lineIds(dishOf("5").lines), (QStringList{"10", "15", "10"}));
    EXPECT_EQ(&dishOf("5").lines[0], &b.state.m_d_Order_detail.front());  // the first record is kept there
}

TEST_F(Rebuild, DishAndOrderButtons)
{
    board::RebuildFromReadData(b.state);
    EXPECT_EQ(idsOf(b.state.m_d_DishButton), (std::vector<int>{5, 6}));
    EXPECT_DOUBLE_EQ(b.state.m_d_DishButton[0].quantity, 3.0);
    EXPECT_EQ(b.state.m_d_DishButton[0].late, 1);
    EXPECT_DOUBLE_EQ(b.state.m_d_DishButton[1].quantity, 3.5);
    EXPECT_EQ(lineWithTag(b.state.m_d_DishButton[1], 2)->text, QStringLiteral("x3.50"));
    EXPECT_EQ(b.state.m_d_DishButton[1].late, 0);
    // Order 3 holds only a foreign dish: no order button.
    EXPECT_EQ(idsOf(b.state.m_d_OrderHeadButton), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(lineWithTag(b.state.m_d_OrderHeadButton[0], 2)->text, QStringLiteral("x3.50"));
}

TEST_F(Rebuild, LineViews)
{
    board::RebuildFromReadData(b.state);
    EXPECT_EQ(idsOf(b.state.m_d_TimeOutButton), (std::vector<int>{15}));
    EXPECT_EQ(idsOf(b.state.m_d_AddDishButton), (std::vector<int>{13, 14, 20}));
    EXPECT_EQ(idsOf(b.state.m_d_TakeOutButton), (std::vector<int>{18}));
    // The pipeline left the condiment lines for the builders and tickets.
    ASSERT_EQ(b.state.m_d_CondimentDetail.size(), 1u);
    EXPECT_EQ(b.state.m_d_CondimentDetail[0].order_detail_id, QStringLiteral("11"));
}

TEST_F(Rebuild, SelectionCarriesOverAndPreviousListsMoveToTheBackups)
{
    ButtonInfo shown;
    shown.id = 6;
    shown.selected = 1;
    // The dish selection is taken from the list on show, not from m_d_DishButton, which holds only
    // an unselected record 99 here. The order selection comes from the old m_d_OrderHeadButton
    // itself.
    b.state.m_d_ShowDishButton = {shown};
    ButtonInfo oldDish = record(99, 1);
    b.state.m_d_DishButton = {oldDish};
    ButtonInfo oldOrder = record(2, 1);
    oldOrder.selected = 1;
    b.state.m_d_OrderHeadButton = {oldOrder};
    b.state.m_bAllTableSelected = 1;
    b.state.m_bAllTableDishSelected = 1;

    board::RebuildFromReadData(b.state);
    EXPECT_EQ(idsOf(b.state.m_d_DishButtonBak), (std::vector<int>{99}));
    EXPECT_EQ(b.state.m_d_DishButton[0].selected, 0);
    EXPECT_EQ(b.state.m_d_DishButton[1].selected, 1);
    EXPECT_EQ(idsOf(b.state.m_d_OrderHeadButtonBak), (std::vector<int>{2}));
    EXPECT_EQ(b.state.m_d_OrderHeadButton[1].selected, 1);
    EXPECT_EQ(b.state.m_d_OrderHeadButton[0].selected, 0);
    // The two flags for a whole-table selection do not survive a rebuild, unlike the selection of
    // single dishes and orders.
    EXPECT_EQ(b.state.m_bAllTableSelected, 0);
    EXPECT_EQ(b.state.m_bAllTableDishSelected, 0);
}

TEST_F(Rebuild, AllClassesWhenTheCheckedListHoldsZero)
{
    // A 0 among the checked classes stands for all of them, so dish 8 of class 9 and with it order
    // 3 appear. Dish 77 stays out because it is not in the catalogue at all.
    b.state.m_SetingIniInfo.ClassListChecked = {0};
    board::RebuildFromReadData(b.state);
    EXPECT_EQ(idsOf(b.state.m_d_DishButton), (std::vector<int>{5, 6, 8}));
    EXPECT_EQ(idsOf(b.state.m_d_OrderHeadButton), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(Rebuild, RepeatedLineReplacesTheOrdersCopyWithoutCountingTwice)
{
    // This overload takes the lines as an argument. The list is a copy with records of its own, so
    // adding to it leaves the board's list alone until the rebuild.
    OrderDetailList lines = b.state.m_d_Order_detail;
    OrderDetailInfo again = lines[0];  // line 10 once more, now with 1 served
    again.ready_qty = QStringLiteral("1");
    lines.push_back(again);
    board::RebuildFromReadData(b.state, lines);
    EXPECT_EQ(lineIds(orderOf("1").lines), (QStringList{"10", "12", "13", "14"}));
    EXPECT_EQ(orderOf("1").lines[0].ready_qty, QStringLiteral("1"));
    // The total still rests on the first record: 2 + 1.5 = 3.5. Adding the repeat's remaining 1
    // would give 4.5, and counting the repeat instead would give 2.5.
    EXPECT_DOUBLE_EQ(orderOf("1").notServedQuantity, 3.5);
}

TEST(AddDishView, OnlyLinesAfterTheFirstMarker)
{
    Board b;
    for (const char* id : {"1", "2", "3", "4"})
        b.addDish(dish(QString::fromUtf8(id), "n", "m"));
    b.addOrder(order("1", "A1"));
    b.addOrder(order("2", "B2"));
    // Order 1: [A, -3, B, C]; order 2: [D] without a marker.
    b.state.m_d_Order_detail = {line("10", "1", "1"), line("11", "1", "-3"), line("12", "1", "2"),
                                line("13", "1", "3"), line("14", "2", "4")};
    board::RebuildFromReadData(b.state);
    EXPECT_EQ(idsOf(b.state.m_d_AddDishButton), (std::vector<int>{12, 13}));

    // An order whose unserved total is gone shows nothing, even after a marker.
    b.state.m_OrderHeadMap.at(QStringLiteral("1")).notServedQuantity = 0;
    board::CreateAddDishImage(b.state);
    EXPECT_TRUE(b.state.m_d_AddDishButton.empty());
}

// A count of 0 adds no brackets. The text a%1 checks that a placeholder inside the caption itself
// is not filled with the count.
TEST(ViewCaption, TextAloneOrWithTheCount)
{
    const struct {
        const char* text;
        int count;
        const char* caption;
    } cases[] = {{"全部", 12, "全部 (12)"}, {"全部", 0, "全部"}, {"超时", 3, "超时 (3)"}, {"a%1", 2, "a%1 (2)"}};
    for (const auto& c : cases)
        EXPECT_EQ(board::ElementNumCaption(QString::fromUtf8(c.text), c.count), QString::fromUtf8(c.caption));
}

// The target starts with three records and must end with exactly the two moved ones, while the
// source is emptied. Selection, picture, font height, page and text lines travel along; quantity,
// late and remaining return to their defaults, so code that needs them must read them before the
// move.
TEST(CopyList, MovesRecordsWithoutQuantityLateOrRemaining)
{
    ButtonInfo r = record(4, 2.5);
    r.selected = 1;
    r.late = 1;
    r.remaining = true;
    r.picture = QStringLiteral("res\\DishImage_warn.png");
    r.fontHeight = 20;
    r.page = 3;
    r.note = QStringLiteral("n");
    ButtonList from = {r, record(5, 1)};
    ButtonList to = {record(9, 9), record(8, 8), record(7, 7)};
    board::CopyButtonList(from, to);
    EXPECT_TRUE(from.empty());
    ASSERT_EQ(idsOf(to), (std::vector<int>{4, 5}));
    EXPECT_EQ(to[0].selected, 1);
    EXPECT_EQ(to[0].picture, r.picture);
    EXPECT_EQ(to[0].fontHeight, 20);
    EXPECT_EQ(to[0].page, 3);
    EXPECT_EQ(to[0].lines.size(), 2u);
    EXPECT_EQ(to[0].quantity, 0.0);
    EXPECT_EQ(to[0].late, 0);
    EXPECT_FALSE(to[0].remaining);
}

TEST_F(Rebuild, TableDishColumnChosenDishFirst)
{
    board::RebuildFromReadData(b.state);
    board::CreateTableDishImage(b.state, QStringLiteral("6"), QStringLiteral("1"));
    // Line 13 (dish 6) chosen first; line 10 next; line 14 is served and the marker no dish.
    EXPECT_EQ(idsOf(b.state.m_d_TableDishButton), (std::vector<int>{13, 10}));
    EXPECT_EQ(b.state.m_d_TableDishButton[0].selected, 1);
    EXPECT_EQ(b.state.m_d_TableDishButton[1].selected, 0);

    // An empty order id leaves the column as it was, while an id that matches no order empties it.
    // Callers depend on that difference.
    board::CreateTableDishImage(b.state, QStringLiteral("6"), QString());  // no order: unchanged
    EXPECT_EQ(b.state.m_d_TableDishButton.size(), 2u);
    board::CreateTableDishImage(b.state, QStringLiteral("6"), QStringLiteral("999"));
    EXPECT_TRUE(b.state.m_d_TableDishButton.empty());
}

// ---- after a serving -----------------------------------------------------------------

TEST(QuantityRewrite, ReplacesTheTagTwoTextAndRightAligns)
{
    Board b;
    // Widths scale with the client width and drop the fraction: 225 * 1366 / 1920 = 160.08 gives
    // 160, and 230 * 1366 / 1920 = 163.6 gives 163.
    b.state.m_nClientWidth = 1366;
    ButtonInfo r = record(5, 1.5, QStringLiteral("x3"));
    board::RewriteQuantityLine(b.state, r, board::OrderHeadButtonWidth(b.state), MeasureFont::Desk);
    EXPECT_EQ(board::OrderHeadButtonWidth(b.state), 160);
    EXPECT_EQ(board::DishButtonWidth(b.state), 163);
    const ButtonTextLine* q = lineWithTag(r, 2);
    EXPECT_EQ(q->text, QStringLiteral("x1.50"));
    // x1.50 has 5 characters of 10 pixels, and the test measurer adds 2 for the Desk font, so the
    // text is 52 wide and starts at 160 - 52 - 5 = 103. Only the text and the left edge change;
    // the other edges, colour and size stay.
    EXPECT_EQ(q->left, 160 - 52 - 5);
    EXPECT_EQ(q->top, 10);
    EXPECT_EQ(q->right, 230);
    EXPECT_EQ(q->bottom, 45);
    EXPECT_EQ(q->colour, board::kWhite);
    EXPECT_EQ(q->fontSize, 20);
    EXPECT_EQ(r.lines[0].text, QStringLiteral("name"));

    // A button without a tag 2 line does not show its quantity, and the rewriting must not add
    // such a line.
    ButtonInfo noQuantity;
    noQuantity.quantity = 2;
    noQuantity.lines = {r.lines[0]};
    board::RewriteQuantityLine(b.state, noQuantity, 160, MeasureFont::Dish);
    ASSERT_EQ(noQuantity.lines.size(), 1u);
    EXPECT_EQ(noQuantity.lines[0].text, QStringLiteral("name"));
}

TEST(DishAfterServing, ErasesAFinishedRecordOrRewritesTheRest)
{
    Board b;
    // The view type and its slot are both 1, so the remembered selection that the erasing sets
    // back to 0 is entry 1 of m_nLastDishIndex.
    b.state.m_nShowType = 1;
    b.state.currentViewSlot() = 1;
    ButtonList list = {record(1, 3), record(2, 3), record(3, 2)};
    list[2].remaining = true;
    list[2].quantity = 1.5;
    bool flag = true;
    // Record 2 is not marked as remaining, so it counts as finished: it is erased and the flag is
    // cleared. This moves record 3 to index 1 for the next call.
    board::RefreshDishAfterServing(b.state, 1, list, flag);
    EXPECT_EQ(idsOf(list), (std::vector<int>{1, 3}));
    EXPECT_FALSE(flag);
    EXPECT_EQ(b.state.m_nLastDishIndex[1], 0);

    flag = true;
    // Record 3 is marked as remaining, so it stays, the flag keeps its value and the text is
    // written anew from the quantity 1.5. At full width the left edge is 230 - 50 - 5, as the Dish
    // font adds nothing to the measured width.
    board::RefreshDishAfterServing(b.state, 1, list, flag);
    EXPECT_EQ(idsOf(list), (std::vector<int>{1, 3}));
    EXPECT_TRUE(flag);
    EXPECT_EQ(lineWithTag(list[1], 2)->text, QStringLiteral("x1.50"));
    EXPECT_EQ(lineWithTag(list[1], 2)->left, 230 - 50 - 5);

    // Indexes below 0, equal to the size and far beyond it are ignored; after the erasing above, 2
    // is the first one out of range.
    for (int outside : {-1, 2, 50})
        board::RefreshDishAfterServing(b.state, outside, list, flag);
    EXPECT_EQ(list.size(), 2u);
}

// One serving of a button: the quantity before, the amount served, whether the button stays and,
// if so, the text it then shows.
struct ReduceCase {
    double quantity;
    float served;
    bool stays;
    const char* text;
};

TEST(ReduceQuantity, FullAmountErasesPartialLeavesTheRest)
{
    // The two amounts just below 1 bracket the tolerance: 0.000005 left counts as finished,
    // 0.00002 left keeps the button although it then reads x0.00. Serving 5 of 2 also just erases
    // it, so no negative quantity remains.
    const ReduceCase cases[] = {
        {3, 3.0f, false, ""},      {3, 1.0f, true, "x2"},       {2, 0.5f, true, "x1.50"},
        {1, 0.999995f, false, ""}, {1, 0.99998f, true, "x0.00"}, {2, 5.0f, false, ""},
    };
    for (const auto& c : cases) {
        Board b;
        // Two records carry id 7, so that the test can tell whether the search stops at the first
        // match.
        ButtonList list = {record(1, 9), record(7, c.quantity), record(7, 4)};
        bool flag = false;
        EXPECT_TRUE(board::ReduceButtonQuantity(b.state, list, QStringLiteral("7"), c.served, flag));
        if (c.stays) {
            ASSERT_EQ(list.size(), 3u) << c.quantity << "-" << c.served;
            EXPECT_TRUE(list[1].remaining);
            EXPECT_NEAR(list[1].quantity, c.quantity - c.served, 1e-6);
            EXPECT_EQ(lineWithTag(list[1], 2)->text, QString::fromUtf8(c.text));
        } else {
            EXPECT_EQ(idsOf(list), (std::vector<int>{1, 7})) << c.quantity << "-" << c.served;
            EXPECT_DOUBLE_EQ(list[1].quantity, 4.0);  // only the first record of the id changes
        }
        EXPECT_DOUBLE_EQ(list[0].quantity, 9.0);
    }
}

// A page holds 30 buttons, so slot 5 on page 2 is list index 30 + 5 = 35. Erasing that record
// raises the flag; erasing index 5, the same slot on page 1, does not, because another record is
// selected.
TEST(ReduceQuantity, FlagWhenTheSelectedRecordGoes)
{
    struct Case {
        int slot, page;
        int erasedIndex;
        bool flag;
    } cases[] = {{1, 1, 1, true}, {0, 1, 1, false}, {5, 2, 35, true}, {5, 2, 5, false}};
    for (const auto& c : cases) {
        Board b;
        b.state.m_nShowType = 0;
        b.state.m_nLastDishIndex[0] = c.slot;
        b.state.m_nCurrentDishPageIndex = c.page;
        b.state.m_nLastDishPage[0] = c.page;  // the slot was selected on that page
        b.state.m_nSelectedDishId[0] = 100 + (c.page - 1) * 30 + c.slot;  // the record selected there
        ButtonList list;
        for (int i = 0; i < 40; ++i)
            list.push_back(record(100 + i, 1));
        bool flag = false;
        board::ReduceButtonQuantity(b.state, list, QString::number(100 + c.erasedIndex), 1.0f, flag);
        EXPECT_EQ(list.size(), 39u);
        EXPECT_EQ(flag, c.flag) << c.slot << "/" << c.page << "/" << c.erasedIndex;
    }
}

TEST(ReduceQuantity, UnknownIdLeavesTheList)
{
    Board b;
    ButtonList list = {record(1, 2)};
    bool flag = false;
    EXPECT_FALSE(board::ReduceButtonQuantity(b.state, list, QStringLiteral("2"), 1.0f, flag));
    // An id that is not a number matches no button, just like an unknown one: the call returns
    // false and touches neither the list nor the flag.
    EXPECT_FALSE(board::ReduceButtonQuantity(b.state, list, QStringLiteral("abc"), 1.0f, flag));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_DOUBLE_EQ(list[0].quantity, 2.0);
    EXPECT_FALSE(flag);
}

// 1.9999995 of 2 is short by about 0.0000005 and completes the line, while 1.999998 is short by
// 0.000002 and does not. The check is for closeness on both sides: 2.1 of 2 does not complete
// either, so callers have to handle too large an amount themselves.
TEST(Completion, WithinOneMillionthInFloat)
{
    const struct {
        float served, unserved;
        bool completes;
    } cases[] = {{2.0f, 2.0f, true},       {1.9999995f, 2.0f, true}, {1.999998f, 2.0f, false},
                 {0.0f, 0.0f, true},       {1.0f, 2.0f, false},      {2.1f, 2.0f, false}};
    for (const auto& c : cases)
        EXPECT_EQ(board::ServingCompletes(c.served, c.unserved), c.completes) << c.served << " of " << c.unserved;
}

// Adds the rebuild to the setup, because deleting a line also updates the dish and order lists and
// totals, which exist only after the lines were attached.
class DeleteServedLine : public Rebuild {
protected:
    void SetUp() override
    {
        Rebuild::SetUp();
        board::RebuildFromReadData(b.state);
    }
};

TEST(DeleteServedLineCases, RestRemovesTheLineEverywhere)
{
    for (float served : {0.0f, 2.0f, 5.0f}) {
        Board b;
        loadStation(b);
        board::RebuildFromReadData(b.state);
        board::DeleteOneFromOrder_Detail(b.state, QStringLiteral("10"), served);
        EXPECT_EQ(lineIds(dishOf(b, "5").lines), (QStringList{"15"})) << served;
        EXPECT_EQ(dishOf(b, "5").notServedQuantity, QStringLiteral("1")) << served;
        EXPECT_EQ(lineIds(orderOf(b, "1").lines), (QStringList{"12", "13", "14"})) << served;
        EXPECT_DOUBLE_EQ(orderOf(b, "1").notServedQuantity, 1.5) << served;
        EXPECT_EQ(inAll(b, "10"), nullptr) << served;
    }
}

TEST(DeleteServedLineCases, PartOfTheLineLeavesTheRest)
{
    for (float served : {0.5f, -0.5f}) {  // the sign of the amount does not matter
        // Deleting changes the board, so each amount starts from a freshly loaded and rebuilt one.
        Board b;
        loadStation(b);
        board::RebuildFromReadData(b.state);
        board::DeleteOneFromOrder_Detail(b.state, QStringLiteral("10"), served);
        // Half a portion lowers dish 5 from 3 to 2.5 and order 1 from 3.5 to 3, and sets ready_qty
        // to 0.5. The dish, the order and the main list all show the new value, which must be
        // added only once to the record they share.
        EXPECT_EQ(dishOf(b, "5").notServedQuantity, QStringLiteral("2.5"));
        EXPECT_EQ(dishOf(b, "5").lines[0].ready_qty, QStringLiteral("0.5"));
        EXPECT_DOUBLE_EQ(orderOf(b, "1").notServedQuantity, 3.0);
        EXPECT_EQ(orderOf(b, "1").lines[0].ready_qty, QStringLiteral("0.5"));
        ASSERT_NE(inAll(b, "10"), nullptr);
        EXPECT_EQ(inAll(b, "10")->ready_qty, QStringLiteral("0.5"));

        // Serving the remaining 1.5 finishes it.
        board::DeleteOneFromOrder_Detail(b.state, QStringLiteral("10"), 1.5f);
        EXPECT_EQ(inAll(b, "10"), nullptr);
        EXPECT_EQ(dishOf(b, "5").notServedQuantity, QStringLiteral("1"));
        EXPECT_DOUBLE_EQ(orderOf(b, "1").notServedQuantity, 1.5);
    }
}

TEST_F(DeleteServedLine, UnknownLineChangesNothing)
{
    const size_t before = b.state.m_d_Order_detail.size();
    board::DeleteOneFromOrder_Detail(b.state, QStringLiteral("999"), 0.0f);
    // An empty id must match no line either, even with a nonzero amount.
    board::DeleteOneFromOrder_Detail(b.state, QString(), 1.0f);
    EXPECT_EQ(b.state.m_d_Order_detail.size(), before);
    EXPECT_EQ(dishOf("5").notServedQuantity, QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(orderOf("1").notServedQuantity, 3.5);
}

// Removal from the main list must not depend on finding the line under a dish or an order first.
TEST_F(DeleteServedLine, LineNotCountedInADishStillLeavesTheList)
{
    // Line 16 belongs to a foreign dish: it is in neither a dish's nor an order's list.
    board::DeleteOneFromOrder_Detail(b.state, QStringLiteral("16"), 0.0f);
    EXPECT_EQ(inAll(b, "16"), nullptr);
    EXPECT_TRUE(dishOf("8").lines.empty());
    EXPECT_TRUE(orderOf("3").lines.empty());
}

TEST(ShortView, HandsItsListOverOnlyWhenTheSizesMatch)
{
    CStaticShowShort view;
    view.m_d_ButtonInfo = {record(1, 1), record(2, 2)};
    view.m_d_ButtonInfo[1].selected = 1;
    ButtonList same = {record(8, 1), record(9, 1)};
    // Returns 0 when the list was filled, selection included, and 1 when the sizes differ. In that
    // second case the caller's list must stay untouched, as the view then shows a different set of
    // buttons.
    EXPECT_EQ(view.GetButtonInfoFromStaticShow(same), 0);
    EXPECT_EQ(idsOf(same), (std::vector<int>{1, 2}));
    EXPECT_EQ(same[1].selected, 1);
    ButtonList other = {record(8, 1)};
    EXPECT_EQ(view.GetButtonInfoFromStaticShow(other), 1);
    EXPECT_EQ(idsOf(other), (std::vector<int>{8}));
}

}  // namespace

// ---- trace log -----------------------------------------------------------------------

namespace {

// Keeps the logged messages in memory instead of writing them out, so a test can search them
// afterwards.
class CaptureAppender : public log4cplus::Appender {
public:
    std::vector<log4cplus::tstring> messages;
    void close() override {}

protected:
    void append(const log4cplus::spi::InternalLoggingEvent& event) override
    {
        messages.push_back(event.getMessage());
    }
};

TEST_F(Rebuild, LogsStageTicksAndListSizes)
{
    log4cplus::Logger& logger = qv::log::logger();
    const log4cplus::LogLevel previous = logger.getLogLevel();
    // The messages wanted are at INFO level; a stricter level left on the shared logger would drop
    // them before they reach the appender.
    logger.setLogLevel(log4cplus::INFO_LOG_LEVEL);
    auto* capture = new CaptureAppender;
    // The shared pointer owns the appender from here on. It lives until the end of the test, so
    // capture stays valid after the appender is removed from the logger.
    log4cplus::SharedAppenderPtr appender(capture);
    logger.addAppender(appender);
    board::RebuildFromReadData(b.state);
    logger.removeAppender(appender);
    // The logger is shared by the whole program, so the old level is put back and the appender
    // removed before the checks; otherwise later tests would go on logging into this one.
    logger.setLogLevel(previous);

    // Looks for a part of a message, because the tick lines end in a time that differs from run to
    // run.
    auto logged = [&](const char* text) {
        const log4cplus::tstring wanted = qv::log::toT(QString::fromUtf8(text));
        for (const auto& m : capture->messages)
            if (m.find(wanted) != log4cplus::tstring::npos)
                return true;
        return false;
    };
    for (const char* text : {"DishesListAddAllItem  tick1 = ", "DishesListAddAllItem  tick5 = ",
                             "DishesListAddAllItem  tick10 = ", " m_d_MenuItem.size = 4", " m_d_DishButton.size = 2",
                             " m_d_OrderHeadButton.size = 3", " m_d_TimeOutButton.size = 1",
                             " m_d_AddDishButton.size = 3", " m_d_TakeOutButton.size = 1"})
        EXPECT_TRUE(logged(text)) << text;
}

}  // namespace
