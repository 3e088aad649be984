// The language table: reading language files of every shape, fallback to the built-in
// texts, and the dialog font.
#include "TempFolder.h"

#include "app/BuiltinStrings.h"
#include "app/LanguageFile.h"
#include "app/LanguageTable.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringEncoder>

namespace {
// The mark is added by hand because QStringEncoder writes none by default; with `bom` false the
// result is the bare text.
QByteArray utf16le(const QString& text, bool bom = true)
{
    QByteArray out = bom ? QByteArray("\xFF\xFE", 2) : QByteArray();
    QStringEncoder enc(QStringConverter::Utf16LE);
    out += enc.encode(text);
    return out;
}

// Loads `content` as Languages/Test.lng into a fresh table.
struct Loaded {
    // Members are destroyed in reverse order, so the folder outlives the table that was loaded
    // from it.
    WorkingFolder folder;
    CLanguageTable table;
    explicit Loaded(const QByteArray& bytes)
    {
        // The file must exist before LoadLanguage runs, otherwise the table would stay on its
        // built-in texts.
        folder.write(QStringLiteral("Languages/Test.lng"), bytes);
        table.LoadLanguage(QStringLiteral("Test"));
    }
};

struct TextCase {
    const char* name;
    const char* file;  // UTF-8 text, written as UTF-16LE with a byte-order mark
    int id;
    const char* expected;
};

// Needs no set-up of its own, as each case builds a fresh Loaded in the test body.
class LanguageTextCases : public ::testing::TestWithParam<TextCase> {};

TEST_P(LanguageTextCases, GetTextGivesExpectedText)
{
    const TextCase& c = GetParam();
    Loaded loaded(utf16le(QString::fromUtf8(c.file)));
    // An existing file counts as loaded even when it defines no usable text, as in the cases where
    // the section line is rejected.
    EXPECT_FALSE(loaded.table.IsBuiltIn());
    EXPECT_EQ(loaded.table.GetText(c.id).toStdString(), std::string(c.expected)) << c.name;
}

// Each case runs as a test of its own, named after its first field, so names must be unique and
// hold only letters and digits. Where a line must be rejected, the expected value is mostly the
// built-in text of the same id: "160 text" has no equals sign, so id 160 still gives the built-in
// notice. Ids without a built-in text, such as 0 and 9999, give an empty one.
INSTANTIATE_TEST_SUITE_P(
    Lines, LanguageTextCases,
    ::testing::Values(
        TextCase{"BackslashNGivesTwoLines", "[STRING_TABLE]\r\n12=first\\nsecond\r\n", 12, "first\nsecond"},
        TextCase{"TabAndReturnEscapes", "[STRING_TABLE]\n12=a\\tb\\rc\n", 12, "a\tb\rc"},
        TextCase{"OtherBackslashesStay", "[STRING_TABLE]\n12=C:\\path\\x\\\n", 12, "C:\\path\\x\\"},
        TextCase{"FirstLineForAnIdWins", "[STRING_TABLE]\n204=first title\n204=second title\n", 204, "first title"},
        TextCase{"IdAndEqualsAloneDefineEmptyText", "[STRING_TABLE]\n160=\n", 160, ""},
        TextCase{"MissingIdFallsBackToBuiltIn", "[STRING_TABLE]\n158=only this\n", 159,
                 "数据库链接失败，请在设置界面进行数据库设置,然后重新启动。"},
        TextCase{"SectionAfterBlanksStartsTable", "   \t[STRING_TABLE]\n180=OK\n", 180, "OK"},
        TextCase{"LowerCaseSectionDoesNotStartTable", "[string_table]\n180=OK\n", 180, "确定"},
        TextCase{"SectionWithTrailingTextDoesNotStartTable", "[STRING_TABLE] x\n180=OK\n", 180, "确定"},
        TextCase{"LinesBeforeSectionAreNoTexts", "180=OK\n[STRING_TABLE]\n", 180, "确定"},
        TextCase{"LeadingBlanksOfLineRemoved", "[STRING_TABLE]\n   181=Cancel\n", 181, "Cancel"},
        TextCase{"BlanksAfterEqualsAreText", "[STRING_TABLE]\n130= Settings\n", 130, " Settings"},
        TextCase{"IdZeroIgnored", "[STRING_TABLE]\n0=zero\n", 0, ""},
        TextCase{"NegativeIdIgnored", "[STRING_TABLE]\n-160=minus\n", 160, "出品控制系统已经起动！"},
        TextCase{"LineWithoutEqualsIgnored", "[STRING_TABLE]\n160 text\n", 160, "出品控制系统已经起动！"},
        TextCase{"NonNumericIdIgnored", "[STRING_TABLE]\nabc=text\n160x=text\n", 160, "出品控制系统已经起动！"},
        TextCase{"UnknownIdFromFile", "[STRING_TABLE]\n9999=extra\n", 9999, "extra"},
        TextCase{"UnknownIdNowhere", "[STRING_TABLE]\n", 9999, ""}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST(LanguageFile, CharacterZeroEndsTheLine)
{
    QString text = QStringLiteral("[STRING_TABLE]\n12=ab");
    // The zero is appended as a character of its own, which puts it inside the line "12=ab" and
    // before "cd". The rest of that line is lost, but reading goes on after the line break, so 13
    // is still found.
    text += QChar(u'\0');
    text += QStringLiteral("cd\n13=next\n");
    Loaded loaded(utf16le(text));
    EXPECT_EQ(loaded.table.GetText(12), QStringLiteral("ab"));
    EXPECT_EQ(loaded.table.GetText(13), QStringLiteral("next"));
}

TEST(LanguageFile, TextOf511CharactersFitsAndOf512IsEmpty)
{
    // These two lengths stand on either side of the limit: 511 characters are kept whole, while
    // 512 leave the text empty instead of cutting it to 511.
    const QString fits(511, u'x');
    const QString tooLong(512, u'y');
    Loaded loaded(utf16le(QStringLiteral("[STRING_TABLE]\n12=%1\n13=%2\n13=later\n").arg(fits, tooLong)));
    EXPECT_EQ(loaded.table.GetText(12), fits);
    // The id is entered (so the later line for it loses) but its text is empty.
    EXPECT_EQ(loaded.table.GetText(13), QString());
}

TEST(LanguageFile, HeaderWithoutStringTableStillSetsFont)
{
    Loaded loaded(utf16le(QStringLiteral("DialogFontName=Noto Sans CJK SC\r\nDialogFontSize=15\r\n180=OK\r\n")));
    EXPECT_FALSE(loaded.table.IsBuiltIn());
    ASSERT_TRUE(loaded.table.dialogFont().has_value());
    EXPECT_EQ(loaded.table.dialogFont()->families().value(0), QStringLiteral("Noto Sans CJK SC"));
    EXPECT_EQ(loaded.table.dialogFont()->pixelSize(), 15);  // no screen: 96 dpi
    EXPECT_EQ(loaded.table.dialogFont()->weight(), QFont::Normal);
    // The file does hold "180=OK", but no section line comes before it, so it counts as header and
    // the built-in text stays.
    EXPECT_EQ(loaded.table.GetText(180), QStringLiteral("确定"));
}

// The header and face are QString because two of the cases build them at run time from repeated
// letters.
struct FaceCase {
    const char* name;
    QString header;
    QString expectedFace;  // first family; empty: none set
};

TEST(LanguageFile, FaceNameLimitsAndForms)
{
    // A face name of 31 characters is the longest accepted. One of 32 is dropped entirely, so the
    // font then names no family instead of a shortened one.
    const QString face31(31, u'F');
    const QString face32(32, u'G');
    const FaceCase cases[] = {
        {"31 characters fit", QStringLiteral("DialogFontName=") + face31, face31},
        {"32 characters do not", QStringLiteral("DialogFontName=") + face32, QString()},
        {"nothing after equals", QStringLiteral("DialogFontName="), QString()},
        {"name not at line start", QStringLiteral("xDialogFontName=Arial"), QString()},
        {"name in the string table is no header", QStringLiteral("[STRING_TABLE]\nDialogFontName=Arial"), QString()},
        {"blanks before the key", QStringLiteral("   DialogFontName=Arial"), QStringLiteral("Arial")},
    };
    for (const FaceCase& c : cases) {
        Loaded loaded(utf16le(c.header + QStringLiteral("\n")));
        // A loaded file gives a font even when its face name is unusable; only the family list is
        // then empty.
        ASSERT_TRUE(loaded.table.dialogFont().has_value()) << c.name;
        const QStringList families = loaded.table.dialogFont()->families();
        if (c.expectedFace.isEmpty())
            EXPECT_TRUE(families.isEmpty()) << c.name;  // the system's default face
        else
            EXPECT_EQ(families.value(0), c.expectedFace) << c.name;
    }
}

TEST(LanguageFile, FontSizeFromHeaderOrDefault)
{
    struct Case {
        const char* header;
        int expectedPixels;
    };
    // A blank before the number is skipped, so "= 9" gives 9, unlike texts in the string table,
    // where blanks after the equals sign are kept. A value that is no number and a missing key
    // both lead to the default size.
    const Case cases[] = {
        {"DialogFontSize=20", 20},
        {"DialogFontSize= 9", 9},
        {"DialogFontSize=abc", CLanguageTable::kDefaultDialogFontSize},
        {"", CLanguageTable::kDefaultDialogFontSize},
        // A line holding the face name is read as the face name only.
        {"DialogFontName=A DialogFontSize=30", CLanguageTable::kDefaultDialogFontSize},
    };
    for (const Case& c : cases) {
        Loaded loaded(utf16le(QString::fromUtf8(c.header) + QStringLiteral("\n[STRING_TABLE]\n")));
        ASSERT_TRUE(loaded.table.dialogFont().has_value()) << c.header;
        EXPECT_EQ(loaded.table.dialogFont()->pixelSize(), c.expectedPixels) << c.header;
    }
}

TEST(LanguageFile, FontHeightScalesWithResolution)
{
    struct Case {
        int points, dpi, pixels;
    };
    // The expected height is points * dpi / 96, rounded to the nearest pixel: 11 at 120 dpi is
    // 13.75 and gives 14, 7 at 100 dpi is 7.29 and gives 7, and 9 at 72 dpi is 6.75 and gives 7.
    // Plain truncation would fail the first and the last of these.
    const Case cases[] = {{12, 96, 12}, {12, 120, 15}, {10, 144, 15}, {11, 120, 14}, {7, 100, 7}, {9, 72, 7}, {0, 96, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CLanguageTable::fontHeight(c.points, c.dpi), c.pixels) << c.points << "pt at " << c.dpi;
}

TEST(LanguageFile, EncodingsSelectedByByteOrderMark)
{
    // The font size stands on the very first line, so a byte-order mark left in the decoded text
    // would spoil that key. The Chinese characters in 160 show a wrong byte order or a wrong
    // encoding.
    const QString text = QStringLiteral("DialogFontSize=11\n[STRING_TABLE]\n160=已在运行 already\n");
    QStringEncoder be(QStringConverter::Utf16BE);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The same text must come out of all four forms. Bytes without a mark are read as UTF-16LE, so
    // UTF-8 is recognised only by its mark.
    const Case cases[] = {
        {"UTF-16LE with mark", utf16le(text)},
        {"UTF-16LE without mark", utf16le(text, false)},
        {"UTF-16BE with mark", QByteArray("\xFE\xFF", 2) + QByteArray(be.encode(text))},
        {"UTF-8 with mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
    };
    for (const Case& c : cases) {
        Loaded loaded(c.bytes);
        EXPECT_EQ(loaded.table.GetText(160), QStringLiteral("已在运行 already")) << c.name;
        ASSERT_TRUE(loaded.table.dialogFont().has_value()) << c.name;
        EXPECT_EQ(loaded.table.dialogFont()->pixelSize(), 11) << c.name;
    }
}

TEST(LanguageFile, MissingFileKeepsBuiltInTextsAndNoFont)
{
    WorkingFolder folder;
    CLanguageTable table;
    table.LoadLanguage(QStringLiteral("English"));
    EXPECT_TRUE(table.IsBuiltIn());
    EXPECT_EQ(table.builtIn(), 1);
    // No file means no font at all, which differs from a file without font keys: that one still
    // gives a font of the default size.
    EXPECT_FALSE(table.dialogFont().has_value());
    // The requested name is kept although nothing could be loaded for it.
    EXPECT_EQ(table.languageName(), QStringLiteral("English"));
    EXPECT_EQ(table.GetText(160), QStringLiteral("出品控制系统已经起动！"));
}

TEST(LanguageFile, LoadEmptiesEarlierTexts)
{
    WorkingFolder folder;
    folder.write(QStringLiteral("Languages/A.lng"), utf16le(QStringLiteral("[STRING_TABLE]\n180=from A\n")));
    folder.write(QStringLiteral("Languages/B.lng"), utf16le(QStringLiteral("[STRING_TABLE]\n181=from B\n")));
    CLanguageTable table;
    table.LoadLanguage(QStringLiteral("A"));
    // Id 180 is defined only in A and 181 only in B, so a text left over from the first load would
    // show up as "from A".
    table.LoadLanguage(QStringLiteral("B"));
    EXPECT_EQ(table.GetText(180), QStringLiteral("确定"));
    EXPECT_EQ(table.GetText(181), QStringLiteral("from B"));
    EXPECT_EQ(table.languageName(), QStringLiteral("B"));
}

// Files that are no language files at all: the reader must end, not crash, and leave the
// built-in texts for everything the garbage does not happen to define.
TEST(LanguageFile, DamagedFilesNeverCrash)
{
    QByteArray random(64 * 1024, '\0');
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator gen(20240515);
    for (char& b : random)
        b = static_cast<char>(gen.bounded(256));
    // The file ends in "l" and a line break, two bytes each. Taking off three bytes leaves half of
    // the "l", so the damage falls in the line for 181 and the line for 180 stays whole.
    const QByteArray valid = utf16le(QStringLiteral("DialogFontSize=10\n[STRING_TABLE]\n180=OK\n181=Cancel\n"));
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The entries with zero bytes inside or at the end need care: the surrogate case passes its
    // length, 8, because a literal without one would end at the first zero. That case holds two
    // high surrogates with no low one after them.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"only a mark", QByteArray("\xFF\xFE", 2)},
        {"binary", random},
        {"all zero", QByteArray(4096, '\0')},
        {"truncated in a character", valid.left(valid.size() - 3)},
        {"odd length", valid + QByteArray("\x41")},
        {"UTF-8 without mark read as UTF-16", QByteArray("[STRING_TABLE]\n160=abc\n")},
        {"bad UTF-8 after mark", QByteArray("\xEF\xBB\xBF[STRING_TABLE]\n160=\xFF\xFE\xC3\n")},
        {"lone surrogates", QByteArray("\xFF\xFE\x00\xD8\x00\xD8\x0A\x00", 8)},
    };
    for (const Case& c : cases) {
        Loaded loaded(c.bytes);
        // Even an empty file counts as loaded; only a file that cannot be read leaves the table
        // built-in.
        EXPECT_FALSE(loaded.table.IsBuiltIn()) << c.name;
        EXPECT_TRUE(loaded.table.dialogFont().has_value()) << c.name;
        EXPECT_EQ(loaded.table.GetText(159), qv::lang::builtinText(159)) << c.name;
    }
    // What comes before the damage must still be usable: 180 has its complete line and keeps the
    // file's text instead of the built-in one.
    Loaded truncated(valid.left(valid.size() - 3));
    EXPECT_EQ(truncated.table.GetText(180), QStringLiteral("OK"));
}

TEST(BuiltinStrings, TableHoldsTheProgramsTexts)
{
    const std::vector<int> ids = qv::lang::builtinIds();
    // Must hold before front() and back() are called, which are undefined on an empty vector.
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.front(), 101);
    EXPECT_EQ(ids.back(), 379);  // the report's texts close the table
    // Sorted does not mean without gaps; the ids missing in between are checked at the end of this
    // test.
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    for (int id : ids)
        EXPECT_FALSE(qv::lang::builtinText(id).isEmpty()) << id;
    // Texts whose spacing or punctuation is easy to get wrong.
    struct Case {
        int id;
        const char* text;
    };
    // The texts are compared whole, so the leading blank of 130, the run of blanks in 184 and the
    // placeholders in 226 and 300 all count.
    const Case cases[] = {
        {130, " 设置"},
        {184, "系统设置页面    Version：24.5.15.80"},
        {160, "出品控制系统已经起动！"},
        {165, "打印次数是零，请检查\"系统设置界面\"->\"打印次数\"!"},
        {200, "刷新间隔（秒）"},
        {226, "刷新时间不能低于%d秒"},
        {300, "请输入 %1 到 %2 之间的整数。"},
        {101, "关于 Quorvel(&A)..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qv::lang::builtinText(c.id), QString::fromUtf8(c.text)) << c.id;
    // Ids 0 and 100 lie before the first entry and the others are gaps inside the table. An
    // unknown id gives empty text, not that of a neighbour.
    for (int missing : {0, 100, 102, 153, 161, 170, 249})
        EXPECT_TRUE(qv::lang::builtinText(missing).isEmpty()) << missing;
}

// The language files shipped in the station folder define every id in their language.
TEST(ShippedLanguageFiles, EveryIdTranslated)
{
    const QString source = sourceDir();
    ASSERT_FALSE(source.isEmpty());
    // The current directory belongs to the whole process, so it is remembered here and set back
    // after the loop.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(source + QStringLiteral("/res/station")));
    for (const QString& name : {QStringLiteral("English"), QStringLiteral("简体中文"), QStringLiteral("繁體中文")}) {
        QFile file(QStringLiteral("Languages/%1.lng").arg(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_TRUE(file.read(2) == QByteArray("\xFF\xFE", 2)) << name.toStdString();
        // Reading the mark moved the position by two bytes. The decoder needs them to recognise
        // the encoding, so reading starts again at the beginning.
        file.seek(0);
        // The file is parsed directly instead of through CLanguageTable, whose GetText would fall
        // back to the built-in text and hide a missing id.
        const qv::lang::LanguageFileContent content = qv::lang::parseLanguageText(qv::lang::decodeLanguageBytes(file.readAll()));
        EXPECT_FALSE(content.dialogFontName.isEmpty()) << name.toStdString();
        EXPECT_TRUE(content.hasFontSize) << name.toStdString();
        for (int id : qv::lang::builtinIds()) {
            const auto it = content.texts.find(static_cast<unsigned>(id));
            // An assertion, not an expectation, because the next lines dereference the iterator.
            ASSERT_NE(it, content.texts.end()) << name.toStdString() << " lacks " << id;
            EXPECT_FALSE(it->second.isEmpty()) << name.toStdString() << " " << id;
            // The built-in texts are Simplified Chinese, so an English text equal to one was left
            // untranslated, while the Simplified file must match them exactly. The Traditional
            // file is held to neither rule.
            if (name == QStringLiteral("English"))
                EXPECT_NE(it->second, qv::lang::builtinText(id)) << "untranslated " << id;
            if (name == QStringLiteral("简体中文"))
                EXPECT_EQ(it->second, qv::lang::builtinText(id)) << id;
        }
        EXPECT_TRUE(content.texts.at(226).contains(QStringLiteral("%d"))) << name.toStdString();
        // A text the program fills in keeps its places in every language (the range of a
        // setting, the folder that cannot be written, the outage's time).
        static const QRegularExpression place(QStringLiteral("%[0-9ds]"));
        for (int id : qv::lang::builtinIds()) {
            // Both lists keep repeated places, so a text using one twice must do so in the
            // translation too. For 300 the built-in list is "%1", "%2".
            QStringList builtin, translated;
            for (auto m = place.globalMatch(qv::lang::builtinText(id)); m.hasNext();)
                builtin << m.next().captured();
            for (auto m = place.globalMatch(content.texts.at(static_cast<unsigned>(id))); m.hasNext();)
                translated << m.next().captured();
            // Sorting lets a translation name its places in another order, as word order differs
            // between languages; only which places occur, and how often, has to agree.
            builtin.sort();
            translated.sort();
            EXPECT_EQ(translated, builtin) << name.toStdString() << " " << id;
        }
    }
    QDir::setCurrent(previous);
}
}  // namespace
