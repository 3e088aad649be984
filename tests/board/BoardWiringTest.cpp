// What the window wires to the serving actions and the window system: the Complete, Select
// all and batch buttons, the registered messages, and the resize that puts the board back.
#include "board/BatchServingDlg.h"
#include "board/ControlIds.h"
#include "board/rules/StaticShowShort.h"
#include "controls/RoundButton2.h"
#include "tests/board/BoardRig.h"
#include "tests/support/TestPosDb.h"

#include <QApplication>
#include <QThread>
#include <thread>
#include "controls/MessageBox.h"
#include "db/DbErrorNotifier.h"
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

using namespace board;

namespace {

class BoardWiring : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestPosDb::instance().reset();
        posdata::printClasses();
        posdata::dish(7, "宫保鸡丁", "Kung Pao");
        posdata::dish(8, "麻婆豆腐", "Mapo Tofu");
        for (int head : {101, 102, 103}) posdata::order(head, QStringLiteral("A%1").arg(head));
        posdata::line(1001, 101, 7, 2, 0, 45);
        posdata::line(1002, 102, 7, 1, 0, 45);
        posdata::line(1003, 103, 7, 3, 1, 45);
        posdata::line(1004, 103, 8, 1, 0, 5);
    }
    CQuorvelDlg& openAndRefresh()
    {
        CQuorvelDlg& dlg = rig.open();
        dlg.show();
        rig.tick();
        return dlg;
    }
    QString endTimeSet(int line)
    {
        return TestPosDb::instance().scalar(
            QStringLiteral("SELECT end_time IS NOT NULL FROM order_detail WHERE order_detail_id = %1").arg(line));
    }
    BoardRig rig;
};

TEST_F(BoardWiring, CompleteButtonServesTheSelectedStripLines)
{
    CQuorvelDlg& dlg = openAndRefresh();
    dlg.dishButton(0)->click();  // dish 7: three lines, the first selected
    dlg.tableButtons()[2]->click();
    ASSERT_EQ(rig.caption(ids::kCompleteTables), "完成 (2)");
    rig.button(ids::kCompleteTables)->click();
    EXPECT_EQ(endTimeSet(1001), "1");
    EXPECT_EQ(endTimeSet(1002), "0");
    EXPECT_EQ(endTimeSet(1003), "1");
    // The strip now holds the remaining line, the dish button its quantity.
    ASSERT_EQ(dlg.m_d_TableButton.size(), 1u);
    EXPECT_EQ(dlg.m_d_TableButton[0].id, 1002);
    EXPECT_EQ(dlg.m_d_DishButton[0].quantity, 1.0);
    EXPECT_EQ(rig.visibleButtons(dlg.tableButtons()), 1);
}

TEST_F(BoardWiring, SelectAllButtonsAndSecondComplete)
{
    CQuorvelDlg& dlg = openAndRefresh();
    dlg.dishButton(0)->click();
    rig.button(ids::kSelectAllTables)->click();
    EXPECT_EQ(rig.caption(ids::kCompleteTables), "完成 (3)");
    rig.button(ids::kSelectAllTables)->click();  // all selected: back to the first line alone
    EXPECT_EQ(rig.caption(ids::kCompleteTables), "完成 (1)");

    // Order 103 in the table-dish column: select both of its lines and complete them.
    dlg.tableButtons()[0]->click();
    dlg.tableButtons()[2]->click();  // line 1003 of order 103 now chosen
    ASSERT_EQ(dlg.m_d_TableDishButton.size(), 2u);
    rig.button(ids::kSelectAllTableDishes)->click();
    EXPECT_EQ(rig.caption(ids::kCompleteTableDishes), "完成 (2)");
    rig.button(ids::kCompleteTableDishes)->click();
    EXPECT_EQ(endTimeSet(1003), "1");
    EXPECT_EQ(endTimeSet(1004), "1");
    for (const ButtonInfo& r : dlg.m_d_OrderHeadButton) EXPECT_NE(r.id, 103);
}

TEST_F(BoardWiring, RegisteredMessagesReachTheServingActions)
{
    EXPECT_EQ(CQuorvelDlg::RegisterWindowMessage("TIMEOUT_COMPLETE"), CQuorvelDlg::RegisterWindowMessage("TIMEOUT_COMPLETE"));
    EXPECT_NE(CQuorvelDlg::RegisterWindowMessage("TIMEOUT_COMPLETE"), CQuorvelDlg::RegisterWindowMessage("TIMEOUT_CHOOSE_ALL"));
    EXPECT_GE(static_cast<int>(CQuorvelDlg::RegisterWindowMessage("DISH_CHANGE")), static_cast<int>(QEvent::User));

    CQuorvelDlg& dlg = openAndRefresh();
    rig.button(ids::kViewTimeout)->click();
    ASSERT_EQ(dlg.m_d_TimeOutButton.size(), 3u);
    // The grid selected the first line; a short-name view adds the second.
    ASSERT_EQ(dlg.m_d_TimeOutButton[0].selected, 1);
    dlg.m_d_TimeOutButton[1].selected = 1;
    QApplication::postEvent(&dlg, new BoardMessageEvent(CQuorvelDlg::RegisterWindowMessage("TIMEOUT_COMPLETE"), 1, 0));
    QApplication::processEvents();
    EXPECT_EQ(endTimeSet(1001), "1");
    EXPECT_EQ(endTimeSet(1002), "1");
    EXPECT_EQ(endTimeSet(1003), "0");
    // wParam 1 rebuilds at once and restarts the refresh timer with its steady period.
    EXPECT_EQ(dlg.m_d_TimeOutButton.size(), 1u);
    EXPECT_EQ(dlg.boardTimer(1)->interval(), 20000);
}

TEST_F(BoardWiring, ChooseAllTakesOverAShortNameViewOfTheSameSize)
{
    CQuorvelDlg& dlg = openAndRefresh();
    ASSERT_EQ(dlg.m_d_TimeOutButton.size(), 3u);
    CStaticShowShort shortView;
    shortView.m_d_ButtonInfo = dlg.m_d_TimeOutButton;
    for (ButtonInfo& r : shortView.m_d_ButtonInfo) r.selected = 1;
    const QEvent::Type chooseAll = CQuorvelDlg::RegisterWindowMessage("TIMEOUT_CHOOSE_ALL");
    QApplication::postEvent(&dlg, new BoardMessageEvent(chooseAll, 0, reinterpret_cast<qintptr>(&shortView)));
    QApplication::processEvents();
    for (const ButtonInfo& r : dlg.m_d_TimeOutButton) EXPECT_EQ(r.selected, 1) << r.id;
    // A view of another size changes nothing.
    shortView.m_d_ButtonInfo.pop_back();
    for (ButtonInfo& r : dlg.m_d_TimeOutButton) r.selected = 0;
    QApplication::postEvent(&dlg, new BoardMessageEvent(chooseAll, 0, reinterpret_cast<qintptr>(&shortView)));
    QApplication::processEvents();
    ASSERT_EQ(dlg.m_d_TimeOutButton.size(), 3u);
    for (const ButtonInfo& r : dlg.m_d_TimeOutButton) EXPECT_EQ(r.selected, 0) << r.id;
}

TEST_F(BoardWiring, BatchButtonAsksForTheQuantity)
{
    CQuorvelDlg& dlg = openAndRefresh();
    dlg.dishButton(0)->click();
    // Answer the batch dialog once it is open: one of the two unserved.
    QTimer answer;
    int answered = 0;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* batch = qobject_cast<CBatchServingDlg*>(w); batch && batch->isVisible()) {
                batch->m_edtQuantity->setText("1");
                batch->accept();
                ++answered;
            }
    });
    answer.start(5);
    rig.button(ids::kBatchServing)->click();
    answer.stop();
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(TestPosDb::instance().scalar("SELECT ready_qty FROM order_detail WHERE order_detail_id = 1001"), "1.000000");
    EXPECT_EQ(endTimeSet(1001), "0");
    EXPECT_EQ(dlg.m_d_DishButton[0].quantity, 4.0);  // 2 + 1 + (3 − 1) unserved, less 1
}

TEST_F(BoardWiring, DatabaseErrorsOfWorkersAreShownByTheWindowThread)
{
    rig.open();
    rig.messages.clear();
    QThread* shownOn = nullptr;
    setMsgBoxHook([&](const QString& text, bool) {
        rig.messages << text;
        shownOn = QThread::currentThread();
        return 1;
    });
    std::thread worker([] { qv::db::notifyError(QStringLiteral("Can't connect to server")); });
    worker.join();
    EXPECT_TRUE(rig.messages.isEmpty());
    QApplication::processEvents();
    EXPECT_EQ(rig.messages, QStringList{"Can't connect to server"});
    EXPECT_EQ(shownOn, qApp->thread());
    // On the window's own thread the box opens at once.
    qv::db::notifyError(QStringLiteral("second"));
    EXPECT_EQ(rig.messages.size(), 2);
}

TEST_F(BoardWiring, ResizeIsUndoneWhileRunning)
{
    CQuorvelDlg& dlg = openAndRefresh();
    const QSize client(dlg.m_nClientWidth, dlg.m_nClientHeight);
    const QImage* latePicture = dlg.dishButton(0)->normalImage();  // dish 7 is late
    ASSERT_TRUE(dlg.m_d_DishButton[0].late);
    dlg.resize(800, 600);
    EXPECT_EQ(dlg.size(), client);
    EXPECT_EQ(dlg.dishButton(0)->geometry().width(), dlg.m_nClientWidth * 230 / 1920);
    EXPECT_EQ(dlg.dishButton(0)->normalImage(), latePicture);  // still the late look
}

}  // namespace
