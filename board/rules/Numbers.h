#pragma once
// Decimal conversions and quantity texts used by every board rule. The records keep their
// numbers as text; these conversions are lenient in the way the POS data needs (leading
// blanks, a sign, digits; anything non-numeric counts as 0) and never depend on the
// process locale.
#include <QString>

namespace qv {

// Integer prefix of the text like atoi: leading blanks, optional sign, digits; stops at
// the first other character. No digits gives 0; values beyond int are clamped.
int ToInt(const QString& text);

// Decimal prefix of the text like atof: leading blanks, optional sign, digits with an
// optional '.' fraction and exponent. No number gives 0 (also "inf"/"nan").
double ToDouble(const QString& text);

// "%g" of the value (six significant digits), as the records store quantities.
QString FormatG(double value);

// True when the value equals its truncation to an integer.
bool IsWholeNumber(double value);

// "%.0f" when the value is whole, else "%.2f" (no prefix): "2", "1.50".
QString BareQuantityText(double value);

// "x%.0f" when the value is whole, else "x%.2f": "x2", "x1.50".
QString QuantityText(double value);

}  // namespace qv
