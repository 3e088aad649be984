/*
 * Reads numbers from text in two manners. textToInt and textToDouble are lenient: they skip
 * leading blanks, read as far as the text looks like a number and give 0 when no digit is found.
 * strictInteger accepts a text only as a whole, and integerList rebuilds a comma-separated list
 * from the items it accepts.
 */
#include "db/TextNumbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace qv::db {

namespace {
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
           || c == QLatin1Char('\v') || c == QLatin1Char('\f');
}
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
}  // namespace

int textToInt(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    qlonglong value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        value = value * 10 + (text[i].unicode() - '0');
        // Holding the value at 2147483648, one above the int maximum, keeps the 64-bit arithmetic
        // from overflowing however many digits follow, and still lets a minus sign reach
        // -2147483648.
        if (value > qlonglong(std::numeric_limits<int>::max()) + 1)
            value = qlonglong(std::numeric_limits<int>::max()) + 1;  // clamp, keep scanning
    }
    if (negative)
        value = -value;
    // Only the positive side can still be out of range: "3000000000" was held at 2147483648 and
    // becomes 2147483647 here.
    if (value > std::numeric_limits<int>::max())
        value = std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

double textToDouble(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    qsizetype digits = 0;
    while (i < text.size() && isDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++digits;
    }
    // A sign or point alone, such as "-.", is no number; "5." and ".5" each have a digit and go
    // on.
    if (digits == 0)
        return 0.0;
    // An exponent counts only when a digit follows it: "2e+" ends after the 2 and gives 2, while
    // "2e+3" is taken whole and gives 2000.
    qsizetype end = i;
    if (i < text.size() && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+')))
            ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j]))
                ++j;
            end = j;
        }
    }
    // The number is plain ASCII here; from_chars reads it without any locale.
    char ascii[64];
    const qsizetype length = end - start;
    // A number of 64 characters or more does not fit the buffer, so Qt converts it instead.
    if (length >= qsizetype(sizeof ascii)) {
        bool ok = false;
        const double value = text.sliced(start, length).toDouble(&ok);
        return ok ? value : 0.0;
    }
    qsizetype from = start;
    if (text[from] == QLatin1Char('+'))
        ++from;  // from_chars takes no plus sign
    qsizetype n = 0;
    for (qsizetype k = from; k < end; ++k)
        ascii[n++] = static_cast<char>(text[k].unicode());
    double value = 0.0;
    const auto result = std::from_chars(ascii, ascii + n, value);
    if (result.ec == std::errc::result_out_of_range)
        return ascii[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    return result.ec == std::errc() ? value : 0.0;
}

std::optional<qlonglong> strictInteger(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+'))
        ++i;
    if (i == t.size())
        return std::nullopt;
    for (qsizetype j = i; j < t.size(); ++j)
        if (!isDigit(t[j]))
            return std::nullopt;
    bool ok = false;
    const qlonglong value = t.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

QString integerList(const QString& commaSeparated)
{
    QStringList ids;
    for (const QStringView item : QStringView(commaSeparated).split(QLatin1Char(','))) {
        if (const auto id = strictInteger(item))
            ids << QString::number(*id);
    }
    return ids.join(QLatin1Char(','));
}

}  // namespace qv::db
