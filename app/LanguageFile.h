#pragma once
// Reading a language file: Unicode text (UTF-16LE unless a byte-order mark says
// otherwise), header lines with the dialog font, then the string table after
// "[STRING_TABLE]".
#include <QByteArray>
#include <QString>
#include <map>

namespace qv::lang {
struct LanguageFileContent {
    QString dialogFontName;   // empty when the header names none (or one too long)
    int dialogFontSize = 0;   // points at 96 dpi; 0 when the header gives none
    bool hasFontSize = false;
    std::map<unsigned, QString> texts;  // first line for an id wins
};

// Bytes of a file to text: FF FE UTF-16LE, FE FF UTF-16BE, EF BB BF UTF-8, else UTF-16LE.
// Text-mode reading: CR LF becomes LF. Undecodable input gives replacement characters.
QString decodeLanguageBytes(const QByteArray& bytes);

// The lines of a decoded file, read as header and string table.
LanguageFileContent parseLanguageText(const QString& text);

// Replaces the two-character sequences \n, \r and \t by line feed, return and tab.
QString expandEscapes(const QString& text);
}  // namespace qv::lang
