#pragma once
// Lenient decimal reading of the numbers the POS keeps as text, shared by every layer: like
// atoi/atof (leading blanks, an optional sign, digits; the first other character ends the
// number; no number gives 0) and never dependent on the process locale.
#include <QStringView>

namespace qv {

// Integer prefix of the text; values beyond int are clamped.
int ToInt(QStringView text);

// Decimal prefix of the text with an optional '.' fraction and exponent; "inf"/"nan" give 0,
// out-of-range values give ±HUGE_VAL or 0 as strtod does.
double ToDouble(QStringView text);

}  // namespace qv
