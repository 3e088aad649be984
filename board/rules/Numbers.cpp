#include "board/rules/Numbers.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <algorithm>
#include <string>

namespace qv {
namespace {

// True when the shortest text of value ends in a 5 just behind the last digit kept, which
// is the only case where rounding to that digit has a tie to break. Qt's formatter rounds
// those ties away from zero where to_chars rounds them to even.
bool isDecimalTie(double value, std::chars_format format, int precision)
{
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    if (result.ec != std::errc())
        return true;
    const char* end = result.ptr;
    if (format == std::chars_format::scientific) {
        end = std::find(static_cast<const char*>(buffer), end, 'e');
        int digits = 0;
        for (const char* c = buffer; c != end; ++c)
            digits += (*c >= '0' && *c <= '9') ? 1 : 0;
        return digits == precision + 1 && end[-1] == '5';
    }
    const char* point = std::find(static_cast<const char*>(buffer), end, '.');
    return point != end && end - point - 1 == precision + 1 && end[-1] == '5';
}

// The text QString::asprintf(printfFormat, value) gives, made with to_chars where that is
// certain to round the same way (every finite value that is no exact decimal tie).
// `prefix` is put in front (the "x" of the quantity texts).
QString formatted(double value, std::chars_format format, int precision, const char* printfFormat,
                  char prefix = 0)
{
    const std::chars_format tieFormat =
        format == std::chars_format::fixed ? std::chars_format::fixed : std::chars_format::scientific;
    const int tieDigits = precision;  // decimals kept (fixed) or significant digits kept (general)
    if (!std::isfinite(value) || isDecimalTie(value, tieFormat, tieDigits)) {
        const QString text = QString::asprintf(printfFormat, value);
        return prefix ? QLatin1Char(prefix) + text : text;
    }
    char buffer[400];  // "%.2f" of the largest double has 309 digits before the point
    char* begin = buffer;
    if (prefix)
        *begin++ = prefix;
    const auto result = std::to_chars(begin, buffer + sizeof buffer, value, format, precision);
    if (result.ec != std::errc()) {
        const QString text = QString::asprintf(printfFormat, value);
        return prefix ? QLatin1Char(prefix) + text : text;
    }
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

}  // namespace

QString FormatG(double value) { return formatted(value, std::chars_format::general, 6, "%g"); }

bool IsWholeNumber(double value) { return value == std::trunc(value); }

QString BareQuantityText(double value)
{
    return IsWholeNumber(value) ? formatted(value, std::chars_format::fixed, 0, "%.0f")
                                : formatted(value, std::chars_format::fixed, 2, "%.2f");
}

QString QuantityText(double value)
{
    return IsWholeNumber(value) ? formatted(value, std::chars_format::fixed, 0, "%.0f", 'x')
                                : formatted(value, std::chars_format::fixed, 2, "%.2f", 'x');
}

}  // namespace qv
