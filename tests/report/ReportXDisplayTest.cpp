// The station program on a real X display (Xvfb): F6 and the report button open the report
// over the board as the window system delivers them, and Esc closes it again. Skipped when
// no X server can be started here.
#include "app/LanguageTable.h"
#include "board/BoardLayout.h"
#include "board/ControlIds.h"
#include "tests/board/XDisplayStation.h"
#include "tests/support/WaitUntil.h"

namespace {

using xdisplay::XDisplay;

TEST_F(XDisplay, F6AndTheButtonOpenTheReportAndEscClosesIt)
{
    posdata::dishesWithOneLineEach(2);
    startStation();
    ASSERT_TRUE(
        qv::test::waitUntil([&] { return trace().contains(QStringLiteral("DishesListAddAllItem end ")); }, 30000))
        << trace().toStdString();
    ASSERT_TRUE(focusBoard());
    const QString title = GetText(340);
    ASSERT_TRUE(programWindow(title).isEmpty());

    ASSERT_EQ(xdotool({QStringLiteral("key"), QStringLiteral("F6")}), 0);
    ASSERT_TRUE(qv::test::waitUntil([&] { return !programWindow(title).isEmpty(); }, 20000));
    const QString report = programWindow(title);
    ASSERT_EQ(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), report}), 0);
    ASSERT_EQ(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}), 0);
    EXPECT_TRUE(qv::test::waitUntil([&] { return programWindow(title).isEmpty(); }, 20000));

    // The button, at the centre of its place in the 1366 x 768 layout.
    QString board;
    ASSERT_EQ(xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                       QStringLiteral("Version")},
                      &board),
              0);
    board = board.section(QLatin1Char('\n'), 0, 0);
    const QRect place = board::layout::FixedControlRect(board::ids::kReport, 1366, 768, false);
    ASSERT_EQ(xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), board,
                       QString::number(place.center().x()), QString::number(place.center().y())}),
              0);
    ASSERT_EQ(xdotool({QStringLiteral("click"), QStringLiteral("1")}), 0);
    ASSERT_TRUE(qv::test::waitUntil([&] { return !programWindow(title).isEmpty(); }, 20000));
    ASSERT_EQ(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), programWindow(title)}), 0);
    ASSERT_EQ(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}), 0);
    EXPECT_TRUE(qv::test::waitUntil([&] { return programWindow(title).isEmpty(); }, 20000));
    EXPECT_EQ(m_program->state(), QProcess::Running);  // Esc closed the report, not the station
}

}  // namespace
