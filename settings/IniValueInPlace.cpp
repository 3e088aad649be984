#include "settings/IniValueInPlace.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <vector>

namespace {
struct Line {
    qsizetype begin = 0;  // first byte of the text
    qsizetype end = 0;  // one past the text (the line end excluded)
    qsizetype next = 0;  // first byte of the following line
};

std::vector<Line> splitLines(const QByteArray& file)
{
    std::vector<Line> lines;
    qsizetype pos = 0;
    const qsizetype size = file.size();
    while (pos < size) {
        Line line;
        line.begin = pos;
        qsizetype eol = file.indexOf('\n', pos);
        if (eol < 0) {
            line.end = size;
            line.next = size;
        } else {
            line.end = (eol > pos && file[eol - 1] == '\r') ? eol - 1 : eol;
            line.next = eol + 1;
        }
        lines.push_back(line);
        pos = line.next;
    }
    return lines;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

QByteArray trimmed(const QByteArray& bytes) { return bytes.trimmed(); }

bool sameName(const QByteArray& fileName, const QString& wanted)
{
    return QString::fromUtf8(fileName).compare(wanted, Qt::CaseInsensitive) == 0;
}

// The section a line opens, or nothing when it opens none.
bool sectionOf(const QByteArray& text, QByteArray& name)
{
    const QByteArray t = trimmed(text);
    if (!t.startsWith('['))
        return false;
    const qsizetype close = t.indexOf(']');
    if (close < 0)
        return false;
    name = trimmed(t.mid(1, close - 1));
    return true;
}

bool isComment(const QByteArray& text)
{
    const QByteArray t = trimmed(text);
    return t.startsWith(';') || t.startsWith('#');
}

QByteArray lineEndOf(const QByteArray& file)
{
    const qsizetype eol = file.indexOf('\n');
    if (eol > 0 && file[eol - 1] == '\r')
        return QByteArrayLiteral("\r\n");
    return QByteArrayLiteral("\n");
}
}  // namespace

namespace qv::settings {
QByteArray WithIniValue(const QByteArray& file, const QString& section, const QString& key, const QString& value)
{
    const QByteArray newValue = value.toUtf8();
    const std::vector<Line> lines = splitLines(file);
    static const QByteArray bom("\xEF\xBB\xBF");

    bool inSection = false;
    qsizetype firstSectionLastLine = -1;  // the first section's header or its last value line
    bool firstSectionOpen = false;
    bool firstSectionSeen = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        QByteArray text = file.mid(lines[i].begin, lines[i].end - lines[i].begin);
        if (i == 0 && text.startsWith(bom))
            text.remove(0, bom.size());
        QByteArray name;
        if (sectionOf(text, name)) {
            inSection = sameName(name, section);
            if (inSection && !firstSectionSeen) {
                firstSectionSeen = true;
                firstSectionOpen = true;
                firstSectionLastLine = static_cast<qsizetype>(i);
            } else if (firstSectionOpen) {
                firstSectionOpen = false;
            }
            continue;
        }
        if (firstSectionOpen && !trimmed(text).isEmpty() && !isComment(text))
            firstSectionLastLine = static_cast<qsizetype>(i);
        if (!inSection || isComment(text))
            continue;
        const qsizetype eq = text.indexOf('=');
        if (eq < 0 || !sameName(trimmed(text.left(eq)), key))
            continue;
        // Keep everything up to the value (the key's spelling and the blanks after '=').
        const qsizetype lineOffset = lines[i].end - lines[i].begin - text.size();  // the BOM, if any
        qsizetype valueStart = lines[i].begin + lineOffset + eq + 1;
        while (valueStart < lines[i].end && isBlank(file[valueStart]))
            ++valueStart;
        QByteArray out = file.left(valueStart);
        out += newValue;
        out += file.mid(lines[i].end);
        return out;
    }

    const QByteArray eol = lineEndOf(file);
    const QByteArray keyLine = key.toUtf8() + '=' + newValue;
    if (firstSectionSeen) {
        const Line& after = lines[static_cast<size_t>(firstSectionLastLine)];
        QByteArray out = file.left(after.next);
        if (after.next == after.end)  // the last line of the file had no line end
            out += eol;
        out += keyLine + eol;
        out += file.mid(after.next);
        return out;
    }
    QByteArray out = file;
    if (!out.isEmpty() && !out.endsWith('\n'))
        out += eol;
    out += '[' + section.toUtf8() + ']' + eol + keyLine + eol;
    return out;
}

bool SetIniValueInPlace(const QString& path, const QString& section, const QString& key, const QString& value)
{
    QByteArray before;
    QFile in(path);
    if (in.exists()) {
        if (!in.open(QIODevice::ReadOnly))
            return false;
        before = in.readAll();
        in.close();
    }
    const QByteArray after = WithIniValue(before, section, key, value);
    if (after == before && in.exists())
        return true;
    // Renamed over the old file when the folder allows it, so a failed write loses nothing;
    // the file's permissions are kept.
    QSaveFile out(path);
    out.setDirectWriteFallback(true);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(after) != after.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}
}  // namespace qv::settings
