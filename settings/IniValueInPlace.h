#pragma once
// Changing one value of a profile file that belongs to someone else (config.ini of the POS
// installation) without disturbing anything around it: only the bytes of that value change.
// Comments, bare lines, blank lines, line ends (CRLF or LF), a byte-order mark, repeated
// sections and the spelling of section and key names all stay as they are.
#include <QByteArray>
#include <QString>

namespace qv::settings {
// The file's bytes with `key` of `section` set to `value` (UTF-8). Names are compared
// without regard to case. The first occurrence of the key in any section of that name
// is changed (the one the readers see); without one, a line "key=value" is added after
// the last line of the first such section, or the section is appended at the end.
QByteArray WithIniValue(const QByteArray& file, const QString& section, const QString& key, const QString& value);

// Reads `path` once and, when the value changes, writes it back once. A missing file is
// created. False when the file could not be read or written.
bool SetIniValueInPlace(const QString& path, const QString& section, const QString& key, const QString& value);
}  // namespace qv::settings
