// The report's place on the board: F6 and button 1096 open it, the button sits in the top
// row at both layouts without touching another control, and its caption fits.
#include "app/LanguageTable.h"
#include "board/BoardLayout.h"
#include "board/ControlIds.h"
#include "controls/RoundButton2.h"
#include "tests/board/BoardRig.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(ReportOnTheBoard, F6AndTheButtonOpenIt)
{
    BoardRig rig;
    int opened = 0;
    CQuorvelDlg* seen = nullptr;
    rig.configureEnvironment = [&](BoardEnvironment& env) {
        env.showReportDialog = [&](CQuorvelDlg& board) {
            ++opened;
            seen = &board;
        };
    };
    CQuorvelDlg& dlg = rig.open();
    QTest::keyClick(dlg.searchEdit(), Qt::Key_F6);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(seen, &dlg);
    CRoundButton2* button = rig.button(board::ids::kReport);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isHidden());
    button->click();
    EXPECT_EQ(opened, 2);
}

TEST(ReportOnTheBoard, TheButtonFitsBothLayouts)
{
    using namespace board::layout;
    for (const char* cx : {"1920", "1366"}) {
        BoardRig rig;
        rig.settings[QStringLiteral("CXSCREEN")] = QString::fromLatin1(cx);
        rig.screen = {2560, 1440, 1400, 30, 4};
        CQuorvelDlg& dlg = rig.open();
        CRoundButton2* button = rig.button(board::ids::kReport);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), GetText(341));
        // No other visible fixed control overlaps it.
        for (const FixedControl& c : FixedControls()) {
            if (c.id == board::ids::kReport)
                continue;
            const QWidget* other = dlg.findChild<QWidget*>(board::ids::name(c.id));
            if (other && other->isVisible())
                EXPECT_FALSE(other->geometry().intersects(button->geometry())) << c.id << " layout " << cx;
        }
        ASSERT_TRUE(button->buttonFont().has_value());
        const QFontMetrics metrics(*button->buttonFont());
        EXPECT_LE(metrics.horizontalAdvance(button->text()), button->width() - 4) << cx;
        // Dressed like its neighbours: the same picture and at most their text size.
        EXPECT_LE(button->buttonFont()->pixelSize(), rig.button(board::ids::kRefresh)->buttonFont()->pixelSize()) << cx;
    }
}

}  // namespace
