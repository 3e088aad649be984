/*
 * Builds the fonts the controls draw with, from one shared family list.
 */
#include "controls/ControlFonts.h"

#include <QFontMetrics>
#include <QStringList>
#include <algorithm>

namespace controls {

QStringList YaHeiFamilies()
{
    return {QStringLiteral("Microsoft YaHei"), QStringLiteral("微软雅黑"), QStringLiteral("Noto Sans CJK SC")};
}

QFont MakeYaHeiFont(int pixelHeight, QFont::Weight weight, int averageWidth)
{
    QFont font;
    font.setFamilies(YaHeiFamilies());
    font.setPixelSize(std::max(1, pixelHeight));
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    if (averageWidth > 0) {
        // Measured before any stretch is set, because the stretch is a percentage of this width: 6
        // wanted over 8 natural gives 75.
        const int natural = QFontMetrics(font).averageCharWidth();
        if (natural > 0) font.setStretch(std::clamp(averageWidth * 100 / natural, 1, 4000));
    }
    return font;
}

}  // namespace controls
