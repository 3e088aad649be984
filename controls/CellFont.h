#pragma once
// Fonts sized by their character cell. A Windows font height given as a positive number is
// the height of the character cell (ascent plus descent, internal leading included); Qt's
// pixel size is the em height, which for the CJK faces makes a cell almost half as tall
// again. A dialog that lays its texts out for a cell of n pixels asks for this.
#include <QFont>

namespace controls {

// `font` with the largest pixel size whose line height (QFontMetrics::height) is at most
// `cellHeight` pixels; pixel size 1 when even that is taller.
QFont WithCellHeight(QFont font, int cellHeight);

}  // namespace controls
