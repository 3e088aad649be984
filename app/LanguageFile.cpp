/*
 * Turns the raw bytes of a language file into dialog font settings and a map of texts by id. The
 * bytes are decoded to text first; the parser then walks that text line by line with one flag that
 * flips once, at the section line. A line that does not fit the expected form is skipped without
 * an error, so a damaged line costs only its own entry. No state is carried from one call to the
 * next.
 */
#include "app/LanguageFile.h"

#include <QStringDecoder>
#include <QStringList>
#include <climits>

namespace {
// Field limits of the file format: the text and face buffers hold 511 and 31 characters.
constexpr qsizetype kMaxText = 511;
constexpr qsizetype kMaxFace = 31;

bool isBlank(QChar c)
{
    // The C library's wide white space: blank, tab, line feed, vertical tab, form feed, return.
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}

QStringView stripLeading(QStringView line)
{
    qsizetype i = 0;
    while (i < line.size() && isBlank(line[i]))
        ++i;
    return line.mid(i);
}

// "%d": optional blanks, an optional sign, at least one digit. Returns the position after
// the number, or -1 when there is none or it does not fit an int.
qsizetype scanInt(QStringView s, qsizetype pos, int& value)
{
    while (pos < s.size() && isBlank(s[pos]))
        ++pos;
    bool negative = false;
    if (pos < s.size() && (s[pos] == u'+' || s[pos] == u'-')) {
        negative = s[pos] == u'-';
        ++pos;
    }
    const qsizetype digitsStart = pos;
    long long v = 0;
    bool overflow = false;
    while (pos < s.size() && s[pos] >= u'0' && s[pos] <= u'9') {
        v = v * 10 + (s[pos].unicode() - u'0');
        // The clamp keeps v small enough that the next v * 10 cannot overflow, however many digits
        // follow. The bound is INT_MAX + 1 so that -2147483648 still passes, while 2147483648 is
        // turned down by the range check below.
        if (v > static_cast<long long>(INT_MAX) + 1)
            overflow = true, v = static_cast<long long>(INT_MAX) + 1;
        ++pos;
    }
    if (pos == digitsStart)
        return -1;
    if (negative)
        v = -v;
    if (overflow || v > INT_MAX || v < INT_MIN)
        return -1;
    value = static_cast<int>(v);
    return pos;
}
}  // namespace

namespace qv::lang {
QString decodeLanguageBytes(const QByteArray& bytes)
{
    QStringConverter::Encoding encoding = QStringConverter::Utf16LE;
    qsizetype skip = 0;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        encoding = QStringConverter::Utf8;
        skip = 3;
    } else if (bytes.startsWith("\xFF\xFE")) {
        skip = 2;
    } else if (bytes.startsWith("\xFE\xFF")) {
        encoding = QStringConverter::Utf16BE;
        skip = 2;
    }
    // The whole file is passed at once, so a sequence cut off at the end counts as an error
    // instead of being held for a later call.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(bytes.constData() + skip, bytes.size() - skip));
    // A CR left before the line feed would keep the section line from comparing equal and would
    // end up in the values. A lone CR stays.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

QString expandEscapes(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A backslash before another character, or at the very end, is copied as it stands. Two
        // backslashes and an n therefore give one backslash and a line feed.
        if (text[i] == u'\\' && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            if (next == u'n' || next == u'r' || next == u't') {
                out += next == u'n' ? u'\n' : next == u'r' ? u'\r' : u'\t';
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

LanguageFileContent parseLanguageText(const QString& text)
{
    static const QString kSection = QStringLiteral("[STRING_TABLE]");
    static const QString kFontName = QStringLiteral("DialogFontName");
    static const QString kFontSize = QStringLiteral("DialogFontSize");

    LanguageFileContent content;
    bool inTable = false;
    const QStringList lines = text.split(u'\n');
    for (const QString& rawLine : lines) {
        QStringView line(rawLine);
        // A character 0 ends the line as it would end a C string.
        const qsizetype nul = line.indexOf(QChar(u'\0'));
        if (nul >= 0)
            line = line.left(nul);
        line = stripLeading(line);
        if (line.isEmpty())
            continue;

        if (!inTable) {
            if (line == kSection) {
                inTable = true;
            } else if (line.contains(kFontName)) {
                // "DialogFontName=%[^\n]": the rest of the line, at least one character.
                const QString prefix = kFontName + u'=';
                if (line.startsWith(prefix) && line.size() > prefix.size()) {
                    const QStringView face = line.mid(prefix.size());
                    // A face of 32 or more characters also clears a name taken from an earlier
                    // header line.
                    content.dialogFontName = face.size() > kMaxFace ? QString() : face.toString();
                }
            } else if (line.contains(kFontSize)) {
                const QString prefix = kFontSize + u'=';
                int size = 0;
                // Whatever follows the number is ignored: "DialogFontSize=12pt" gives 12.
                if (line.startsWith(prefix) && scanInt(line, prefix.size(), size) >= 0) {
                    content.dialogFontSize = size;
                    content.hasFontSize = true;
                }
            }
            continue;
        }

        // "%d=%[^\n]"
        int id = 0;
        const qsizetype afterId = scanInt(line, 0, id);
        // The "=" must follow the last digit directly: "101 =x" is skipped, while "101=" defines
        // an empty text.
        if (afterId < 0 || afterId >= line.size() || line[afterId] != u'=')
            continue;
        if (id <= 0)
            continue;
        const QStringView value = line.mid(afterId + 1);
        const unsigned key = static_cast<unsigned>(id);
        if (content.texts.count(key))
            continue;
        // A value that is too long is stored as an empty text and still claims the id, so a later
        // line for it is ignored. The length is taken before the escapes are expanded, so \n
        // counts as two characters.
        content.texts.emplace(key, value.size() > kMaxText ? QString() : expandEscapes(value.toString()));
    }
    return content;
}
}  // namespace qv::lang
