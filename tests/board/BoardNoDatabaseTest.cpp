// The board started while the database server is down: text 159, no refresh timer, and
// every database action only shows text 163. (A server of this test process only, so the
// test runs in a program of its own.)
#include "app/LanguageTable.h"
#include "board/ControlIds.h"
#include "controls/RoundButton2.h"
#include "tests/board/BoardRig.h"
#include "tests/support/TestPosDb.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace board;

TEST(BoardWithoutDatabase, OffersTheSettingsToolAndStaysEmpty)
{
    TestPosDb& db = TestPosDb::instance();
    db.useOwnServer();
    db.reset();
    posdata::dishesWithOneLineEach(2);
    db.stopOwnServer();

    BoardRig rig;
    rig.messageBoxAnswer = 1;  // OK: start the database settings tool
    CQuorvelDlg& dlg = rig.open(false);
    dlg.OnInitDialog();
    // The driver's own connection error first, then the offer of the settings tool.
    ASSERT_EQ(rig.messages.size(), 2) << rig.messages.join('|').toStdString();
    EXPECT_TRUE(rig.messages[0].contains("connect", Qt::CaseInsensitive)) << rig.messages[0].toStdString();
    EXPECT_EQ(rig.messages[1], GetText(159));
    EXPECT_EQ(rig.settingsToolStarts, 1);
    EXPECT_EQ(dlg.m_bDBConnected, 0);
    EXPECT_FALSE(dlg.m_bRunning);
    EXPECT_FALSE(dlg.boardTimer(1)->isActive());
    EXPECT_FALSE(board::DatabaseAvailable());
    dlg.show();

    // F5, the refresh button, the search and the table dialog: text 163 and nothing else
    // (no connection is tried, so no driver error either).
    struct Trigger {
        const char* name;
        std::function<void()> run;
    };
    const Trigger triggers[] = {
        {"F5", [&] { QTest::keyClick(dlg.searchEdit(), Qt::Key_F5); }},
        {"refresh button", [&] { rig.button(ids::kRefresh)->click(); }},
        {"search", [&] { dlg.SearchMenu(); }},
        {"F4", [&] { QTest::keyClick(dlg.searchEdit(), Qt::Key_F4); }},
        {"batch button", [&] { rig.button(ids::kBatchServing)->click(); }},
    };
    for (const Trigger& t : triggers) {
        SCOPED_TRACE(t.name);
        rig.messages.clear();
        t.run();
        EXPECT_EQ(rig.messages, QStringList{GetText(163)});
        EXPECT_EQ(dlg.m_bDBConnected, 0);
        EXPECT_FALSE(dlg.boardTimer(1)->isActive());
        EXPECT_TRUE(dlg.m_d_DishButton.empty());
    }
    EXPECT_EQ(rig.tableDialogRuns, 0);
    db.startOwnServer();
}
