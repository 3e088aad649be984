#pragma once
// The derived pressed look of a picture: stronger contrast on every colour channel.
#include <QImage>
#include <array>
#include <cstdint>
#include <memory>

namespace controls {

// One channel through v -> 1.5·v − 0.3 on the 0..1 scale. On the 0..255 scale that is
// 1.5·v − 76.5, rounded half up and clamped to 0..255 (so 0..51 -> 0, 52 -> 2, 170 -> 179,
// 221..255 -> 255).
std::uint8_t PressedChannel(std::uint8_t v);

// The 256 values of PressedChannel, for per-pixel use.
const std::array<std::uint8_t, 256>& PressedChannelTable();

// A new picture: every pixel's red, green and blue (taken without premultiplication)
// through PressedChannel, alpha unchanged. Pictures with alpha come back as ARGB32, others as
// RGB32. A null QImage gives a null QImage.
QImage MakePressedImage(const QImage& image);

}  // namespace controls
