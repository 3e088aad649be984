/*
 * Takes the resolution from the override when one is set, else from the primary screen, and scales
 * lengths in integer arithmetic.
 */
#include "controls/ScreenDpi.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace controls {
namespace {

std::optional<int> g_dpiOverride;

int screenDpi(bool horizontal)
{
    if (g_dpiOverride) return *g_dpiOverride;
    // Without a GUI application object there is no screen to ask, so the default answers.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 96;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return 96;
    const double dpi = horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    return dpi > 0 ? static_cast<int>(std::lround(dpi)) : 96;
}

}  // namespace

int ScreenDpiX() { return screenDpi(true); }
int ScreenDpiY() { return screenDpi(false); }

void SetDpiOverride(std::optional<int> dpi) { g_dpiOverride = dpi; }

int ScaleByDpi(int length, int dpi)
{
    // Integer form of round-half-away-from-zero for length × dpi / 96.
    const long long product = static_cast<long long>(length) * dpi;
    // Division cuts toward zero, so half the divisor is added with the product's sign: 2 at 120
    // dpi gives (240 + 48) / 96 = 3, and -2 gives -3.
    const long long half = product >= 0 ? 48 : -48;
    return static_cast<int>((product + half) / 96);
}

}  // namespace controls
