#include "settings/IniValueInPlace.h"

#include <QFile>
#include <QFileInfo>
#include <utility>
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

struct IniValueEdit::Impl {
    QString path, section, key, value;
    QByteArray before, after;
    QFile file;
    bool prepared = false;
    bool created = false;  // the file did not exist: removed again if never written
    bool needsWrite = false;
};

IniValueEdit::IniValueEdit(QString path, QString section, QString key, QString value) : d(new Impl)
{
    d->path = std::move(path);
    d->section = std::move(section);
    d->key = std::move(key);
    d->value = std::move(value);
}

IniValueEdit::~IniValueEdit()
{
    if (d->file.isOpen())
        d->file.close();
    if (d->created && d->needsWrite)
        QFile::remove(d->path);  // prepared, never written: the file was not there before
    delete d;
}

bool IniValueEdit::prepare()
{
    d->file.setFileName(d->path);
    const bool existed = d->file.exists();
    if (existed) {
        if (!d->file.open(QIODevice::ReadOnly))
            return false;
        d->before = d->file.readAll();
        d->file.close();
    }
    d->after = WithIniValue(d->before, d->section, d->key, d->value);
    d->needsWrite = !existed || d->after != d->before;
    if (!d->needsWrite) {
        d->prepared = true;
        return true;
    }
    // Opened for writing without truncating: a file that cannot be written fails here,
    // before the other file of the save is touched.
    if (!d->file.open(existed ? QIODevice::ReadWrite : QIODevice::WriteOnly))
        return false;
    d->created = !existed;
    d->prepared = true;
    return true;
}

bool IniValueEdit::write()
{
    if (!d->prepared)
        return false;
    if (!d->needsWrite)
        return true;
    const bool written = d->file.seek(0) && d->file.write(d->after) == d->after.size() &&
                         d->file.resize(d->after.size()) && d->file.flush();
    if (!written) {
        // Whatever got in is replaced by what was there.
        d->file.seek(0);
        d->file.write(d->before);
        d->file.resize(d->before.size());
        d->file.flush();
    }
    d->file.close();
    d->needsWrite = false;  // a created file that was written stays
    if (!written && d->created)
        QFile::remove(d->path);
    return written;
}

bool SetIniValueInPlace(const QString& path, const QString& section, const QString& key, const QString& value)
{
    IniValueEdit edit(path, section, key, value);
    return edit.prepare() && edit.write();
}
}  // namespace qv::settings
