// The fast refresh on the real board window: timer 4 probes the open lines every second and
// the full rebuild runs only when a probe sees new lines. The probes are counted, not timed:
// the tests run the timer's handler themselves (one test lets the real timer fire once).
#include "board/QuorvelDlg.h"
#include "tests/board/BoardRig.h"
#include "tests/support/TestPosDb.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

class BoardFastRefresh : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestPosDb::instance().reset();
        posdata::printClasses();
        posdata::dishesWithOneLineEach(3);  // dishes 1..3, lines 1001..1003
    }

    bool hasDishButton(const CQuorvelDlg& dlg, int dishId) const
    {
        return std::any_of(dlg.m_d_DishButton.begin(), dlg.m_d_DishButton.end(),
                           [&](const ButtonInfo& b) { return b.id == dishId; });
    }

    BoardRig rig;
};

TEST_F(BoardFastRefresh, OffByDefaultNoProbeTimer)
{
    CQuorvelDlg& dlg = rig.open();
    EXPECT_FALSE(dlg.fastRefresh());
    ASSERT_NE(dlg.boardTimer(CQuorvelDlg::kChangeProbeTimer), nullptr);
    EXPECT_FALSE(dlg.boardTimer(CQuorvelDlg::kChangeProbeTimer)->isActive());
    rig.tick();
    EXPECT_EQ(dlg.boardTimer(1)->interval(), 20000);  // 2 × RefreshTime stays the rhythm
    EXPECT_EQ(dlg.changeProbeCount(), 0);
}

TEST_F(BoardFastRefresh, NewLineShowsAtTheFirstProbeAfterItsInsert)
{
    rig.fastRefresh = true;
    CQuorvelDlg& dlg = rig.open();
    ASSERT_TRUE(dlg.fastRefresh());
    QTimer* probe = dlg.boardTimer(CQuorvelDlg::kChangeProbeTimer);
    ASSERT_TRUE(probe->isActive());
    EXPECT_EQ(probe->interval(), 1000);

    rig.tick();
    ASSERT_EQ(dlg.m_d_DishButton.size(), 3u);
    const int rebuilds = dlg.fullRebuildCount();
    const size_t alerts = rig.sound->played.size();
    EXPECT_EQ(alerts, 1u);  // the first rebuild announced lines 1001..1003

    // Nothing changes: the probes reach the database, no rebuild follows.
    for (int i = 0; i < 5; ++i) dlg.OnTimer(CQuorvelDlg::kChangeProbeTimer);
    EXPECT_EQ(dlg.changeProbeCount(), 5);
    EXPECT_EQ(dlg.fullRebuildCount(), rebuilds);
    EXPECT_EQ(rig.sound->played.size(), alerts);

    // A second connection writes a new dish and its line; the next probe brings it.
    posdata::dish(4, QStringLiteral("菜4"), QStringLiteral("Dish 4"));
    posdata::order(104, QStringLiteral("T4"));
    posdata::line(1004, 104, 4, 2);
    EXPECT_FALSE(hasDishButton(dlg, 4));
    dlg.OnTimer(CQuorvelDlg::kChangeProbeTimer);
    EXPECT_EQ(dlg.changeProbeCount(), 6);
    EXPECT_EQ(dlg.fullRebuildCount(), rebuilds + 1);
    EXPECT_TRUE(hasDishButton(dlg, 4));
    EXPECT_EQ(rig.visibleDishButtons(), 4);
    EXPECT_EQ(rig.sound->played.size(), alerts + 1);
    EXPECT_EQ(dlg.m_nMaxOrderDetailId, 1004);
    // The periodic rebuild counts from this one.
    EXPECT_TRUE(dlg.boardTimer(1)->isActive());
    EXPECT_EQ(dlg.boardTimer(1)->interval(), 20000);

    // Quiet again: probes only.
    for (int i = 0; i < 3; ++i) dlg.OnTimer(CQuorvelDlg::kChangeProbeTimer);
    EXPECT_EQ(dlg.fullRebuildCount(), rebuilds + 1);

    // A line of the history table counts as well.
    TestPosDb::instance().exec(QStringLiteral(
        "INSERT INTO history_order_detail SELECT * FROM order_detail WHERE order_detail_id = 1004"));
    TestPosDb::instance().exec(QStringLiteral("UPDATE history_order_detail SET order_detail_id = 5004"));
    dlg.OnTimer(CQuorvelDlg::kChangeProbeTimer);
    EXPECT_EQ(dlg.fullRebuildCount(), rebuilds + 2);
    EXPECT_TRUE(rig.messages.isEmpty()) << rig.messages.join('\n').toStdString();
}

TEST_F(BoardFastRefresh, NoRebuildWhileAnActionWaitsForTheOperator)
{
    rig.fastRefresh = true;
    CQuorvelDlg& dlg = rig.open();
    rig.tick();
    dlg.OnTimer(CQuorvelDlg::kChangeProbeTimer);
    const int rebuilds = dlg.fullRebuildCount();
    {
        // As a serving action holds the rebuilds while its dialog is open.
        const RefreshHold hold(dlg.m_nRefreshHold, dlg);
        posdata::dish(4, QStringLiteral("菜4"), QStringLiteral("Dish 4"));
        posdata::order(104, QStringLiteral("T4"));
        posdata::line(1004, 104, 4, 2);
        dlg.OnTimer(CQuorvelDlg::kChangeProbeTimer);
        EXPECT_EQ(dlg.fullRebuildCount(), rebuilds);
        EXPECT_FALSE(hasDishButton(dlg, 4));
    }
    dlg.OnTimer(CQuorvelDlg::kChangeProbeTimer);
    EXPECT_EQ(dlg.fullRebuildCount(), rebuilds + 1);
    EXPECT_TRUE(hasDishButton(dlg, 4));
}

TEST_F(BoardFastRefresh, ServedLinesDoNotTriggerARebuild)
{
    // The probe looks for new lines only; a serving elsewhere waits for the periodic rebuild.
    rig.fastRefresh = true;
    CQuorvelDlg& dlg = rig.open();
    rig.tick();
    dlg.OnTimer(CQuorvelDlg::kChangeProbeTimer);
    const int rebuilds = dlg.fullRebuildCount();
    TestPosDb::instance().exec(
        QStringLiteral("UPDATE order_detail SET ready_qty = quantity, end_time = NOW() WHERE order_detail_id = 1002"));
    dlg.OnTimer(CQuorvelDlg::kChangeProbeTimer);
    EXPECT_EQ(dlg.fullRebuildCount(), rebuilds);
    rig.tick();
    EXPECT_EQ(dlg.m_d_DishButton.size(), 2u);
}

TEST_F(BoardFastRefresh, TheProbeTimerItselfProbes)
{
    rig.fastRefresh = true;
    CQuorvelDlg& dlg = rig.open();
    rig.tick();
    QTRY_VERIFY_WITH_TIMEOUT(dlg.changeProbeCount() >= 1, 10000);
    posdata::dish(4, QStringLiteral("菜4"), QStringLiteral("Dish 4"));
    posdata::order(104, QStringLiteral("T4"));
    posdata::line(1004, 104, 4, 1);
    QTRY_VERIFY_WITH_TIMEOUT(hasDishButton(dlg, 4), 10000);
    dlg.OnBnClickedCancel();
    EXPECT_FALSE(dlg.boardTimer(CQuorvelDlg::kChangeProbeTimer)->isActive());
}

}  // namespace
