/*
 * Builds four fonts from the board's text sizes and measures text widths with them. Fonts and
 * metrics are made once, in the constructor, so a change of size or client height needs a new
 * object.
 */
#include "board/rules/FontMeasurer.h"

#include <QStringList>
#include <algorithm>

namespace {

// The order must match the values of MeasureFont, which textWidth() and font() use directly as the
// array index.
std::array<QFont, 4> makeFonts(const BoardFontSizes& sizes, int clientHeight)
{
    return {FontMeasurer::makeFont(sizes.dish, clientHeight), FontMeasurer::makeFont(sizes.table, clientHeight),
            FontMeasurer::makeFont(sizes.desk, clientHeight), FontMeasurer::makeFont(sizes.tableDish, clientHeight)};
}

}  // namespace

QFont FontMeasurer::makeFont(int size, int clientHeight)
{
    QFont font;
    font.setFamilies({QStringLiteral("Microsoft YaHei"), QStringLiteral("微软雅黑"), QStringLiteral("Noto Sans CJK SC")});
    font.setWeight(QFont::DemiBold);
    // Qt refuses pixel sizes below 1; a zero or negative text size measures as 1 pixel.
    font.setPixelSize(std::max(1, static_cast<int>(static_cast<long long>(size) * clientHeight / 1080)));
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// The metrics are built from m_fonts, so the class must declare m_fonts before m_metrics.
FontMeasurer::FontMeasurer(const BoardFontSizes& sizes, int clientHeight)
    : m_fonts(makeFonts(sizes, clientHeight)),
      m_metrics{QFontMetrics(m_fonts[0]), QFontMetrics(m_fonts[1]), QFontMetrics(m_fonts[2]), QFontMetrics(m_fonts[3])}
{
}

int FontMeasurer::textWidth(const QString& text, MeasureFont font) const
{
    return m_metrics[static_cast<size_t>(font)].horizontalAdvance(text);
}

const QFont& FontMeasurer::font(MeasureFont which) const { return m_fonts[static_cast<size_t>(which)]; }
