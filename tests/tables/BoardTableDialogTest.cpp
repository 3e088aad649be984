// F4 on the real board (offscreen) opens the table serving dialog over it, wired as the
// program wires it; Esc back to the picker and Esc again bring the board back with its
// selection and its keys.
#include "board/QuorvelDlg.h"
#include "controls/ListCtrlCl.h"
#include "controls/RoundButton2.h"
#include "tables/StaticTable.h"
#include "tables/TableDialogLauncher.h"
#include "tests/board/BoardRig.h"
#include "tests/support/TestPosDb.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <cstdlib>

namespace {
QString stationFolder()
{
    const char* dir = std::getenv("QV_STATION_DIR");
    return dir && *dir ? QString::fromLocal8Bit(dir) : QStringLiteral(QV_STATION_DIR_DEFAULT);
}

// What the dialog showed while it was open.
struct Seen {
    bool opened = false;
    QRect geometry;
    bool boardCovered = false;
    int unservedRows = -1;
    bool backToPicker = false;
};
}  // namespace

TEST(BoardTableDialog, F4OpensTheDialogAndEscBringsTheBoardBackWithItsSelection)
{
    TestPosDb::instance().reset();
    posdata::printClasses();
    posdata::dishesWithOneLineEach(3);
    TestPosDb::instance().exec(QStringLiteral("INSERT INTO rvc_center VALUES (1, 'Hall', '', 0, 0)"));
    TestPosDb::instance().exec(QStringLiteral("INSERT INTO `tables` VALUES (101, 'T1', 4, 3, '', 1, 1, '', 0, 0, 0), "
                                              "(102, 'T2', 4, 3, '', 1, 1, '', 0, 0, 0),"
                                              "(103, 'T3', 4, 3, '', 1, 1, '', 0, 0, 0)"));

    BoardRig rig;
    rig.skinSource = stationFolder();
    rig.open(false);  // the station folder; the board below is the one under test

    Seen seen;
    CQuorvelDlg* boardPtr = nullptr;
    BoardEnvironment env;
    env.screen = rig.screen;
    env.baseFolder = rig.folder();
    env.sound = rig.sound;
    env.plainMessage = [](const QString&) {};
    env.showTableDialog = [&](CQuorvelDlg& shown) {
        // Answered once the dialog's modal loop runs: look at it, choose a table, Esc twice.
        QTimer::singleShot(0, [&] {
            auto* dlg = dynamic_cast<CTableDlg*>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            seen.opened = true;
            seen.geometry = dlg->geometry();
            seen.boardCovered = dlg->frameGeometry().contains(boardPtr->frameGeometry());
            const std::vector<CRoundButton2*>& tables = dlg->picker()->tableButtons();
            if (tables.empty()) {
                dlg->OnCancel();
                return;
            }
            tables.front()->click();
            QApplication::processEvents();  // the picker's "User" message
            seen.unservedRows = dlg->unservedList()->GetItemCount();
            QTest::keyClick(dlg->unservedList(), Qt::Key_Escape);
            seen.backToPicker = !dlg->listShown() && dlg->isVisible();
            QTest::keyClick(dlg->searchEdit(), Qt::Key_Escape);
        });
        // A watchdog, so a dialog that was not answered fails the test instead of hanging it.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        watchdog.start(20000);
        qv::tables::ShowTableDialog(shown, qv::tables::PrintChannelReprints(&shown.m_printQueue));
    };
    CQuorvelDlg board(std::move(env));
    boardPtr = &board;
    board.OnInitDialog();
    board.show();
    board.OnTimer(1);
    ASSERT_GE(board.m_d_DishButton.size(), 3u);

    // A dish and its table line chosen on the board.
    board.dishButton(1)->click();
    ASSERT_FALSE(board.tableButtons().empty());
    board.tableButtons().front()->click();
    const QString dish = board.m_strLastDishID;
    const int slot = board.currentViewSlot();
    ASSERT_EQ(board.m_d_TableButton.size(), 1u);
    const int tableSelected = board.m_d_TableButton.front().selected;
    ASSERT_NE(tableSelected, 0);

    QTest::keyClick(board.searchEdit(), Qt::Key_F4);

    EXPECT_TRUE(seen.opened);
    EXPECT_TRUE(seen.boardCovered);
    EXPECT_EQ(seen.geometry.size(), board.frameGeometry().size());
    EXPECT_EQ(seen.unservedRows, 1);
    EXPECT_TRUE(seen.backToPicker);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(board.findChild<CTableDlg*>(), nullptr);  // a new dialog for every opening
    QApplication::processEvents();  // the board's quick refresh after the dialog
    EXPECT_EQ(board.m_strLastDishID, dish);
    EXPECT_EQ(board.currentViewSlot(), slot);
    ASSERT_EQ(board.m_d_TableButton.size(), 1u);
    EXPECT_EQ(board.m_d_TableButton.front().selected, tableSelected);

    // The board has its keys again: F4 opens a second dialog.
    seen = Seen{};
    QTest::keyClick(board.searchEdit(), Qt::Key_F4);
    EXPECT_TRUE(seen.opened);
}
