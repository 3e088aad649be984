#pragma once
// Fonts of the controls kit. "微软雅黑" (Microsoft YaHei) is asked for first; Linux
// machines fall back to Noto Sans CJK SC, which carries the same characters.
#include <QFont>
#include <QString>

namespace controls {

// The families list for the face "微软雅黑" / "Microsoft YaHei".
QStringList YaHeiFamilies();

// A font of the YaHei families with `pixelHeight` (clamped to at least 1) and `weight`.
// `averageWidth` > 0 stretches the glyphs so that the average character is that wide,
// as a font made with an explicit character width would be; 0 keeps natural widths.
QFont MakeYaHeiFont(int pixelHeight, QFont::Weight weight, int averageWidth = 0);

}  // namespace controls
