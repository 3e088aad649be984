#pragma once
// Quantity texts used by every board rule; the lenient number reading (ToInt, ToDouble)
// is shared with the other layers.
#include "app/TextNumbers.h"

#include <QString>

namespace qv {

// "%g" of the value (six significant digits), as the records store quantities.
QString FormatG(double value);

// True when the value equals its truncation to an integer.
bool IsWholeNumber(double value);

// "%.0f" when the value is whole, else "%.2f" (no prefix): "2", "1.50".
QString BareQuantityText(double value);

// "x%.0f" when the value is whole, else "x%.2f": "x2", "x1.50".
QString QuantityText(double value);

}  // namespace qv
