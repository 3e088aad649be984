// config.ini belongs to the POS installation: a save changes the bytes of one value only.
#include "TempFolder.h"

#include "settings/IniProfile.h"
#include "settings/IniValueInPlace.h"
#include "settings/SettingsStore.h"

#include <sys/stat.h>
#include <unistd.h>

using qv::settings::IniProfile;
using qv::settings::SetIniValueInPlace;
using qv::settings::WithIniValue;

namespace {
TEST(IniValueInPlace, ChangesOnlyTheValueBytes)
{
    // Both texts are whole files, so a changed line end, blank or comment anywhere fails the case
    // just as a wrong value does.
    struct Case {
        const char* name;
        QByteArray before;
        QByteArray after;
    };
    // Three paths are covered: the key exists and its value is replaced, the section exists and a
    // line is inserted, or both are missing and are appended. Added lines use the file's own line
    // end, CRLF or LF, and a last line without one is closed first. Otherwise "LOCAL_PRINT=0" and
    // the new key would run together in one line.
    const Case cases[] = {
        {"CRLF, bare line, trailing comment",
         "[POS]\r\nLOCAL_PRINT=1\r\nLANGUAGE=English\r\nthis line has no equals sign\r\n[FONT]\r\ndish=20\r\n; end of "
         "file\r\n",
         "[POS]\r\nLOCAL_PRINT=1\r\nLANGUAGE=繁體中文\r\nthis line has no equals sign\r\n[FONT]\r\ndish=20\r\n; end of "
         "file\r\n"},
        {"key in another case keeps its spelling and blanks", "[pos]\nlanguage = English\n",
         "[pos]\nlanguage = 繁體中文\n"},
        {"value runs to the line end, comment-like text included", "[POS]\nLANGUAGE=English ; set by setup\nX=1",
         "[POS]\nLANGUAGE=繁體中文\nX=1"},
        {"duplicate sections stay apart; the first key is the one changed",
         "[POS]\nA=1\n[FONT]\nB=2\n[POS]\nLANGUAGE=English\nLANGUAGE=second\n",
         "[POS]\nA=1\n[FONT]\nB=2\n[POS]\nLANGUAGE=繁體中文\nLANGUAGE=second\n"},
        {"commented-out key is not the key", "[POS]\n;LANGUAGE=old\nLANGUAGE=English\n",
         "[POS]\n;LANGUAGE=old\nLANGUAGE=繁體中文\n"},
        {"missing key goes after the section's last value, before a comment",
         "[POS]\r\nLOCAL_PRINT=0\r\n\r\n; fonts\r\n[FONT]\r\n",
         "[POS]\r\nLOCAL_PRINT=0\r\nLANGUAGE=繁體中文\r\n\r\n; fonts\r\n[FONT]\r\n"},
        {"missing key in a last line without line end", "[POS]\nLOCAL_PRINT=0",
         "[POS]\nLOCAL_PRINT=0\nLANGUAGE=繁體中文\n"},
        {"missing section is appended", "[FONT]\r\nx=1", "[FONT]\r\nx=1\r\n[POS]\r\nLANGUAGE=繁體中文\r\n"},
        {"empty file", "", "[POS]\nLANGUAGE=繁體中文\n"},
        {"byte-order mark kept", "\xEF\xBB\xBF[POS]\nLANGUAGE=English\n", "\xEF\xBB\xBF[POS]\nLANGUAGE=繁體中文\n"},
        {"key of another section untouched", "[FONT]\nLANGUAGE=x\n[POS]\nLANGUAGE=y\n",
         "[FONT]\nLANGUAGE=x\n[POS]\nLANGUAGE=繁體中文\n"},
    };
    for (const Case& c : cases) {
        const QByteArray after =
            WithIniValue(c.before, QStringLiteral("POS"), QStringLiteral("LANGUAGE"), QStringLiteral("繁體中文"));
        EXPECT_EQ(after, c.after) << c.name;
    }
}

TEST(IniValueInPlace, ReadersSeeTheNewValue)
{
    WorkingFolder folder;
    // The first [POS] has no LANGUAGE. The writer has to go on to the second section and change
    // the lower-case key there, because that is the entry the reader finds first.
    const QByteArray before = "[POS]\r\nLOCAL_PRINT=1\r\n[FONT]\r\n[POS]\r\nlanguage=English\r\nLANGUAGE=second\r\n";
    folder.write(QStringLiteral("config.ini"), before);
    ASSERT_TRUE(SetIniValueInPlace(folder.file(QStringLiteral("config.ini")), QStringLiteral("POS"),
                                   QStringLiteral("LANGUAGE"), QStringLiteral("简体中文")));
    EXPECT_EQ(IniProfile(folder.file(QStringLiteral("config.ini")))
                  .readString(QStringLiteral("POS"), QStringLiteral("LANGUAGE")),
              QStringLiteral("简体中文"));
    // LOCAL_PRINT sits in the first [POS] and LANGUAGE in the second, so readers must look through
    // both sections of the same name.
    EXPECT_EQ(ReadConfigLocalPrint(), 1);
}

// The dialog's save on a config.ini as an installation writes it: only the value changes.
TEST(IniValueInPlace, DialogSaveKeepsEveryOtherByteOfConfigIni)
{
    WorkingFolder folder;
    // The head stops right after the equals sign and the tail starts with the line end, so the
    // value is the one thing that may differ between the file before and after.
    const QByteArray head = "; POS installation\r\n[POS]\r\nLOCAL_PRINT=0\r\nLanguage=";
    // This holds what a parse-and-rewrite would lose: a blank after 24, a line without an equals
    // sign, a second section in another case and a last line without a line end.
    const QByteArray tail =
        "\r\nstray text\r\n\r\n[FONT]\r\ndish_button_textsize=24 \r\n[pos]\r\nLANGUAGE=shadowed\r\n; last words";
    folder.write(QStringLiteral("config.ini"), head + "English" + tail);
    SettingsDialogValues v;
    v.Language = 2;
    ASSERT_TRUE(SaveSettingsFromDialog(v));
    EXPECT_EQ(folder.read(QStringLiteral("config.ini")), head + QStringLiteral("繁體中文").toUtf8() + tail);
}

// The installation owns config.ini: a save changes its bytes, not the file. Owner, group,
// mode and a second name (hard link) of the file stay.
TEST(IniValueInPlace, DialogSaveKeepsTheFileItselfOwnerModeAndHardLinks)
{
    WorkingFolder folder;
    folder.write(QStringLiteral("config.ini"), "[POS]\nLANGUAGE=English\nLOCAL_PRINT=1\n");
    const QByteArray path = QFile::encodeName(folder.file(QStringLiteral("config.ini")));
    const QByteArray link = QFile::encodeName(folder.file(QStringLiteral("installation-config.ini")));
    // The link is a second name for the same file. A save that wrote a new file and renamed it
    // over config.ini would leave this name with the old text.
    ASSERT_EQ(::link(path.constData(), link.constData()), 0);
    ASSERT_EQ(::chmod(path.constData(), 0640), 0);
    // Another owner and group, where this user may give them away (root).
    const bool otherOwner = ::geteuid() == 0 && ::chown(path.constData(), 65534, 65534) == 0;
    // The word struct is required here, because the function stat hides the type of the same name.
    struct stat before {};
    // Taken after the mode and owner are set, so the later comparison covers exactly what the save
    // does.
    ASSERT_EQ(::stat(path.constData(), &before), 0);

    SettingsDialogValues v;
    v.Language = 2;
    ASSERT_TRUE(SaveSettingsFromDialog(v));

    struct stat after {};
    ASSERT_EQ(::stat(path.constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, not a replacement";
    EXPECT_EQ(after.st_nlink, 2u);
    // The mask drops the file-type bits of st_mode and leaves the permission bits.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    // For an ordinary user the file belongs to that user anyway. Only with the foreign owner set
    // does this show that a save by root does not take the file over.
    if (otherOwner)
        EXPECT_EQ(after.st_uid, 65534u);
    const QByteArray expected = "[POS]\nLANGUAGE=" + QStringLiteral("繁體中文").toUtf8() + "\nLOCAL_PRINT=1\n";
    EXPECT_EQ(folder.read(QStringLiteral("config.ini")), expected);
    EXPECT_EQ(folder.read(QStringLiteral("installation-config.ini")), expected) << "both names see the change";

    // A shorter value leaves no old bytes behind.
    v.Language = 0;
    // The Chinese name takes 12 bytes in UTF-8 and "English" takes 7, so the file must shrink by 5
    // bytes; without that, the last 5 old bytes would remain after the final line.
    ASSERT_TRUE(SaveSettingsFromDialog(v));
    EXPECT_EQ(folder.read(QStringLiteral("installation-config.ini")),
              QByteArray("[POS]\nLANGUAGE=English\nLOCAL_PRINT=1\n"));
}

TEST(IniValueInPlace, UnwritablePlacesFail)
{
    WorkingFolder folder;
    // The in-place writer opens the existing file, so a folder in its place must be reported as a
    // failure.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("dir.ini")));
    EXPECT_FALSE(SetIniValueInPlace(folder.file(QStringLiteral("dir.ini")), QStringLiteral("POS"), QStringLiteral("K"),
                                    QStringLiteral("v")));
    // A missing parent folder is not created; the call fails instead.
    EXPECT_FALSE(SetIniValueInPlace(folder.file(QStringLiteral("missing/x.ini")), QStringLiteral("POS"),
                                    QStringLiteral("K"), QStringLiteral("v")));
}
}  // namespace
