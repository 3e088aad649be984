// The fast refresh on the real board window: timer 4 probes the order tables every second
// and the full rebuild runs only when a probe sees a change. The probes are counted, not timed:
// the tests run the timer's handler themselves (one test lets the real timer fire once).
#include "board/QuorvelDlg.h"
#include "tests/board/BoardRig.h"
#include "tests/support/TestPosDb.h"
#include "tests/support/WaitUntil.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

bool hasDishButton(const CQuorvelDlg& dlg, int dishId)
{
    return std::any_of(dlg.m_d_DishButton.begin(), dlg.m_d_DishButton.end(),
                       [&](const ButtonInfo& b) { return b.id == dishId; });
}
bool hasLine(const CQuorvelDlg& dlg, int lineId, bool fromHistory = false)
{
    return std::any_of(dlg.m_d_Order_detail.begin(), dlg.m_d_Order_detail.end(), [&](const OrderDetailInfo& l) {
        return l.order_detail_id == QString::number(lineId) && l.fromHistory == fromHistory;
    });
}
// The unserved quantity a dish's button shows ("" without the dish).
QString unserved(const CQuorvelDlg& dlg, int dishId)
{
    const auto dish = dlg.m_d_MenuItem.find(QString::number(dishId));
    return dish == dlg.m_d_MenuItem.end() ? QString() : dish->second.notServedQuantity;
}

class BoardFastRefresh : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestPosDb::instance().reset();
        posdata::printClasses();
        posdata::dishesWithOneLineEach(3);  // dishes 1..3, lines 1001..1003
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

    posdata::forgetChangeTimes();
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

    // Quiet again (the insert's second over): probes only.
    posdata::forgetChangeTimes();
    rig.tick();
    for (int i = 0; i < 3; ++i) dlg.OnTimer(CQuorvelDlg::kChangeProbeTimer);
    EXPECT_EQ(dlg.fullRebuildCount(), rebuilds + 2);

    // A line of the history table counts as well.
    TestPosDb::instance().exec(QStringLiteral(
        "INSERT INTO history_order_detail SELECT * FROM order_detail WHERE order_detail_id = 1004"));
    TestPosDb::instance().exec(QStringLiteral("UPDATE history_order_detail SET order_detail_id = 5004"));
    dlg.OnTimer(CQuorvelDlg::kChangeProbeTimer);
    EXPECT_EQ(dlg.fullRebuildCount(), rebuilds + 3);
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

TEST_F(BoardFastRefresh, AChangeByAnotherConnectionShowsAtTheFirstProbeAfterIt)
{
    rig.fastRefresh = true;
    CQuorvelDlg& dlg = rig.open();
    rig.tick();
    ASSERT_EQ(dlg.m_d_DishButton.size(), 3u);
    // Each change on what the ones before left (dishes 1..3, one line 100<i> of quantity 1 each).
    const struct {
        const char* what;
        const char* sql;
        std::function<bool(const CQuorvelDlg&)> shown;
    } changes[] = {
        {"raised", "UPDATE order_detail SET quantity = 4 WHERE order_detail_id = 1001",
         [&](const CQuorvelDlg& d) { return unserved(d, 1) == QStringLiteral("4"); }},
        {"partly served elsewhere", "UPDATE order_detail SET ready_qty = 1.5 WHERE order_detail_id = 1001",
         [&](const CQuorvelDlg& d) { return unserved(d, 1) == QStringLiteral("2.5"); }},
        {"served elsewhere",
         "UPDATE order_detail SET ready_qty = quantity, end_time = NOW() WHERE order_detail_id = 1002",
         [&](const CQuorvelDlg& d) { return !hasDishButton(d, 2) && !hasLine(d, 1002); }},
        {"taken back elsewhere", "UPDATE order_detail SET ready_qty = 0, end_time = NULL WHERE order_detail_id = 1002",
         [&](const CQuorvelDlg& d) { return hasDishButton(d, 2) && hasLine(d, 1002); }},
        {"returned", "UPDATE order_detail SET is_return_item = 1 WHERE order_detail_id = 1002",
         [&](const CQuorvelDlg& d) { return !hasDishButton(d, 2); }},
        {"deleted", "DELETE FROM order_detail WHERE order_detail_id = 1003",
         [&](const CQuorvelDlg& d) { return !hasDishButton(d, 3) && !hasLine(d, 1003); }},
        {"moved to the history table",
         "INSERT INTO history_order_detail SELECT * FROM order_detail WHERE order_detail_id = 1001;\n"
         "DELETE FROM order_detail WHERE order_detail_id = 1001",
         [&](const CQuorvelDlg& d) { return hasLine(d, 1001, true) && unserved(d, 1) == QStringLiteral("2.5"); }},
        {"order moved to another table", "UPDATE order_head SET table_name = 'T9' WHERE order_head_id = 101",
         [&](const CQuorvelDlg& d) {
             const auto order = d.m_OrderHeadMap.find(QStringLiteral("101"));
             return order != d.m_OrderHeadMap.end() && order->second.table_name == QStringLiteral("T9");
         }},
    };
    for (const auto& c : changes) {
        // The second of the change before is over: only this change can move the probe.
        posdata::forgetChangeTimes();
        rig.tick();
        const int probes = dlg.changeProbeCount();
        const int rebuilds = dlg.fullRebuildCount();
        ASSERT_TRUE(TestPosDb::instance().exec(QString::fromUtf8(c.sql))) << c.what;
        EXPECT_FALSE(c.shown(dlg)) << c.what << ": shown before any probe";
        dlg.OnTimer(CQuorvelDlg::kChangeProbeTimer);
        EXPECT_EQ(dlg.changeProbeCount(), probes + 1) << c.what;
        EXPECT_EQ(dlg.fullRebuildCount(), rebuilds + 1) << c.what;
        EXPECT_TRUE(c.shown(dlg)) << c.what;
    }
    EXPECT_TRUE(rig.messages.isEmpty()) << rig.messages.join('\n').toStdString();
}

TEST_F(BoardFastRefresh, NothingChangingRunsNoRebuildBetweenThePeriodicOnes)
{
    rig.fastRefresh = true;
    CQuorvelDlg& dlg = rig.open();
    posdata::forgetChangeTimes();  // the fixture's writes are long past
    rig.tick();
    for (int period = 0; period < 2; ++period) {
        const int rebuilds = dlg.fullRebuildCount();
        for (int i = 0; i < 20; ++i)
            dlg.OnTimer(CQuorvelDlg::kChangeProbeTimer);  // the probes of one period
        EXPECT_EQ(dlg.fullRebuildCount(), rebuilds) << "period " << period;
        rig.tick();  // the periodic rebuild, for the lines that turn late
        EXPECT_EQ(dlg.fullRebuildCount(), rebuilds + 1) << "period " << period;
        EXPECT_EQ(dlg.boardTimer(1)->interval(), 20000);
    }
    EXPECT_EQ(dlg.changeProbeCount(), 40);
}

TEST_F(BoardFastRefresh, TheProbeTimerItselfProbes)
{
    rig.fastRefresh = true;
    CQuorvelDlg& dlg = rig.open();
    rig.tick();
    ASSERT_TRUE(qv::test::waitUntil([&] { return dlg.changeProbeCount() >= 1; }, 10000));
    posdata::dish(4, QStringLiteral("菜4"), QStringLiteral("Dish 4"));
    posdata::order(104, QStringLiteral("T4"));
    posdata::line(1004, 104, 4, 1);
    ASSERT_TRUE(qv::test::waitUntil([&] { return hasDishButton(dlg, 4); }, 10000));
    dlg.OnBnClickedCancel();
    EXPECT_FALSE(dlg.boardTimer(CQuorvelDlg::kChangeProbeTimer)->isActive());
}

// The probe keeps its connection: a server that went away and came back is reached again.
class BoardFastRefreshOutage : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestPosDb::instance().useOwnServer();
        TestPosDb::instance().reset();
        posdata::printClasses();
        posdata::dishesWithOneLineEach(3);
    }
    void TearDown() override { TestPosDb::instance().restartOwnServerIfStopped(); }
    BoardRig rig;
};

TEST_F(BoardFastRefreshOutage, TheProbeStaysQuietWhileTheServerIsAwayAndRebuildsOnceItIsBack)
{
    rig.fastRefresh = true;
    CQuorvelDlg& dlg = rig.open();
    rig.tick();  // marks the fixture's change times
    dlg.OnTimer(CQuorvelDlg::kChangeProbeTimer);
    const int probes = dlg.changeProbeCount();
    const int rebuilds = dlg.fullRebuildCount();
    ASSERT_EQ(probes, 1);

    TestPosDb::instance().stopOwnServer();
    for (int i = 0; i < 3; ++i)
        dlg.OnTimer(CQuorvelDlg::kChangeProbeTimer);
    EXPECT_EQ(dlg.changeProbeCount(), probes);  // none reached the server
    EXPECT_EQ(dlg.fullRebuildCount(), rebuilds);
    EXPECT_TRUE(rig.messages.isEmpty()) << rig.messages.join('\n').toStdString();

    // The restarted server has forgotten the change times, and the lines changed meanwhile
    // could not be known: the first probe rebuilds.
    TestPosDb::instance().startOwnServer();
    posdata::line(1004, 101, 1, 2);
    dlg.OnTimer(CQuorvelDlg::kChangeProbeTimer);
    EXPECT_EQ(dlg.changeProbeCount(), probes + 1);
    EXPECT_EQ(dlg.fullRebuildCount(), rebuilds + 1);
    EXPECT_EQ(dlg.m_d_DishButton.size(), 3u);
    EXPECT_EQ(unserved(dlg, 1), QStringLiteral("3"));
    EXPECT_TRUE(rig.messages.isEmpty()) << rig.messages.join('\n').toStdString();
}

}  // namespace
