#include "controls/CellFont.h"

#include <QFontMetrics>
#include <algorithm>

namespace controls {

namespace {
int cellOf(QFont& font, int pixelSize)
{
    font.setPixelSize(pixelSize);
    return QFontMetrics(font).height();
}
}  // namespace

QFont WithCellHeight(QFont font, int cellHeight)
{
    const int cell = std::max(1, cellHeight);
    // Start from the face's own cell-to-em ratio, then step to the exact size: glyph
    // rounding makes the ratio differ by a pixel between sizes.
    const int probe = cellOf(font, cell);
    int size = std::max(1, probe > 0 ? cell * cell / probe : cell);
    while (size > 1 && cellOf(font, size) > cell) --size;
    while (cellOf(font, size + 1) <= cell) ++size;
    font.setPixelSize(size);
    return font;
}

}  // namespace controls
