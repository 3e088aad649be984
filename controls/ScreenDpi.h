#pragma once
// Screen resolution for the controls' pixel scaling. The screen's logical dots per inch,
// 96 without a screen; tests set an override, since the offscreen platform is always 96.
#include <optional>

namespace controls {

int ScreenDpiX();
int ScreenDpiY();

// Both directions answer `dpi` while set; std::nullopt returns to the screen's values.
void SetDpiOverride(std::optional<int> dpi);

// L × dpi / 96, rounded to nearest with halves away from zero.
int ScaleByDpi(int length, int dpi);

}  // namespace controls
