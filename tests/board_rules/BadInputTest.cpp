// Damaged and extreme data from the POS database: the rules and the rebuild keep going
// and give sound results.
#include "BoardFixture.h"
#include "board/rules/BoardLists.h"
#include "board/rules/ButtonBuilders.h"
#include "board/rules/OrderRules.h"

#include <gtest/gtest.h>

namespace {

using namespace boardtest;

// Feeds damaged or extreme order lines, ids, names and settings through the full rebuild and
// checks the totals and button lists that come out. The fixture gives each test a board with one
// dish, 5, and one order, 1; a test then fills m_d_Order_detail or bends the state, calls
// RebuildFromReadData and reads the results from the same state. Two tests also run one builder on
// top of the rebuilt state, and one calls the time-out rule without a rebuild.
class BadInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The notice count lives outside the board, so a new Board does not clear it; without this
        // reset the test that expects exactly one notice would depend on which tests ran before.
        board::resetNoAttributeNotice();
        b.addDish(dish("5", "Rice", "R"));
        b.addOrder(order("1", "A1"));
    }
    void TearDown() override { board::resetNoAttributeNotice(); }
    Board b;
};

TEST_F(BadInput, NonNumericQuantitiesCountAsZero)
{
    b.state.m_d_Order_detail = {line("10", "1", "5", "abc"), line("11", "1", "5", "2", "x"),
                                line("12", "1", "5", "", "")};
    board::RebuildFromReadData(b.state);
    const MenuItemInfo& rice = b.state.m_d_MenuItem.at(QStringLiteral("5"));
    EXPECT_EQ(rice.notServedQuantity, QStringLiteral("2"));
    ASSERT_EQ(b.state.m_d_DishButton.size(), 1u);
    EXPECT_DOUBLE_EQ(b.state.m_d_DishButton[0].quantity, 2.0);
    EXPECT_DOUBLE_EQ(b.state.m_OrderHeadMap.at(QStringLiteral("1")).notServedQuantity, 2.0);
}

// A time that cannot be parsed counts as late rather than as fresh, so the line shows up in the
// time-out list instead of going unnoticed.
TEST_F(BadInput, UnreadableOrderTimeMakesTheDishAndLineLate)
{
    OrderDetailInfo l = line("10", "1", "5", "1");
    l.order_time = QStringLiteral("not a time");
    b.state.m_d_Order_detail = {l};
    board::RebuildFromReadData(b.state);
    ASSERT_EQ(b.state.m_d_DishButton.size(), 1u);
    EXPECT_EQ(b.state.m_d_DishButton[0].late, 1);
    ASSERT_EQ(b.state.m_d_TimeOutButton.size(), 1u);
    EXPECT_EQ(b.state.m_d_TimeOutButton[0].id, 10);
}

TEST_F(BadInput, HugeTimeOutDoesNotOverflow)
{
    // The limit is larger than a 32-bit integer holds. The order is about 54 years old on the
    // fixed clock, still far below the limit, so a limit that wrapped to a negative or small value
    // would show here as a late line.
    b.state.m_SetingIniInfo.TimeOut = QStringLiteral("99999999999");
    OrderDetailInfo l = line("10", "1", "5");
    l.order_time = QStringLiteral("1970-01-01 00:00:01");
    EXPECT_FALSE(board::IsOrderDetailTimeOut(b.state, l));
}

// The line is an hour old, is takeout and follows a marker, so it would qualify for the late,
// takeout and added-dish lists. Only its dish id 404, absent from the catalogue, keeps it out of
// them.
TEST_F(BadInput, LineOfAnUnknownDishMakesNoButtonAnywhere)
{
    OrderDetailInfo l = line("10", "1", "404", "1");
    l.order_time = orderTimeAgo(3600);
    l.eat_type = QStringLiteral("1");
    OrderDetailInfo marker = line("9", "1", "-3");
    b.state.m_d_Order_detail = {marker, l};
    board::RebuildFromReadData(b.state);
    EXPECT_TRUE(b.state.m_d_DishButton.empty());
    EXPECT_TRUE(b.state.m_d_TimeOutButton.empty());
    EXPECT_TRUE(b.state.m_d_AddDishButton.empty());
    EXPECT_TRUE(b.state.m_d_TakeOutButton.empty());
    EXPECT_TRUE(b.state.m_d_OrderHeadButton.empty());
    // The marker still sits in its order.
    EXPECT_EQ(b.state.m_OrderHeadMap.at(QStringLiteral("1")).lines.size(), 1u);
}

TEST_F(BadInput, CondimentOwnersThatPointAtThemselvesOrNowhere)
{
    OrderDetailInfo self = line("10", "1", "5", "1");
    self.condiment_belong_item = QStringLiteral("10");
    OrderDetailInfo orphan = line("11", "1", "5", "1");
    orphan.condiment_belong_item = QStringLiteral("999");
    OrderDetailInfo dishLine = line("12", "1", "5", "2");
    b.state.m_d_Order_detail = {self, orphan, dishLine};
    board::RebuildFromReadData(b.state);
    // Both count as condiments of some line: neither adds to the dish nor to the order.
    EXPECT_EQ(b.state.m_d_MenuItem.at(QStringLiteral("5")).notServedQuantity, QStringLiteral("2"));
    EXPECT_EQ(b.state.m_OrderHeadMap.at(QStringLiteral("1")).lines.size(), 1u);
    EXPECT_EQ(b.state.m_d_CondimentDetail.size(), 2u);
    // The self-owned line's text lists itself once; the orphan is listed under no line.
    EXPECT_EQ(board::CondimentText(b.state, self), QStringLiteral("item5"));
    EXPECT_EQ(board::CondimentText(b.state, dishLine), QString());
}

TEST_F(BadInput, ThousandsOfLinesInOneOrder)
{
    const int count = 5000;
    // Even i makes a marker and odd i a dish line, 2500 of each. The first line is a marker, so
    // all 2500 dish lines follow it and belong in the added-dish list; the order keeps all 5000
    // lines, but markers add nothing to its quantity.
    for (int i = 0; i < count; ++i) {
        OrderDetailInfo l = line(QString::number(1000 + i), "1", i % 2 ? "5" : "-3", "1");
        b.state.m_d_Order_detail.push_back(l);
    }
    board::RebuildFromReadData(b.state);
    const OrderHeadInfo& o = b.state.m_OrderHeadMap.at(QStringLiteral("1"));
    EXPECT_EQ(o.lines.size(), static_cast<size_t>(count));
    EXPECT_DOUBLE_EQ(o.notServedQuantity, count / 2);
    EXPECT_EQ(b.state.m_d_AddDishButton.size(), static_cast<size_t>(count / 2));
    ASSERT_EQ(b.state.m_d_DishButton.size(), 1u);
    EXPECT_DOUBLE_EQ(b.state.m_d_DishButton[0].quantity, count / 2);
    board::CreateTableDishImage(b.state, QStringLiteral("5"), QStringLiteral("1"));
    EXPECT_EQ(b.state.m_d_TableDishButton.size(), static_cast<size_t>(count / 2));
}

TEST_F(BadInput, LongNamesAreKeptWhole)
{
    const QString longName(200, QChar(0x83DC));  // 200 times 菜
    b.state.m_d_MenuItem.clear();
    // The second name differs by its trailing 2, so a button that put the second name under tag 0
    // would fail the comparison.
    b.addDish(dish("5", longName, longName + QStringLiteral("2")));
    b.state.m_OrderHeadMap.at(QStringLiteral("1")).table_name = longName;
    b.state.m_d_Order_detail = {line("10", "1", "5", "1")};
    board::RebuildFromReadData(b.state);
    ASSERT_EQ(b.state.m_d_DishButton.size(), 1u);
    EXPECT_EQ(lineWithTag(b.state.m_d_DishButton[0], 0)->text, longName);
    board::CreateOneDetailImage(b.state, b.state.m_d_Order_detail[0]);
    ASSERT_EQ(b.state.m_d_TableButton.size(), 1u);
    EXPECT_EQ(b.state.m_d_TableButton[0].lines[0].text, longName);
    ASSERT_EQ(b.state.m_d_OrderHeadButton.size(), 1u);
    EXPECT_EQ(b.state.m_d_OrderHeadButton[0].lines[0].text, longName);
}

TEST_F(BadInput, EmptyAndDuplicateIds)
{
    // With its dish and order ids empty as well, this line finds nothing to attach to and must
    // pass through without disturbing the others.
    OrderDetailInfo noId = line("", "", "", "1");
    OrderDetailInfo twice = line("10", "1", "5", "1");
    b.state.m_d_Order_detail = {noId, twice, twice};
    board::RebuildFromReadData(b.state);
    // The dish counts both copies; the order keeps one.
    EXPECT_EQ(b.state.m_d_MenuItem.at(QStringLiteral("5")).notServedQuantity, QStringLiteral("2"));
    EXPECT_EQ(b.state.m_OrderHeadMap.at(QStringLiteral("1")).lines.size(), 1u);
    // An amount of 0 means the whole rest of the line. One call removes one of the two records
    // with id 10, so the list goes from 3 to 2.
    board::DeleteOneFromOrder_Detail(b.state, QStringLiteral("10"), 0.0f);
    EXPECT_EQ(b.state.m_d_Order_detail.size(), 2u);  // the first copy
}

TEST_F(BadInput, MissingServicesDoNotCrash)
{
    // Both services are optional to the rules: the rebuild has to check them before use.
    b.state.m_measurer = nullptr;
    b.state.m_messageBox = nullptr;
    b.state.m_bShowItemName1 = b.state.m_bShowItemName2 = b.state.m_bShowQuantity = false;
    b.state.m_d_Order_detail = {line("10", "1", "5", "1")};
    board::RebuildFromReadData(b.state);
    EXPECT_TRUE(b.state.m_d_DishButton.empty());
    // With all three attributes off no dish button is built and the notice is counted once, even
    // though there is no message box to show it.
    EXPECT_EQ(board::noAttributeNoticeCount(), 1);
    ASSERT_EQ(b.state.m_d_OrderHeadButton.size(), 1u);
    // Without a measurer the text counts as 0 wide, so the quantity starts at the button width 225
    // less the margin of 5.
    EXPECT_EQ(lineWithTag(b.state.m_d_OrderHeadButton[0], 2)->left, 225 - 5);
}

}  // namespace
