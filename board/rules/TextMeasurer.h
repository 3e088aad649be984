#pragma once
#include <QString>

// Measures text in one of the board's four measuring fonts (dish, table, desk and
// table-dish sizes). The builders right-align quantity texts with it.
enum class MeasureFont { Dish = 0, Table = 1, Desk = 2, TableDish = 3 };

class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;
    virtual int textWidth(const QString& text, MeasureFont font) const = 0;
};
