#pragma once
// Number conversions of the texts the database layer reads and splices. Reading is lenient
// (like atoi/atof: leading blanks, a sign, digits; no number gives 0) and never depends on
// the process locale. Splicing is strict: an id goes into a statement only when the whole
// text is an integer, and then in the program's own decimal form.
#include "app/TextNumbers.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace qv::db {

// The lenient reading of the whole program (app/TextNumbers.h).
inline int textToInt(QStringView text) { return qv::ToInt(text); }
inline double textToDouble(QStringView text) { return qv::ToDouble(text); }

// The integer of a text that is nothing but an integer (blanks around it allowed).
std::optional<qlonglong> strictInteger(QStringView text);

// "12, 5 ,x,07" -> "12,5,7": every numeric item re-formatted, the rest dropped.
QString integerList(const QString& commaSeparated);

}  // namespace qv::db
