#pragma once
// The built-in string table: the program's own texts, used whenever the loaded language
// file does not define an id.
#include <QString>
#include <vector>

namespace qv::lang {
QString builtinText(int id);      // empty when the table has no such id
std::vector<int> builtinIds();    // every id of the table, rising
}  // namespace qv::lang
