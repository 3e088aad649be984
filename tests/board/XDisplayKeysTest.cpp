// The station program on a real X display (Xvfb), driven by keys the way the window system
// delivers them (xdotool's synthetic key presses through the X server), read back from the
// private POS database. Skipped when no X server can be started here.
#include "tests/board/XDisplayStation.h"

namespace {

using xdisplay::XDisplay;
using xdisplay::waitFor;

// The board's first rebuild selects the first dish and its line; the very first Return the
// window system delivers serves it (no search typed, so it cannot be a barcode scanner).
TEST_F(XDisplay, TheFirstReturnServesTheSelectedLine)
{
    rig.doubleTapMs = 0;  // the second Return is a deliberate one, however soon it comes
    posdata::dishesWithOneLineEach(2);
    startStation();
    ASSERT_TRUE(waitFor([&] { return trace().contains(QStringLiteral("DishesListAddAllItem end ")); }, 30000))
        << trace().toStdString();
    QString window;
    ASSERT_EQ(xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                       QStringLiteral("--name"), QStringLiteral("Version")},
                      &window),
              0);
    window = window.section(QLatin1Char('\n'), 0, 0);
    ASSERT_EQ(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}), 0);
    ASSERT_FALSE(trace().contains(QStringLiteral("ServingDish start")));

    ASSERT_EQ(xdotool({QStringLiteral("key"), QStringLiteral("Return")}), 0);
    EXPECT_TRUE(waitFor([] { return served(1001); }, 20000)) << trace().toStdString();
    EXPECT_TRUE(trace().contains(QStringLiteral("ServingDish start")));
    EXPECT_FALSE(served(1002));

    // And the next one serves the next dish, now selected.
    ASSERT_EQ(xdotool({QStringLiteral("key"), QStringLiteral("Return")}), 0);
    EXPECT_TRUE(waitFor([] { return served(1002); }, 20000));
}

}  // namespace
