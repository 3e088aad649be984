// Serving on the real board window while the database server is stopped: the operator sees
// the network error, the station neither crashes nor hangs, nothing reaches the rows, and
// once the server is back the next refresh shows the line again, unserved.
#include "tests/serving_window/ServingWindowFixture.h"

using namespace board;

namespace {

class ServingWindowDbDown : public ServingWindow {
protected:
    // A server of this test process only, taken before the first connection through the DSN.
    void prepareDatabase() override
    {
        TestPosDb& db = TestPosDb::instance();
        db.useOwnServer();
        db.reset();
        posdata::printClasses();
        posdata::dish(7, QStringLiteral("宫保鸡丁"), QString());
        posdata::order(101, QStringLiteral("A1"));
        posdata::order(102, QStringLiteral("A2"));
        posdata::line(1001, 101, 7, 3, 1);
        posdata::line(1002, 102, 7, 1);
    }
    // Whatever reached the operator: the program's message box or the plain system box
    // (the board's own hook or the controls' one).
    QStringList shownErrors() const { return rig.messages + rig.plainMessages + plainPrompts; }

    void stopServer() { TestPosDb::instance().stopOwnServer(); }
    void startServer() { TestPosDb::instance().startOwnServer(); }
    void TearDown() override
    {
        TestPosDb::instance().restartOwnServerIfStopped();
        ServingWindow::TearDown();
    }
};

TEST_F(ServingWindowDbDown, ServingWithTheServerStoppedLosesNothingAndTheLineComesBack)
{
    CQuorvelDlg& dlg = openAndRefresh();
    clickDish(0);
    ASSERT_EQ(ids(dlg.m_d_TableButton), (std::vector<int>{1001, 1002}));
    ASSERT_EQ(selectedIds(dlg.m_d_TableButton), std::vector<int>{1001});
    EXPECT_EQ(dishButtonQuantityText(0), QStringLiteral("x3"));
    const auto before = servingColumns();

    stopServer();
    const int shownBefore = static_cast<int>(shownErrors().size());
    clickId(ids::kCompleteTables);
    // A serving that was not written is not shown as done and gets no slip; the operator is
    // told once.
    EXPECT_EQ(ids(dlg.m_d_TableButton), (std::vector<int>{1001, 1002}));
    EXPECT_EQ(selectedIds(dlg.m_d_TableButton), std::vector<int>{1001});
    EXPECT_EQ(dishButtonQuantityText(0), QStringLiteral("x3"));
    EXPECT_TRUE(queuedTickets().empty());
    EXPECT_EQ(static_cast<int>(shownErrors().size()), shownBefore + 1) << shownErrors().join('|').toStdString();
    // More servings and a refresh while the server is away: each fails, the board goes on
    // and keeps showing the lines as the database has them.
    {
        BatchAnswerer answers(dlg, {{QStringLiteral("0.5")}});
        clickId(ids::kBatchServing);
        EXPECT_EQ(answers.unexpectedDialogs(), 0);
    }
    key(Qt::Key_Return);
    rig.tick();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(ids(dlg.m_d_TableButton), (std::vector<int>{1001, 1002}));
    EXPECT_EQ(dishButtonQuantityText(0), QStringLiteral("x3"));
    EXPECT_TRUE(queuedTickets().empty());

    startServer();
    EXPECT_EQ(servingColumns(), before) << "nothing reached the rows";
    rig.tick();
    ASSERT_EQ(ids(dlg.m_d_DishButton), std::vector<int>{7});
    EXPECT_EQ(dishButtonQuantityText(0), QStringLiteral("x3")) << "both lines are open again";
    clickDish(0);
    ASSERT_EQ(ids(dlg.m_d_TableButton), (std::vector<int>{1001, 1002}));
    EXPECT_DOUBLE_EQ(dlg.m_d_TableButton[0].quantity, 2.0);

    // And the next Complete is written, without an error.
    const QStringList shown = shownErrors();
    clickId(ids::kCompleteTables);
    EXPECT_EQ(readyQty(1001), QStringLiteral("3.000000"));
    EXPECT_TRUE(hasEndTime(1001));
    EXPECT_EQ(shownErrors(), shown) << "no error once the server is back";
}

TEST_F(ServingWindowDbDown, BatchOnABoardThatStartedWithoutTheDatabaseOnlyExplains)
{
    stopServer();
    CQuorvelDlg& dlg = rig.open();  // start-up asks about the settings tool; the rig says Cancel
    dlg.show();
    ASSERT_FALSE(dlg.m_bDBConnected);
    rig.messages.clear();
    BatchAnswerer answers(dlg, {});
    clickId(ids::kBatchServing);
    EXPECT_EQ(rig.messages, QStringList{QStringLiteral("数据库链接失败或者版本不对，请先在设置界面进行数据库设置,然后重新启动。")});
    EXPECT_EQ(answers.unexpectedDialogs(), 0) << "no quantity is asked";
    key(Qt::Key_Return);
    clickId(ids::kCompleteTables);
    clickId(ids::kCompleteTableDishes);
    EXPECT_TRUE(dlg.isVisible());
    startServer();
    EXPECT_EQ(readyQty(1001), QStringLiteral("1.000000"));
    EXPECT_EQ(readyQty(1002), QStringLiteral("0.000000"));
}

TEST_F(ServingWindowDbDown, TheNetworkErrorOfAFailedServingIsShown)
{
    openAndRefresh();
    clickDish(0);
    ASSERT_TRUE(shownErrors().isEmpty());
    stopServer();
    clickId(ids::kCompleteTables);
    const QStringList errors = shownErrors();
    EXPECT_FALSE(errors.isEmpty()) << "no error shown for the failed Complete";
    for (const QString& text : errors)
        EXPECT_TRUE(text.contains(QStringLiteral("connect"))) << text.toStdString();
}

}  // namespace
