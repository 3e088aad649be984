// The profile-file layer: single-key writes keep the rest of the file, reads ignore case.
#include "TempFolder.h"

#include "app/TextNumbers.h"
#include "settings/IniProfile.h"

using qv::settings::IniProfile;

namespace {
// The old value is ASCII and the new one is Chinese, so the value grows in bytes while the comment
// line, the sibling key and the other section around it have to survive.
TEST(IniProfile, WriteKeepsOtherContent)
{
    WorkingFolder folder;
    folder.write(QStringLiteral("a.ini"), "; station notes\n[POS]\nLOCAL_PRINT=1\nLANGUAGE=English\n\n[FONT]\ndish_button_textsize=24\n");
    const IniProfile ini(folder.file(QStringLiteral("a.ini")));
    ASSERT_TRUE(ini.writeString(QStringLiteral("POS"), QStringLiteral("LANGUAGE"), QStringLiteral("繁體中文")));
    const QByteArray after = folder.read(QStringLiteral("a.ini"));
    EXPECT_TRUE(after.contains("; station notes")) << after.toStdString();
    EXPECT_TRUE(after.contains("LOCAL_PRINT=1")) << after.toStdString();
    EXPECT_TRUE(after.contains("dish_button_textsize=24")) << after.toStdString();
    // One occurrence means the old line was replaced. A second LANGUAGE line added further down
    // would lose to the old one, since reads take the first of repeated keys.
    EXPECT_EQ(after.count("LANGUAGE"), 1);
    EXPECT_EQ(ini.readString(QStringLiteral("POS"), QStringLiteral("LANGUAGE")), QStringLiteral("繁體中文"));
    // The new text is stored as plain bytes, and the write must not put a byte-order mark in front
    // of the first line.
    EXPECT_FALSE(after.startsWith("\xEF\xBB\xBF"));
}

TEST(IniProfile, ReadsIgnoreCaseAndTakeFirstOfRepeatedKeys)
{
    WorkingFolder folder;
    // Blanks around the key and the value are trimmed, so " 25 " reads as "25"; the later
    // REFRESHTIME=30 is ignored.
    folder.write(QStringLiteral("a.ini"), "[seting]\nrefreshtime = 25 \nREFRESHTIME=30\nQuoted=\"x\"\n");
    const IniProfile ini(folder.file(QStringLiteral("a.ini")));
    EXPECT_EQ(ini.readString(QStringLiteral("SETING"), QStringLiteral("RefreshTime")), QStringLiteral("25"));
    EXPECT_EQ(ini.readString(QStringLiteral("SETING"), QStringLiteral("Quoted")), QStringLiteral("\"x\""));  // raw
    EXPECT_EQ(ini.readString(QStringLiteral("SETING"), QStringLiteral("Missing"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(ini.readInt(QStringLiteral("SETING"), QStringLiteral("Missing"), 20), 20);
    // The default stands in for a missing key only. A key that is present but holds no number
    // gives 0, not 20.
    EXPECT_EQ(ini.readInt(QStringLiteral("SETING"), QStringLiteral("Quoted"), 20), 0);
}

TEST(IniProfile, LongValuesAreCutTo511Bytes)
{
    WorkingFolder folder;
    folder.write(QStringLiteral("a.ini"), "[S]\nK=" + QByteArray(700, 'v') + "\n");
    EXPECT_EQ(IniProfile(folder.file(QStringLiteral("a.ini"))).readString(QStringLiteral("S"), QStringLiteral("K")).size(), 511);
}

TEST(IniProfile, WriteIntoUnwritablePlaceFails)
{
    WorkingFolder folder;
    // A folder under the file's name cannot be opened as a file, whatever rights the user has.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("dir.ini")));
    EXPECT_FALSE(IniProfile(folder.file(QStringLiteral("dir.ini"))).writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v")));
    EXPECT_FALSE(IniProfile(folder.file(QStringLiteral("missing/x.ini"))).writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v")));
}

TEST(NumberText, LenientDecimalConversion)
{
    struct Case {
        const char* text;
        int value;
    };
    // Conversion skips leading blanks, takes a sign and digits, and stops at the first other
    // character: "1.9" gives 1, "0x10" gives 0. In "- 3" no digit follows the sign, so the result
    // is 0. Values too large for an int end at its limits.
    const Case cases[] = {{"", 0},     {"abc", 0},       {"12", 12},   {"  42", 42},  {"-7", -7},
                          {"+8", 8},   {"12abc", 12},    {"1.9", 1},   {"- 3", 0},    {"0x10", 0},
                          {"99999999999", 2147483647},   {"-99999999999", -2147483647 - 1}};
    for (const Case& c : cases)
        EXPECT_EQ(qv::ToInt(QString::fromLatin1(c.text)), c.value) << c.text;
}
}  // namespace
