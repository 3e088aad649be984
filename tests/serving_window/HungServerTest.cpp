// The database server hung under the running board (SIGSTOP: connections are accepted but
// nothing answers, as with a cut cable or a stuck server). With small time-outs every step
// the pass takes comes back: the periodic refresh keeps the last good lists under the
// outage mark, the refresh button and a serving each show one message and write nothing,
// F4 opens the table dialog without tables, the settings dialog opens with empty printer and
// station lists and a save there keeps the stored choices. Once the server answers again
// the board reads it as before.
#include "tests/serving_window/ServingWindowFixture.h"

#include "app/LanguageTable.h"
#include "db/ConnectionTimeouts.h"
#include "settings/SettingsStore.h"
#include "settings/dialog/SetSystemDlg.h"
#include "tables/StaticTable.h"
#include "tables/TableDialogLauncher.h"
#include "tests/support/WaitUntil.h"

#include <QLabel>
#include <QTableWidget>

using namespace board;

namespace {

class HungServer : public ServingWindow {
protected:
    void prepareDatabase() override
    {
        TestPosDb& db = TestPosDb::instance();
        db.useOwnServer();
        db.reset();
        posdata::printClasses();
        posdata::dish(7, QStringLiteral("宫保鸡丁"), QString());
        posdata::order(101, QStringLiteral("A1"));
        posdata::line(1001, 101, 7, 2, 0, 5);
        db.exec(QStringLiteral("INSERT INTO print_devices (print_device_id, print_device_name) VALUES (4, 'Pass')"));
        db.exec(QStringLiteral("INSERT INTO rvc_center VALUES (1, 'Hall', '', 0, 0)"));
        db.exec(QStringLiteral("INSERT INTO `tables` VALUES (101, 'A1', 4, 3, '', 1, 1, '', 0, 0, 0)"));
    }
    void SetUp() override
    {
        // Small time-outs, so a hung call comes back quickly here.
        qv::db::ConnectionTimeouts small;
        small.loginSeconds = 1;
        small.readSeconds = 1;
        small.writeSeconds = 1;
        small.unansweredPauseMs = 500;
        qv::db::setConnectionTimeouts(small);
        rig.settings[QStringLiteral("PrintListCount")] = QStringLiteral("1");
        rig.settings[QStringLiteral("PrinterListChecked0")] = QStringLiteral("4");
        rig.configureEnvironment = [this](BoardEnvironment& env) {
            env.showTableDialog = [this](CQuorvelDlg& board) { openTableDialog(board); };
            env.showSettingsDialog = [this](CQuorvelDlg& board) { openSettingsDialog(board); };
        };
        ServingWindow::SetUp();
    }
    void TearDown() override
    {
        TestPosDb::instance().restartOwnServerIfStopped();
        qv::db::setConnectionTimeouts({});
        qv::db::forgetServerUnanswered();
        ServingWindow::TearDown();
    }

    bool markShown(CQuorvelDlg& dlg) const { return dlg.outageMark() && dlg.outageMark()->isVisibleTo(&dlg); }

    // The table dialog as the program opens it; looked at and closed once its loop runs.
    void openTableDialog(CQuorvelDlg& board)
    {
        QTimer::singleShot(0, [this] {
            auto* dlg = dynamic_cast<CTableDlg*>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            tableDialog.opened = true;
            tableDialog.floors = static_cast<int>(dlg->picker()->floors().size());
            dlg->OnCancel();
        });
        qv::tables::ShowTableDialog(board, qv::tables::PrintChannelReprints(&board.m_printQueue));
    }

    // The settings dialog as the board opens it, saved with OK once it shows.
    void openSettingsDialog(CQuorvelDlg& board)
    {
        SetSystemDlgEnvironment env;
        env.databaseAvailable = [] { return true; };
        CSetSystemDlg dlg(env, false, &board);
        QTimer::singleShot(0, [this, &dlg] {
            settingsDialog.opened = dlg.isVisible();
            settingsDialog.printers = dlg.findChild<QTableWidget*>(QStringLiteral("1012"))->rowCount();
            settingsDialog.classes = dlg.findChild<QTableWidget*>(QStringLiteral("1013"))->rowCount();
            QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
        });
        dlg.DoModal();
    }

    struct {
        bool opened = false;
        int floors = -1;
    } tableDialog;
    struct {
        bool opened = false;
        int printers = -1, classes = -1;
    } settingsDialog;
};

TEST_F(HungServer, EveryStepOfThePassComesBackAndTheBoardReadsAgainOnceTheServerAnswers)
{
    CQuorvelDlg& dlg = openAndRefresh();
    ASSERT_EQ(ids(dlg.m_d_DishButton), std::vector<int>{7});
    ASSERT_FALSE(markShown(dlg));
    ASSERT_TRUE(rig.messages.isEmpty());
    const QList<QStringList> before = servingColumns();

    TestPosDb::instance().pauseOwnServer();

    // The periodic refresh: last good lists under the mark, its failure said.
    rig.tick();
    EXPECT_TRUE(markShown(dlg));
    EXPECT_EQ(ids(dlg.m_d_DishButton), std::vector<int>{7});
    EXPECT_EQ(dishButtonQuantityText(0), QStringLiteral("x2"));
    const qsizetype afterRefresh = rig.messages.size();
    EXPECT_GE(afterRefresh, 1);

    // The refresh button: one message.
    clickId(ids::kRefresh);
    EXPECT_EQ(rig.messages.size(), afterRefresh + 1);
    EXPECT_TRUE(markShown(dlg));

    // A serving: one message (what was written is read back below, once the server answers).
    clickDish(0);
    clickId(ids::kCompleteTables);
    EXPECT_EQ(rig.messages.size(), afterRefresh + 2);

    // F4: the table dialog opens without tables, and says once that it could not read them.
    key(Qt::Key_F4);
    EXPECT_TRUE(tableDialog.opened);
    EXPECT_EQ(tableDialog.floors, 0);
    EXPECT_EQ(rig.messages.size(), afterRefresh + 3);

    // The settings button: empty lists; OK keeps the stored printer and station choices.
    clickId(ids::kSettings);
    EXPECT_TRUE(settingsDialog.opened);
    EXPECT_EQ(settingsDialog.printers, 0);
    EXPECT_EQ(settingsDialog.classes, 0);
    // One message for the lists that could not be read, then the restart notice of the save.
    ASSERT_EQ(rig.messages.size(), afterRefresh + 5);
    EXPECT_EQ(rig.messages.last(), GetText(167));
    SetingIniInfo stored;
    LoadSetingIniInfo(stored, true);
    EXPECT_EQ(stored.PrinterListChecked, std::deque<int>{4});
    EXPECT_EQ(stored.ClassListChecked, std::deque<int>{0});

    // The server answers again: the next refreshes read it, nothing was written meanwhile.
    TestPosDb::instance().resumeOwnServer();
    EXPECT_TRUE(qv::test::waitUntil(
        [&] {
            rig.tick();
            return !markShown(dlg);
        },
        15000));
    EXPECT_EQ(servingColumns(), before) << "nothing was written while the server hung";
    EXPECT_EQ(ids(dlg.m_d_DishButton), std::vector<int>{7});
    EXPECT_EQ(dishButtonQuantityText(0), QStringLiteral("x2"));
}

}  // namespace
