#include "board/rules/Numbers.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <algorithm>
#include <string>

namespace qv {
namespace {

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Position of the first significant digit relative to the decimal point, plus the exponent:
// above 0 for numbers of 1 or more. `number` is what ToDouble collected (sign, digits, '.',
// digits, optional exponent).
long long decimalMagnitude(const std::string& number)
{
    size_t i = (!number.empty() && number.front() == '-') ? 1 : 0;
    long long integerDigits = 0;
    bool significant = false;
    for (; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i) {
        significant = significant || number[i] != '0';
        if (significant)
            ++integerDigits;
    }
    long long magnitude = integerDigits;
    if (!significant && i < number.size() && number[i] == '.') {
        ++i;
        for (; i < number.size() && number[i] == '0'; ++i)
            --magnitude;
    }
    const size_t e = number.find('e');
    if (e != std::string::npos) {
        long long exponent = 0;
        const bool negativeExp = e + 1 < number.size() && number[e + 1] == '-';
        for (size_t j = e + 1; j < number.size(); ++j)
            if (number[j] >= '0' && number[j] <= '9')
                exponent = std::min<long long>(exponent * 10 + (number[j] - '0'), 1'000'000'000LL);
        magnitude += negativeExp ? -exponent : exponent;
    }
    return magnitude;
}

}  // namespace

int ToInt(const QString& text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && isBlank(text[i].unicode()))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long value = 0;
    for (; i < n && isDigit(text[i].unicode()); ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;  // clamp, keep reading the digits
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

double ToDouble(const QString& text)
{
    // Collect the longest decimal prefix by hand (from_chars alone accepts no blanks or
    // '+', but takes "inf"/"nan", which never are quantities here).
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && isBlank(text[i].unicode()))
        ++i;
    std::string number;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-')
            number.push_back('-');
        ++i;
    }
    bool anyDigit = false;
    for (; i < n && isDigit(text[i].unicode()); ++i) {
        number.push_back(static_cast<char>(text[i].unicode()));
        anyDigit = true;
    }
    if (i < n && text[i] == u'.') {
        number.push_back('.');
        ++i;
        for (; i < n && isDigit(text[i].unicode()); ++i) {
            number.push_back(static_cast<char>(text[i].unicode()));
            anyDigit = true;
        }
    }
    if (!anyDigit)
        return 0.0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        std::string exponent = "e";
        if (j < n && (text[j] == u'+' || text[j] == u'-')) {
            exponent.push_back(static_cast<char>(text[j].unicode()));
            ++j;
        }
        bool expDigit = false;
        for (; j < n && isDigit(text[j].unicode()); ++j) {
            exponent.push_back(static_cast<char>(text[j].unicode()));
            expDigit = true;
        }
        if (expDigit)
            number += exponent;
    }
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Like strtod: too large gives ±HUGE_VAL, too small gives 0 with the sign. The
        // decimal order of magnitude tells which one it is.
        const bool negative = !number.empty() && number.front() == '-';
        return decimalMagnitude(number) > 0 ? (negative ? -HUGE_VAL : HUGE_VAL) : (negative ? -0.0 : 0.0);
    }
    if (result.ec != std::errc())
        return 0.0;
    return value;
}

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
