#include "controls/PressedImage.h"

namespace controls {

std::uint8_t PressedChannel(std::uint8_t v)
{
    // 1.5·v − 76.5 rounded half up is floor((3v − 152) / 2); the shift floors negatives too.
    const int twice = 3 * static_cast<int>(v) - 152;
    const int out = twice >> 1;
    return static_cast<std::uint8_t>(out < 0 ? 0 : (out > 255 ? 255 : out));
}

const std::array<std::uint8_t, 256>& PressedChannelTable()
{
    static const std::array<std::uint8_t, 256> table = [] {
        std::array<std::uint8_t, 256> t{};
        for (int v = 0; v < 256; ++v) t[static_cast<size_t>(v)] = PressedChannel(static_cast<std::uint8_t>(v));
        return t;
    }();
    return table;
}

QImage MakePressedImage(const QImage& image)
{
    if (image.isNull()) return {};
    // Work on straight (not premultiplied) values, so a translucent pixel's colour is mapped,
    // not its product with alpha.
    const bool alpha = image.hasAlphaChannel();
    QImage out = image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const auto& table = PressedChannelTable();
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = row[x];
            row[x] = qRgba(table[qRed(p)], table[qGreen(p)], table[qBlue(p)], qAlpha(p));
        }
    }
    return out;
}

}  // namespace controls
