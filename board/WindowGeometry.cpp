/*
 * Works out the client and outer window sizes and the skin from the screen measurements and two
 * settings, without touching any window.
 */
#include "board/WindowGeometry.h"

#include <algorithm>

namespace board {

WindowGeometry ComputeWindowGeometry(const ScreenInfo& screen, int fullScreen, int cxScreen)
{
    WindowGeometry g;
    if (fullScreen == 1) {
        g.fullScreen = true;
        g.clientWidth = g.windowWidth = std::max(1, screen.width);
        g.clientHeight = g.windowHeight = std::max(1, screen.height);
    } else {
        const bool big = cxScreen == 1920;
        const int layoutWidth = big ? 1920 : 1366;
        const int layoutHeight = big ? 1080 : 768;
        g.clientWidth = g.windowWidth = layoutWidth;
        if (screen.width > layoutWidth && screen.height > layoutHeight) {
            g.clientHeight = layoutHeight;
            g.windowHeight = layoutHeight + screen.frameHeight + screen.captionHeight;
        } else {
            // Reached when either screen side does not exceed the layout: with layout height 768,
            // task bar 40 and caption 20, the window is 728 high and the client area 708.
            g.windowHeight = std::max(1, layoutHeight - screen.taskBarHeight());
            g.clientHeight = std::max(1, g.windowHeight - screen.captionHeight);
        }
    }
    // Full screen ignores cxScreen, so the width alone decides here.
    g.skin1920 = g.clientWidth >= 1920;
    return g;
}

QString SkinFolderName(bool skin1920) { return skin1920 ? QStringLiteral("1920x1080") : QStringLiteral("1366x768"); }

}  // namespace board
