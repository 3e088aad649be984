// The number readers and the values the database layer splices into statements: whatever
// the text, a spliced value holds nothing but what its statement expects.
#include "app/TextNumbers.h"
#include "board/rules/Numbers.h"
#include "db/PosStatements.h"
#include "db/SplicedIntegers.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {
void require(bool ok)
{
    if (!ok)
        std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    (void)qv::ToInt(text);
    const double d = qv::ToDouble(text);
    if (std::isfinite(d)) {
        require(!qv::FormatG(d).isEmpty());
        require(!qv::QuantityText(d).isEmpty());
    }

    if (const auto id = qv::db::strictInteger(text))
        require(qv::db::strictInteger(QString::number(*id)) == id);

    const QString list = qv::db::integerList(text);
    for (QChar c : list)
        require(c.isDigit() || c == QLatin1Char(',') || c == QLatin1Char('-'));

    if (const auto start = qv::db::sql::windowStart(text)) {
        require(start->size() == 19);
        require(!start->contains(QLatin1Char('\'')) && !start->contains(QLatin1Char('\\')));
    }

    // A LIKE prefix escapes every wildcard and its escape character.
    const QString pattern = qv::db::sql::likePrefix(text);
    require(pattern.endsWith(QLatin1Char('%')));
    for (qsizetype i = 0; i + 1 < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('!')) {
            ++i;
            continue;
        }
        require(c != QLatin1Char('%') && c != QLatin1Char('_'));
    }
    return 0;
}
