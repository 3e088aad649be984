// Another station served a line after this board read it: the board's write is refused,
// the row keeps what the other station wrote, no ticket goes out for it, the operator is
// told once per action and the board is rebuilt from the database.
#include "tests/serving/ServingFixture.h"

#include "app/LanguageTable.h"

namespace {

TEST_F(ServingFixture, CompleteSkipsTheLineAnotherStationServedAndSaysSo)
{
    addDish(101, QStringLiteral("宫保鸡丁"));
    for (int t = 1; t <= 3; ++t) {
        addOrder(t, QStringLiteral("A0%1").arg(t));
        addLine(10 + t, t, 101, 2, 0);
    }
    load();
    ASSERT_EQ(state.m_d_TableButton.size(), 3u);
    // The other pass serves one unit of line 12 and finishes line 13 meanwhile.
    ASSERT_TRUE(TestPosDb::instance().exec("UPDATE order_detail SET ready_qty = 1 WHERE order_detail_id = 12"));
    ASSERT_TRUE(TestPosDb::instance().exec(
        "UPDATE order_detail SET ready_qty = 2, end_time = '2024-05-15 10:00:00' WHERE order_detail_id = 13"));
    selectStrip({0, 1, 2});
    state.m_nLastTableIndex = 0;
    actions.OnBnClickedButtonComplete();

    EXPECT_EQ(readyQty(11), QStringLiteral("2.000000"));
    EXPECT_TRUE(hasEndTime(11));
    EXPECT_EQ(readyQty(12), QStringLiteral("1.000000")) << "the other station's serving stays";
    EXPECT_FALSE(hasEndTime(12));
    EXPECT_EQ(readyQty(13), QStringLiteral("2.000000"));
    EXPECT_EQ(cell(QStringLiteral("order_detail"), 13, QStringLiteral("end_time")),
              QStringLiteral("2024-05-15 10:00:00"));

    const auto tickets = state.m_printQueue.snapshot();
    ASSERT_EQ(tickets.size(), 1u) << "a ticket only for the line this board served";
    ASSERT_EQ(messages.size(), 1u) << "one message for the action, not one per line";
    EXPECT_EQ(messages[0], GetText(228));
    EXPECT_FALSE(messages[0].isEmpty());
    EXPECT_EQ(view.fullRebuildCalls, 1);
}

TEST_F(ServingFixture, BatchOnALineChangedMeanwhileWritesNothing)
{
    addDish(101, QStringLiteral("宫保鸡丁"));
    addOrder(1, QStringLiteral("A01"));
    addLine(10, 1, 101, 3, 1);
    load();
    ASSERT_TRUE(TestPosDb::instance().exec("UPDATE order_detail SET ready_qty = 2 WHERE order_detail_id = 10"));
    view.batchAnswers = {{1, 1.0f}};
    actions.ServingDish(true);
    EXPECT_EQ(readyQty(10), QStringLiteral("2.000000")) << "not 2 again on top of a lost serving";
    EXPECT_FALSE(hasEndTime(10));
    EXPECT_TRUE(state.m_printQueue.snapshot().empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], GetText(228));
    EXPECT_EQ(view.fullRebuildCalls, 1);

}

// The board keeps a partly served amount as its own text until the next rebuild; the
// second batch on it must still find the row unchanged.
TEST_F(ServingFixture, SecondBatchBeforeARefreshIsNotRefused)
{
    addDish(101, QStringLiteral("宫保鸡丁"));
    addOrder(1, QStringLiteral("A01"));
    addLine(20, 1, 101, 1, 0);
    load();
    for (int i = 0; i < 2; ++i) {
        view.batchAnswers = {{1, 0.333f}};
        actions.ServingDish(true);
    }
    EXPECT_EQ(readyQty(20), QStringLiteral("0.666000"));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(view.fullRebuildCalls, 0);
}

}  // namespace
