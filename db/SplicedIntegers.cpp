/*
 * Turns text into integers fit for a statement: integerList splits at commas and passes each item
 * through strictInteger, which takes or refuses it whole.
 */
#include "db/SplicedIntegers.h"

namespace qv::db {

namespace {
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
}  // namespace

std::optional<qlonglong> strictInteger(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+'))
        ++i;
    // A lone sign has no digits for the loop below to refuse.
    if (i == t.size())
        return std::nullopt;
    for (qsizetype j = i; j < t.size(); ++j)
        if (!isDigit(t[j]))
            return std::nullopt;
    bool ok = false;
    // Digits alone may still exceed 64 bits; the conversion then fails.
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
