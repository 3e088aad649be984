#pragma once
// The integers the database layer splices into statement texts. Strict: an id goes into a
// statement only when the whole text is an integer, and then in the program's own decimal
// form. (Reading a column's number is lenient and lives in app/TextNumbers.h.)
#include <QString>
#include <QStringList>
#include <optional>

namespace qv::db {

// The integer of a text that is nothing but an integer (blanks around it allowed).
std::optional<qlonglong> strictInteger(QStringView text);

// "12, 5 ,x,07" -> "12,5,7": every numeric item re-formatted, the rest dropped.
QString integerList(const QString& commaSeparated);

}  // namespace qv::db
