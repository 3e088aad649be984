// A Complete while the database server is down: the operator sees the network error, the
// board goes on, and once the server is back the line reads as open and unserved again.
#include "tests/serving/ServingFixture.h"

#include "db/DBSelect.h"
#include "db/DbErrorNotifier.h"

namespace {

TEST_F(ServingFixture, CompleteWithTheServerStoppedShowsTheErrorAndLosesNothing)
{
    TestPosDb& db = TestPosDb::instance();
    db.useOwnServer();
    db.reset();
    addDish(101, QStringLiteral("宫保鸡丁"));
    addOrder(1, QStringLiteral("A01"));
    addLine(10, 1, 101, 3, 1);
    addLine(11, 1, 101, 1, 0);
    load();
    ASSERT_EQ(state.m_d_TableButton.size(), 2u);

    std::vector<QString> errors;
    qv::db::setErrorNotifier([&](const QString& text) { errors.push_back(text); });
    db.stopOwnServer();
    actions.OnBnClickedButtonComplete();
    view.batchAnswers = {{1, 0.5f}};
    actions.ServingDish(true);
    db.startOwnServer();
    qv::db::setErrorNotifier({});

    ASSERT_GE(errors.size(), 2u) << "each action that could not connect shows the error";
    EXPECT_TRUE(messages.empty());
    // A serving that was not written is not shown as done and gets no slip: the board keeps
    // both lines as they were read.
    ASSERT_NE(boardLine(10), nullptr);
    EXPECT_FLOAT_EQ(board::GetNotServedQuantityToFloat(*boardLine(10)), 2.0f);
    EXPECT_NE(boardLine(11), nullptr);
    EXPECT_EQ(state.m_d_TableButton.size(), 2u);
    ASSERT_EQ(state.m_d_DishButton.size(), 1u);
    EXPECT_DOUBLE_EQ(state.m_d_DishButton[0].quantity, 3.0);
    EXPECT_TRUE(state.m_printQueue.snapshot().empty());

    // Nothing reached the rows, and the next read of the open lines has them again.
    EXPECT_EQ(readyQty(10), QStringLiteral("1.000000"));
    EXPECT_FALSE(hasEndTime(10));
    EXPECT_EQ(readyQty(11), QStringLiteral("0.000000"));
    CDBSelect reader;
    OrderDetailList open;
    ASSERT_TRUE(reader.SelectOpenOrderLines(QStringLiteral("2000-01-01 00:00:00"), 0, open));
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0].order_detail_id, QStringLiteral("10"));
    EXPECT_FLOAT_EQ(board::GetNotServedQuantityToFloat(open[0]), 2.0f);

    // And a serving after the server is back is written.
    lines.clear();
    state.m_d_Order_detail.clear();
    addLine(12, 1, 101, 1, 0);
    load();
    actions.OnBnClickedButtonComplete();
    EXPECT_TRUE(hasEndTime(10) || hasEndTime(11) || hasEndTime(12));
}

}  // namespace
