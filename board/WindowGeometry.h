#pragma once
// The board's start-up geometry rules as a plain function: full screen, or the 1366 x 768 /
// 1920 x 1080 layout placed at (0, 0) and fitted to the screen's work area.
#include <QString>

namespace board {

// What the start-up learns about the screen (injectable, so tests can pretend any screen).
struct ScreenInfo {
    int width = 1366;           // CXSCREEN of the system
    int height = 768;
    int workAreaHeight = 768;   // screen height less the task bar
    int captionHeight = 0;      // window caption
    int frameHeight = 0;        // sizing frame

    int taskBarHeight() const { return height - workAreaHeight; }
};

struct WindowGeometry {
    bool fullScreen = false;
    int clientWidth = 0;   // W and H of the layout (m_nClientWidth, m_nClientHeight)
    int clientHeight = 0;
    int windowWidth = 0;   // outer size that a resize puts back (m_nWindowWidth, m_nWindowHeight)
    int windowHeight = 0;
    bool skin1920 = false; // W >= 1920: the 1920x1080 picture folder
};

// fullScreen: the FullScreen setting; cxScreen: the CXSCREEN setting (1920 picks the
// 1920 x 1080 layout, any other value 1366 x 768). Full screen keeps the screen size as
// the outer size too. Sizes never drop below 1 pixel, whatever the screen reports.
WindowGeometry ComputeWindowGeometry(const ScreenInfo& screen, int fullScreen, int cxScreen);

// Picture folder of a skin: "1920x1080" or "1366x768".
QString SkinFolderName(bool skin1920);

}  // namespace board
