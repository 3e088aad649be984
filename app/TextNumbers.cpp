#include "app/TextNumbers.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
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

int ToInt(QStringView text)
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

double ToDouble(QStringView text)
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

}  // namespace qv
