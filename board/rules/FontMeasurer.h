#pragma once
// Text measurement with the board's four measuring fonts (dish, table, desk, table-dish
// sizes): families "Microsoft YaHei", "微软雅黑", "Noto Sans CJK SC", weight 600, pixel
// size Y(size) = size × H / 1080. Needs a QGuiApplication.
#include "board/rules/BoardState.h"
#include "board/rules/TextMeasurer.h"

#include <QFont>
#include <QFontMetrics>
#include <array>

class FontMeasurer : public ITextMeasurer {
public:
    FontMeasurer(const BoardFontSizes& sizes, int clientHeight);
    int textWidth(const QString& text, MeasureFont font) const override;
    const QFont& font(MeasureFont which) const;

    // The measuring font of one text size for a layout height.
    static QFont makeFont(int size, int clientHeight);

private:
    std::array<QFont, 4> m_fonts;
    std::array<QFontMetrics, 4> m_metrics;
};
