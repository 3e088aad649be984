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

// The same change in two steps, for a save that changes this file together with another:
// prepare() reads the file and, when the value changes, opens it for writing (nothing is
// written yet); write() then writes it; an edit that is dropped unwritten leaves the file as
// it was. The bytes go into the existing file itself, so its owner, group, mode and hard
// links stay as the installation made them.
class IniValueEdit {
public:
    IniValueEdit(QString path, QString section, QString key, QString value);
    ~IniValueEdit();
    IniValueEdit(const IniValueEdit&) = delete;
    IniValueEdit& operator=(const IniValueEdit&) = delete;

    // False when the file cannot be read, or cannot be written although it must change.
    bool prepare();
    // False when the bytes could not be written; the old content is then put back as far
    // as the file lets it.
    bool write();

private:
    struct Impl;
    Impl* d;
};
}  // namespace qv::settings
