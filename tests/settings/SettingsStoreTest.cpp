// SetSystem.ini load and save, config.ini readers, dish attribute files.
#include "TempFolder.h"

#include "app/LanguageTable.h"
#include "platform/ProgramFolder.h"
#include "settings/BrowseDir.h"
#include "settings/SettingsStore.h"

#include <QRandomGenerator>

namespace {
// The bytes of a literal that holds NULs, without the terminating one.
template <size_t N> QByteArray literalBytes(const char (&text)[N])
{
    // The length is passed explicitly because QByteArray would otherwise stop at the first NUL and
    // keep just three bytes of the UTF-16 sample below.
    return QByteArray(text, static_cast<qsizetype>(N - 1));
}

// Gives each test its own working folder, where SetSystem.ini and config.ini are found by the
// functions that take no path. A "program" folder inside it holds the dish attribute files. Most
// tests write a file, call the store and then check the loaded record or the raw bytes.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("program")));
        // The override is shared by the whole process, so it has to be in place before a test
        // loads attribute files.
        qv::platform::setProgramFolderOverride(m_folder.file(QStringLiteral("program")));
    }
    // Clears the override even when a test has pointed it elsewhere; otherwise later tests would
    // look for their program files in a folder of this one.
    void TearDown() override { qv::platform::setProgramFolderOverride({}); }

    // Puts the section header in front of the body, so a body starts with keys but may open
    // further sections, as "[OTHER]" does below. Calling it again replaces the file.
    void writeSeting(const QByteArray& body) { m_folder.write(QStringLiteral("SetSystem.ini"), "[SETING]\n" + body); }
    // Each call fills a new record. With screenDefaults a missing screen size becomes 1366 by 768;
    // without it the size stays 0, which shows that nothing was stored.
    SetingIniInfo load(bool screenDefaults = true)
    {
        SetingIniInfo r;
        LoadSetingIniInfo(r, screenDefaults);
        return r;
    }
    // Returns the key names in file order with duplicates kept and sections ignored, so a test can
    // check both the order and the number of entries.
    QList<QByteArray> keysInFile(const QString& file) const
    {
        QList<QByteArray> keys;
        for (const QByteArray& line : m_folder.read(file).split('\n')) {
            const qsizetype eq = line.indexOf('=');
            // Skips section headers, blank lines and lines that start with the equals sign.
            if (eq > 0)
                keys.append(line.left(eq).trimmed());
        }
        return keys;
    }

    WorkingFolder m_folder;
};

TEST_F(SettingsStoreTest, DialogSaveRoundTrips)
{
    // The numbers differ from field to field, so a value written under another field's key would
    // show up after the load.
    SettingsDialogValues v;
    v.Language = 2;
    v.TimeOut = 25;
    v.RefreshTime = 15;
    v.PrintCount = 3;
    v.DetailTime = 48;
    v.ServingPrint = true;
    v.FullScreen = true;
    v.CXSCREEN = 1920;
    v.CYSCREEN = 1080;
    v.DishListChecked = {0, 2};
    v.ClassListChecked = {0, 3, 5};
    // Deliberately not ascending: the order of the printers must come back as it was given.
    v.PrinterListChecked = {11, 7};
    ASSERT_TRUE(SaveSettingsFromDialog(v));

    const SetingIniInfo r = load();
    EXPECT_EQ(r.Language, QStringLiteral("2"));
    EXPECT_EQ(r.TimeOut, QStringLiteral("25"));
    EXPECT_EQ(r.RefreshTime, QStringLiteral("15"));
    EXPECT_EQ(r.PrintCount, QStringLiteral("3"));
    EXPECT_EQ(r.DetailTime, QStringLiteral("48"));
    EXPECT_TRUE(r.ServingPrint);
    EXPECT_EQ(r.FullScreen, 1);
    EXPECT_EQ(r.CXSCREEN, 1920);
    EXPECT_EQ(r.CYSCREEN, 1080);
    EXPECT_EQ(r.d_DishAttributeList, (std::deque<int>{0, 2}));
    EXPECT_EQ(r.ClassListChecked, (std::deque<int>{0, 3, 5}));
    EXPECT_EQ(r.PrinterListChecked, (std::deque<int>{11, 7}));
    // No config.ini existed before the save, so this also shows that the file, its section and its
    // key are created.
    EXPECT_EQ(QString::fromUtf8(m_folder.read(QStringLiteral("config.ini"))).contains(QStringLiteral("LANGUAGE=繁體中文")), true);
}

TEST_F(SettingsStoreTest, DialogSaveWritesKeysInOrder)
{
    SettingsDialogValues v;
    v.DishListChecked = {1};
    v.ClassListChecked = {4};
    v.PrinterListChecked = {9, 8};
    ASSERT_TRUE(SaveSettingsFromDialog(v));
    // Each count follows its entries. Dishes and printers get one numbered key per entry, while
    // the classes share a single key whose ids are joined by dashes.
    EXPECT_EQ(keysInFile(QStringLiteral("SetSystem.ini")),
              (QList<QByteArray>{"Language", "TimeOut", "RefreshTime", "PrintCount", "ServingPrint", "DetailTime",
                                 "FullScreen", "CXSCREEN", "CYSCREEN", "DishListChecked0", "DishListCount",
                                 "ClassListChecked", "ClassListCount", "PrinterListChecked0", "PrinterListChecked1",
                                 "PrintListCount"}));
    const QByteArray file = m_folder.read(QStringLiteral("SetSystem.ini"));
    // An unchecked box is written as 0, not left out. A missing ServingPrint counts as never
    // chosen, and the first-start defaults would switch it on again.
    EXPECT_TRUE(file.contains("ServingPrint=0"));
    EXPECT_TRUE(file.contains("FullScreen=0"));
    EXPECT_TRUE(file.contains("ClassListChecked=4"));
}

TEST_F(SettingsStoreTest, DialogSaveWithoutCheckedClassesWritesNoClassList)
{
    // A list from an earlier save must not survive when the operator has unchecked all classes.
    writeSeting("ClassListChecked=1-2\n");
    SettingsDialogValues v;
    ASSERT_TRUE(SaveSettingsFromDialog(v));
    const QList<QByteArray> keys = keysInFile(QStringLiteral("SetSystem.ini"));
    EXPECT_FALSE(keys.contains("ClassListChecked"));
    EXPECT_TRUE(keys.contains("ClassListCount"));
    EXPECT_TRUE(load().ClassListChecked.empty());
}

TEST_F(SettingsStoreTest, SaveRemovesHandAddedKeysButKeepsConfigIni)
{
    // The two files are treated differently: SetSystem.ini is written anew from the known keys, so
    // foreign keys and sections go, while config.ini has just its language value changed.
    writeSeting("Language=1\nMyOwnKey=42\n[OTHER]\nx=1\n");
    m_folder.write(QStringLiteral("config.ini"), "[POS]\nLOCAL_PRINT=1\nLANGUAGE=English\n[FONT]\ndish_button_textsize=26\n");
    ASSERT_TRUE(SaveSettingsFromDialog(SettingsDialogValues{}));
    const QByteArray file = m_folder.read(QStringLiteral("SetSystem.ini"));
    EXPECT_FALSE(file.contains("MyOwnKey"));
    EXPECT_FALSE(file.contains("[OTHER]"));
    EXPECT_EQ(ReadConfigLocalPrint(), 1);
    // 26 differs from the reader's default of 20, so it can only come from the kept file.
    EXPECT_EQ(ReadConfigFontSizes().dish_button_textsize, 26);
    EXPECT_TRUE(m_folder.read(QStringLiteral("config.ini")).contains("LANGUAGE=English"));
}

TEST_F(SettingsStoreTest, ConfigLanguageNameFollowsLanguage)
{
    struct Case {
        int language;
        const char* name;  // "" : LANGUAGE left as it was
    };
    const Case cases[] = {{0, "English"}, {1, "简体中文"}, {2, "繁體中文"}, {3, ""}, {-1, ""}};
    for (const Case& c : cases) {
        // Written anew in each round, so that the name left by the previous case cannot pass for
        // this one's.
        m_folder.write(QStringLiteral("config.ini"), "[POS]\nLANGUAGE=before\n");
        SettingsDialogValues v;
        v.Language = c.language;
        ASSERT_TRUE(SaveSettingsFromDialog(v));
        // An empty name stands for a language number without a name, such as 3 or -1; then the
        // word "before" must still be there.
        const QString expected = *c.name ? QString::fromUtf8(c.name) : QStringLiteral("before");
        EXPECT_TRUE(QString::fromUtf8(m_folder.read(QStringLiteral("config.ini"))).contains(QStringLiteral("LANGUAGE=") + expected))
            << c.language;
        // SetSystem.ini takes the number even when config.ini has no name for it.
        EXPECT_EQ(load().Language, QString::number(c.language));
    }
}

TEST_F(SettingsStoreTest, RefreshTimeBelowTenLoadsAsTen)
{
    struct Case {
        const char* line;  // nullptr: key missing
        const char* loaded;
    };
    // The limit is checked on the converted number, but the text itself is kept. "12abc" counts as
    // 12 and stays "12abc"; "abc" and an empty value count as 0 and are replaced by "10".
    const Case cases[] = {{"RefreshTime=5", "10"}, {nullptr, "10"},          {"RefreshTime=", "10"},
                          {"RefreshTime=abc", "10"}, {"RefreshTime=10", "10"}, {"RefreshTime=25", "25"},
                          {"RefreshTime=12abc", "12abc"}, {"RefreshTime=-50", "10"}};
    for (const Case& c : cases) {
        // Without a line, another key is written, so the section exists and just RefreshTime is
        // missing.
        writeSeting(c.line ? QByteArray(c.line) + "\n" : QByteArray("TimeOut=1\n"));
        EXPECT_EQ(load().RefreshTime, QString::fromLatin1(c.loaded)) << (c.line ? c.line : "missing");
    }
}

// The order window reaches DetailTime hours back: values past what a start time can hold
// are brought into the dialog's range, others stay as written.
TEST_F(SettingsStoreTest, DetailTimeOutsideItsRangeLoadsAtItsEdge)
{
    struct Case {
        const char* line;
        const char* loaded;
    };
    // Only a number outside the range replaces the text: 10000 becomes 9999 and -5 becomes 0. An
    // empty value and "abc" convert to 0, which is within the range, so they stay as written.
    const Case cases[] = {{"DetailTime=2000000000", "9999"},
                          {"DetailTime=10000", "9999"},
                          {"DetailTime=9999", "9999"},
                          {"DetailTime=-5", "0"},
                          {"DetailTime=-2147483648", "0"},
                          {"DetailTime=48", "48"},
                          {"DetailTime=", ""},
                          {"DetailTime=abc", "abc"}};
    for (const Case& c : cases) {
        writeSeting(QByteArray(c.line) + "\n");
        EXPECT_EQ(load().DetailTime, QString::fromLatin1(c.loaded)) << c.line;
    }
}

TEST_F(SettingsStoreTest, DatabaseTimeoutsFromConfigIni)
{
    struct Case {
        QByteArray body;
        int login, read, write;
    };
    // 0 is the result for a missing key, a negative number and text that is no number alike. A
    // login timeout of 100000 is cut to 300 seconds.
    const Case cases[] = {
        {"", 0, 0, 0},
        {"[DB]\nLOGIN_TIMEOUT=2\nREAD_TIMEOUT=7\nWRITE_TIMEOUT=9\n", 2, 7, 9},
        {"[db]\nlogin_timeout=3\n", 3, 0, 0},
        {"[DB]\nLOGIN_TIMEOUT=0\nREAD_TIMEOUT=-4\nWRITE_TIMEOUT=x\n", 0, 0, 0},
        {"[DB]\nLOGIN_TIMEOUT=100000\n", 300, 0, 0},
    };
    for (const Case& c : cases) {
        m_folder.write(QStringLiteral("config.ini"), c.body);
        const ConfigDatabaseTimeouts t = ReadConfigDatabaseTimeouts();
        EXPECT_EQ(t.loginSeconds, c.login) << c.body.constData();
        EXPECT_EQ(t.readSeconds, c.read) << c.body.constData();
        EXPECT_EQ(t.writeSeconds, c.write) << c.body.constData();
    }
}

TEST_F(SettingsStoreTest, ClassListSplitsAtDashes)
{
    struct Case {
        const char* line;
        std::deque<int> ids;
    };
    // An empty value gives no ids at all, but an empty or unreadable piece between dashes gives 0:
    // "3--5" becomes 3, 0, 5 and "x-4" becomes 0, 4. ClassCount is a different key, so that case
    // has no list.
    const Case cases[] = {{"ClassListChecked=0-3-5", {0, 3, 5}}, {"ClassListChecked=7", {7}},
                          {"ClassListChecked=", {}},             {"ClassCount=1", {}},
                          {"ClassListChecked=3--5", {3, 0, 5}},  {"ClassListChecked=x-4", {0, 4}}};
    for (const Case& c : cases) {
        writeSeting(QByteArray(c.line) + "\n");
        EXPECT_EQ(load().ClassListChecked, c.ids) << c.line;
    }
}

TEST_F(SettingsStoreTest, ScreenDefaultsOnlyForMissingKeys)
{
    struct Case {
        const char* body;
        int firstW, firstH, laterW, laterH;
    };
    // A stored 0 is a value and is not replaced. Width and height are handled apart: with only the
    // width stored, the later load gives 1920 by 768.
    const Case cases[] = {
        {"TimeOut=1\n", 0, 0, 1366, 768},
        {"CXSCREEN=1920\nCYSCREEN=1080\n", 1920, 1080, 1920, 1080},
        {"CXSCREEN=0\nCYSCREEN=0\n", 0, 0, 0, 0},
        {"CXSCREEN=1920\n", 1920, 0, 1920, 768},
    };
    for (const Case& c : cases) {
        writeSeting(c.body);
        // Both loads read the same file, so the difference between them comes from the flag alone.
        const SetingIniInfo first = load(false);
        const SetingIniInfo later = load(true);
        EXPECT_EQ(first.CXSCREEN, c.firstW) << c.body;
        EXPECT_EQ(first.CYSCREEN, c.firstH) << c.body;
        EXPECT_EQ(later.CXSCREEN, c.laterW) << c.body;
        EXPECT_EQ(later.CYSCREEN, c.laterH) << c.body;
    }
}

TEST_F(SettingsStoreTest, MissingFileReadsAsDefaults)
{
    const SetingIniInfo r = load(false);
    EXPECT_FALSE(r.ServingPrint);
    EXPECT_EQ(r.PrintCount, QString());
    EXPECT_EQ(r.TimeOut, QString());
    EXPECT_EQ(r.DetailTime, QString());
    EXPECT_EQ(r.Language, QString());
    // The refresh time is the one text field that is not empty here, because the lower limit of 10
    // also applies to a missing key.
    EXPECT_EQ(r.RefreshTime, QStringLiteral("10"));
    EXPECT_EQ(r.FullScreen, 0);
    EXPECT_TRUE(r.d_DishAttributeList.empty());
    EXPECT_TRUE(r.PrinterListChecked.empty());
    EXPECT_TRUE(r.ClassListChecked.empty());
}

TEST_F(SettingsStoreTest, LoadReplacesListsOfAReusedRecord)
{
    writeSeting("DishListCount=1\nDishListChecked0=4\nPrintListCount=1\nPrinterListChecked0=2\nClassListChecked=1\n");
    SetingIniInfo r;
    LoadSetingIniInfo(r, true);
    // The second load into the same record must clear the lists first; appending would give {4,
    // 4}.
    LoadSetingIniInfo(r, true);
    EXPECT_EQ(r.d_DishAttributeList, std::deque<int>{4});
    EXPECT_EQ(r.PrinterListChecked, std::deque<int>{2});
    EXPECT_EQ(r.ClassListChecked, std::deque<int>{1});
}

TEST_F(SettingsStoreTest, IndexedListsFollowTheirCounts)
{
    // The count decides, not the keys: three dishes are read although number 1 is missing, and
    // with a count of 0 the stored printer 9 is ignored.
    writeSeting("DishListCount=3\nDishListChecked0=2\nDishListChecked2=5\nPrintListCount=0\nPrinterListChecked0=9\n");
    const SetingIniInfo r = load();
    EXPECT_EQ(r.d_DishAttributeList, (std::deque<int>{2, 0, 5}));  // a missing item reads as 0
    EXPECT_TRUE(r.PrinterListChecked.empty());
}

TEST_F(SettingsStoreTest, RewriteAfterToolKeepsEveryStoredChoice)
{
    writeSeting(
        "Language=1\nTimeOut=20\nRefreshTime=12\nPrintCount=2\nServingPrint=1\nDetailTime=24\nFullScreen=1\n"
        "CXSCREEN=1920\nCYSCREEN=1080\nDishListCount=2\nDishListChecked0=0\nDishListChecked1=1\n"
        "ClassListChecked=0-1\nClassListCount=2\nPrintListCount=2\nPrinterListChecked0=5\nPrinterListChecked1=9\n");
    // Loaded without screen defaults, as a rewrite needs it: a size filled in by the load would
    // otherwise be saved as if it had been chosen.
    const SetingIniInfo before = load(false);
    ASSERT_TRUE(WriteSetingIniInfo(before));
    const SetingIniInfo after = load(false);
    EXPECT_EQ(after.CXSCREEN, 1920);
    EXPECT_EQ(after.CYSCREEN, 1080);
    EXPECT_EQ(after.FullScreen, 1);
    EXPECT_EQ(after.Language, QStringLiteral("1"));
    EXPECT_EQ(after.TimeOut, QStringLiteral("20"));
    EXPECT_EQ(after.RefreshTime, QStringLiteral("12"));
    EXPECT_EQ(after.PrintCount, QStringLiteral("2"));
    EXPECT_EQ(after.DetailTime, QStringLiteral("24"));
    EXPECT_TRUE(after.ServingPrint);
    EXPECT_EQ(after.d_DishAttributeList, (std::deque<int>{0, 1}));
    EXPECT_EQ(after.ClassListChecked, (std::deque<int>{0, 1}));
    EXPECT_EQ(after.PrinterListChecked, (std::deque<int>{5, 9}));
    const QByteArray file = m_folder.read(QStringLiteral("SetSystem.ini"));
    // The record holds no count of its own, so the writer derives it from the two ids in the list.
    EXPECT_TRUE(file.contains("ClassListCount=2")) << file.constData();
    EXPECT_TRUE(QString::fromUtf8(m_folder.read(QStringLiteral("config.ini"))).contains(QStringLiteral("LANGUAGE=简体中文")));

    // The single-list writes change their list and keep the rest.
    ASSERT_TRUE(WriteClassListChecked({0, 3, 5}));
    ASSERT_TRUE(WritePrinterListChecked({6}));
    const SetingIniInfo lists = load();
    EXPECT_EQ(lists.ClassListChecked, (std::deque<int>{0, 3, 5}));
    // The list went from two printers to one, so its count has to go down with it; a count left at
    // 2 would bring a second entry back.
    EXPECT_EQ(lists.PrinterListChecked, (std::deque<int>{6}));
    EXPECT_EQ(lists.TimeOut, QStringLiteral("20"));
    EXPECT_EQ(lists.CXSCREEN, 1920);
}

// The rewrite takes what a load found, so it must neither turn missing values into stored ones nor
// write a count that its entries do not match.
TEST_F(SettingsStoreTest, RewriteWritesNoCountWithoutItsEntries)
{
    struct Case {
        const char* name;
        QByteArray stored;
        int cx;  // the screen width the next start reads without screen defaults
        std::deque<int> printers;
    };
    // A missing width loads as 0 and must not be written, because a stored 0 would keep the 1366
    // default from ever applying. A count of 2 without entries loads as {0, 0}, and those two
    // zeros are then written as real entries.
    const Case cases[] = {
        {"no screen size stays no screen size", "PrintListCount=1\nPrinterListChecked0=4\n", 0, {4}},
        {"a count whose entries are missing keeps their places",
         "CXSCREEN=1366\nCYSCREEN=768\nPrintListCount=2\n",
         1366,
         {0, 0}},
        {"no printers", "CXSCREEN=1366\nCYSCREEN=768\n", 1366, {}},
    };
    for (const Case& c : cases) {
        writeSeting(c.stored);
        ASSERT_TRUE(WriteSetingIniInfo(load(false))) << c.name;
        const SetingIniInfo r = load(false);
        EXPECT_EQ(r.CXSCREEN, c.cx) << c.name;
        EXPECT_EQ(r.PrinterListChecked, c.printers) << c.name;
        // Every count in the file has as many entries as it says.
        const QList<QByteArray> keys = keysInFile(QStringLiteral("SetSystem.ini"));
        // Matches the numbered keys by their common beginning; PrintListCount starts differently
        // and is not counted.
        const auto entries = std::count_if(keys.begin(), keys.end(),
                                           [](const QByteArray& k) { return k.startsWith("PrinterListChecked"); });
        EXPECT_EQ(entries, static_cast<qsizetype>(c.printers.size())) << c.name;
        // When no width was stored, the key itself must be absent, not merely 0.
        EXPECT_FALSE(keys.contains("CXSCREEN") && c.cx == 0) << c.name;
    }
}

TEST_F(SettingsStoreTest, RewriteNamesTheLanguageByItsNumber)
{
    struct Case {
        const char* language;
        const char* name;
    };
    // An empty value shows the built-in Simplified Chinese texts, and config.ini says so.
    const Case cases[] = {{"2", "繁體中文"}, {"", "简体中文"}, {"x", "English"}, {"7", "before"}};
    for (const Case& c : cases) {
        m_folder.write(QStringLiteral("config.ini"), "[POS]\nLANGUAGE=before\n");
        SetingIniInfo r;
        r.Language = QString::fromUtf8(c.language);
        ASSERT_TRUE(WriteSetingIniInfo(r));
        EXPECT_TRUE(QString::fromUtf8(m_folder.read(QStringLiteral("config.ini"))).contains(QStringLiteral("LANGUAGE=") + QString::fromUtf8(c.name)))
            << c.language;
        // The text goes back unchanged, so "x" stays "x" in SetSystem.ini although config.ini now
        // says English.
        EXPECT_EQ(load().Language, r.Language);
    }
}

TEST_F(SettingsStoreTest, ClassListWriteOfNoIdsIsEmpty)
{
    // There is no SetSystem.ini yet, so the single-list write also has to create the file.
    ASSERT_TRUE(WriteClassListChecked({}));
    // This writer keeps the key with an empty value, unlike the dialog save, which leaves the key
    // out. Both load as an empty list.
    EXPECT_TRUE(m_folder.read(QStringLiteral("SetSystem.ini")).contains("ClassListChecked=\n"));
    EXPECT_TRUE(m_folder.read(QStringLiteral("SetSystem.ini")).contains("ClassListCount=0"));
    EXPECT_TRUE(load().ClassListChecked.empty());
}

// A save writes both files or neither: whichever of the two cannot be written, the other
// keeps its bytes, and the save reports the failure.
TEST_F(SettingsStoreTest, ASaveThatCannotWriteOneFileWritesNeither)
{
    const QByteArray storedSeting = "[SETING]\nLanguage=1\nTimeOut=7\nCXSCREEN=1920\nCYSCREEN=1080\n";
    const QByteArray storedConfig = "[POS]\nLANGUAGE=简体中文\nLOCAL_PRINT=1\n";
    struct Case {
        const char* name;
        QString blocked;  // made a folder, so no file can take its place or be opened
        // The lambdas hold references to english and record, so those two must be filled before
        // the loop and outlive the cases.
        std::function<bool()> save;
    };
    SettingsDialogValues english;
    english.Language = 0;
    english.TimeOut = 30;
    SetingIniInfo record;
    record.Language = QStringLiteral("2");
    record.TimeOut = QStringLiteral("40");
    const Case cases[] = {
        {"dialog save, SetSystem.ini blocked", QStringLiteral("SetSystem.ini"),
         [&] { return SaveSettingsFromDialog(english); }},
        {"dialog save, config.ini blocked", QStringLiteral("config.ini"),
         [&] { return SaveSettingsFromDialog(english); }},
        {"rewrite, SetSystem.ini blocked", QStringLiteral("SetSystem.ini"), [&] { return WriteSetingIniInfo(record); }},
        {"rewrite, config.ini blocked", QStringLiteral("config.ini"), [&] { return WriteSetingIniInfo(record); }},
    };
    for (const Case& c : cases) {
        // The previous round left one of these names as a folder, which would stop the file from
        // being written again. Each name is tried as a folder and as a file; the attempt that does
        // not fit fails without harm, so the results are ignored.
        for (const QString& name : {QStringLiteral("SetSystem.ini"), QStringLiteral("config.ini")}) {
            QDir(m_folder.path()).rmdir(name);
            QFile::remove(m_folder.file(name));
        }
        m_folder.write(QStringLiteral("SetSystem.ini"), storedSeting);
        m_folder.write(QStringLiteral("config.ini"), storedConfig);
        // The file has to go first, because a folder cannot be made under a name that is in use.
        ASSERT_TRUE(QFile::remove(m_folder.file(c.blocked)));
        ASSERT_TRUE(QDir(m_folder.path()).mkdir(c.blocked));
        EXPECT_FALSE(c.save()) << c.name;
        const QString other =
            c.blocked == QStringLiteral("config.ini") ? QStringLiteral("SetSystem.ini") : QStringLiteral("config.ini");
        // Compares all bytes, so writing the same settings in another form would count as a change
        // too.
        EXPECT_EQ(m_folder.read(other), other == QStringLiteral("config.ini") ? storedConfig : storedSeting) << c.name;
    }
}

TEST_F(SettingsStoreTest, AConfigIniThatCannotBeWrittenLeavesSetSystemIniAsItWas)
{
    // A read-only config.ini (the installation's) refuses the language; the station's own
    // file must not take the new values alone. Root may write any file: then nothing to see.
    const QByteArray storedSeting = "[SETING]\nLanguage=1\nTimeOut=7\n";
    m_folder.write(QStringLiteral("SetSystem.ini"), storedSeting);
    m_folder.write(QStringLiteral("config.ini"), "[POS]\nLANGUAGE=简体中文\n");
    QFile config(m_folder.file(QStringLiteral("config.ini")));
    ASSERT_TRUE(config.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // Tries the real access instead of asking for the user's id, so it holds for any user with
    // such rights. ReadWrite does not truncate, so the probe leaves the content alone.
    if (QFile(config.fileName()).open(QIODevice::ReadWrite))
        GTEST_SKIP() << "this user writes read-only files";
    SettingsDialogValues english;
    english.Language = 0;
    EXPECT_FALSE(SaveSettingsFromDialog(english));
    // Holds only if the refusal by config.ini is noticed before SetSystem.ini has been replaced,
    // or if the replacement is taken back.
    EXPECT_EQ(m_folder.read(QStringLiteral("SetSystem.ini")), storedSeting);
    EXPECT_TRUE(
        QString::fromUtf8(m_folder.read(QStringLiteral("config.ini"))).contains(QStringLiteral("LANGUAGE=简体中文")));
}

TEST_F(SettingsStoreTest, DamagedSettingsFilesFallBackToDefaults)
{
    QByteArray random(32 * 1024, '\0');
    // The fixed seed produces the same bytes in each run, so a failure can be repeated.
    QRandomGenerator gen(515);
    for (char& b : random)
        b = static_cast<char>(gen.bounded(256));
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // In the truncated case RefreshTime reads as 2 and is raised to 10, the same result as for a
    // missing key. In the UTF-16 case a NUL follows each character, so the section name is not
    // recognised. The huge counts must end at the loader's limit and not fill the memory.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"binary", random},
        {"truncated", QByteArray("[SETING]\nRefreshTime=2")},
        {"zeros", QByteArray(1000, '\0')},
        {"UTF-16", literalBytes("\xFF\xFE[\0S\0E\0T\0I\0N\0G\0]\0")},
        {"huge counts", QByteArray("[SETING]\nDishListCount=2000000000\nPrintListCount=99999999999\n")},
    };
    for (const Case& c : cases) {
        m_folder.write(QStringLiteral("SetSystem.ini"), c.bytes);
        // The same bytes go into both files, so the readers of config.ini meet the damage as well.
        m_folder.write(QStringLiteral("config.ini"), c.bytes);
        const SetingIniInfo r = load(false);
        EXPECT_EQ(r.RefreshTime, QStringLiteral("10")) << c.name;
        EXPECT_EQ(r.CXSCREEN, 0) << c.name;
        EXPECT_LE(r.d_DishAttributeList.size(), 10000u) << c.name;
        const ConfigFontSizes f = ReadConfigFontSizes();
        EXPECT_EQ(f.operate_button_textsize, 20) << c.name;
        EXPECT_EQ(ReadConfigLocalPrint(), 0) << c.name;
    }
}

TEST_F(SettingsStoreTest, ConfigReadersDefaultsAndValues)
{
    // There is no config.ini yet, so these are the defaults.
    ConfigFontSizes none = ReadConfigFontSizes();
    EXPECT_EQ(none.operate_button_textsize, 20);
    EXPECT_EQ(none.dish_button_textsize, 20);
    EXPECT_EQ(none.table_button_textsize, 20);
    EXPECT_EQ(none.desk_button_textsize, 20);
    EXPECT_EQ(none.table_dish_button_textsize, 20);
    EXPECT_EQ(ReadConfigLocalPrint(), 0);

    // Each size gets its own number, so a reader that mixed up two keys would be noticed. The
    // lower-case section and key names must be found as well.
    m_folder.write(QStringLiteral("config.ini"),
                   "[pos]\nlocal_print=1\n[FONT]\noperate_button_textsize=11\ndish_button_textsize=12\n"
                   "table_button_textsize=13\ndesk_button_textsize=big\ntable_dish_button_textsize=15\n");
    const ConfigFontSizes f = ReadConfigFontSizes();
    EXPECT_EQ(f.operate_button_textsize, 11);
    EXPECT_EQ(f.dish_button_textsize, 12);
    EXPECT_EQ(f.table_button_textsize, 13);
    // The default of 20 applies to a missing key; a value that is no number converts to 0.
    EXPECT_EQ(f.desk_button_textsize, 0);  // present but not a number
    EXPECT_EQ(f.table_dish_button_textsize, 15);
    EXPECT_EQ(ReadConfigLocalPrint(), 1);
}

TEST_F(SettingsStoreTest, FastRefreshOnlyWithOne)
{
    EXPECT_FALSE(ReadConfigFastRefresh());  // no config.ini at all
    struct Case {
        const char* config;
        bool on;
    };
    // Nothing but the number 1 switches it on: "yes" converts to 0 and 2 is not accepted either.
    // The key counts in the POS section only, in any case.
    const Case cases[] = {
        {"[POS]\nLOCAL_PRINT=0\n", false},   {"[POS]\nFAST_REFRESH=0\n", false},   {"[POS]\nFAST_REFRESH=1\n", true},
        {"[pos]\nfast_refresh=1\n", true},   {"[POS]\nFAST_REFRESH=yes\n", false}, {"[POS]\nFAST_REFRESH=2\n", false},
        {"[FONT]\nFAST_REFRESH=1\n", false},
    };
    for (const Case& c : cases) {
        m_folder.write(QStringLiteral("config.ini"), c.config);
        EXPECT_EQ(ReadConfigFastRefresh(), c.on) << c.config;
    }
}

TEST_F(SettingsStoreTest, DishAttributeFileByLanguage)
{
    // The empty language stands for the file without a suffix, DishAttributeEntry.ini.
    const QStringList languages{QString(), QStringLiteral("English"), QStringLiteral("简体中文"), QStringLiteral("繁體中文")};
    for (const QString& lang : languages) {
        // The language is part of the entry's name, so loading the wrong file shows in the name.
        m_folder.write(QStringLiteral("program/DishAttributeEntry%1.ini").arg(lang),
                       "[AttributeEntry]\nnum=1\nAttribute0=name of [" + lang.toUtf8() + "]\nWidth0=120\nSqlField0=item_name1\n");
    }
    for (const QString& lang : languages) {
        std::deque<DishAttributeEntry> list;
        EXPECT_TRUE(LoadDishAttributeEntries(list, lang));
        ASSERT_EQ(list.size(), 1u) << lang.toStdString();
        EXPECT_EQ(list[0].name, QStringLiteral("name of [") + lang + QStringLiteral("]"));
        EXPECT_EQ(list[0].width, QStringLiteral("120"));
        EXPECT_EQ(list[0].sqlField, QStringLiteral("item_name1"));
        EXPECT_EQ(DishAttributeFilePath(lang), m_folder.file(QStringLiteral("program/DishAttributeEntry%1.ini").arg(lang)));
    }
    // The language in use decides: a language whose file is missing still names it.
    LanguageTable().LoadLanguage(QStringLiteral("繁體中文"));
    std::deque<DishAttributeEntry> inUse;
    // Called without a language, the load follows the one set by LoadLanguage above.
    EXPECT_TRUE(LoadDishAttributeEntries(inUse));
    ASSERT_EQ(inUse.size(), 1u);
    EXPECT_EQ(inUse[0].name, QStringLiteral("name of [繁體中文]"));
}

TEST_F(SettingsStoreTest, DishAttributeEntriesAppendInFileOrder)
{
    // num=3 covers the numbers 0 to 2. Number 1 has no keys and becomes an empty entry, so the
    // later one keeps its place; Attribute3 lies beyond num and is not read.
    m_folder.write(QStringLiteral("program/DishAttributeEntry.ini"),
                   "[AttributeEntry]\nnum=3\nAttribute0=A\nSqlField0=quantity\nAttribute2=C\nWidth2=9\nSqlField2=item_name2\n"
                   "Attribute3=beyond num\n");
    // Starts with one entry in the list: this loader adds to what is there, 1 + 3 = 4, while
    // loading a settings record replaces its lists. A caller that reuses a list has to clear it
    // first.
    std::deque<DishAttributeEntry> list(1);
    EXPECT_TRUE(LoadDishAttributeEntries(list, QString()));
    ASSERT_EQ(list.size(), 4u);  // appended after what was there
    EXPECT_EQ(list[1].name, QStringLiteral("A"));
    EXPECT_EQ(list[1].sqlField, QStringLiteral("quantity"));
    EXPECT_EQ(list[2].name, QString());
    EXPECT_EQ(list[3].name, QStringLiteral("C"));
    EXPECT_EQ(list[3].width, QStringLiteral("9"));
}

TEST_F(SettingsStoreTest, DishAttributeBadFilesGiveFewOrNoEntries)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        size_t maxEntries;
    };
    // The binary case does contain num=3, but the NUL inside the header breaks the section name,
    // so the key belongs to no known section. A huge num is limited to 10000 entries.
    const Case cases[] = {
        {"empty", QByteArray(), 0},
        {"no num", QByteArray("[AttributeEntry]\nAttribute0=A\n"), 0},
        {"negative num", QByteArray("[AttributeEntry]\nnum=-4\n"), 0},
        {"binary", literalBytes("\x00\xFF\x13[Attr\x00ibuteEntry]\nnum=3"), 0},
        {"huge num", QByteArray("[AttributeEntry]\nnum=2147483647\n"), 10000},
    };
    for (const Case& c : cases) {
        m_folder.write(QStringLiteral("program/DishAttributeEntry.ini"), c.bytes);
        std::deque<DishAttributeEntry> list;
        // An unusable file is not reported as a failure, and neither is a missing one below, so a
        // caller has to look at the list and not at the result.
        EXPECT_TRUE(LoadDishAttributeEntries(list, QString())) << c.name;
        EXPECT_LE(list.size(), c.maxEntries) << c.name;
    }
    QFile::remove(m_folder.file(QStringLiteral("program/DishAttributeEntry.ini")));
    std::deque<DishAttributeEntry> missing;
    EXPECT_TRUE(LoadDishAttributeEntries(missing, QString()));
    EXPECT_TRUE(missing.empty());
}

TEST_F(SettingsStoreTest, LongAttributeNamesAreCut)
{
    // A name of 400 bytes is cut to 259, a smaller limit than the 511 bytes of an ordinary profile
    // value.
    m_folder.write(QStringLiteral("program/DishAttributeEntry.ini"), "[AttributeEntry]\nnum=1\nAttribute0=" + QByteArray(400, 'n') + "\n");
    std::deque<DishAttributeEntry> list;
    ASSERT_TRUE(LoadDishAttributeEntries(list, QString()));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name.size(), 259);
}

TEST_F(SettingsStoreTest, ShippedDishAttributeFilesDescribeTheThreeFields)
{
    // Replaces the folder from SetUp with the station files in the source tree; TearDown clears it
    // again.
    qv::platform::setProgramFolderOverride(sourceDir() + QStringLiteral("/res/station"));
    for (const QString& lang : {QString(), QStringLiteral("English"), QStringLiteral("简体中文"), QStringLiteral("繁體中文")}) {
        std::deque<DishAttributeEntry> list;
        ASSERT_TRUE(LoadDishAttributeEntries(list, lang));
        ASSERT_EQ(list.size(), 3u) << lang.toStdString();
        QStringList fields;
        for (const DishAttributeEntry& e : list) {
            EXPECT_FALSE(e.name.isEmpty()) << lang.toStdString();
            fields << e.sqlField;
        }
        // The order must be the same in all four files, because the stored dish choices are row
        // numbers in this list. With another order a change of language would select other fields.
        EXPECT_EQ(fields, (QStringList{QStringLiteral("item_name1"), QStringLiteral("item_name2"), QStringLiteral("quantity")}));
    }
}

TEST_F(SettingsStoreTest, WorkingFolderHasTrailingSlash)
{
    // The slash is part of the result, so callers can append a file name directly, as the path
    // below shows.
    EXPECT_EQ(CBrowseDir::GetCurrentDir(), QDir::currentPath() + QStringLiteral("/"));
    EXPECT_EQ(SetSystemIniPath(), QDir::currentPath() + QStringLiteral("/SetSystem.ini"));
}
}  // namespace

// A dialog that could not reach the database offers no printers or stations: saving it
// must not take the station's choices away.
TEST_F(SettingsStoreTest, SaveWithoutFilledListsKeepsTheStoredChoices)
{
    const QByteArray stored = "ClassListChecked=3-5\nClassListCount=2\nPrintListCount=2\nPrinterListChecked0=11\n"
                              "PrinterListChecked1=7\n";
    struct Case {
        const char* name;
        bool keepPrinters, keepClasses;
        // What the lists must hold after the save; the dialog's own lists stay empty in all the
        // cases.
        std::deque<int> printers, classes;
    };
    // The flags tell an empty list that means "nothing chosen" from one that could not be filled.
    // With the flag off, the empty list is saved and the stored choices go; with it on, they stay.
    // The two lists are handled apart.
    const Case cases[] = {
        {"neither list filled", true, true, {11, 7}, {3, 5}},
        {"only the printers filled", false, true, {}, {3, 5}},
        {"only the stations filled", true, false, {11, 7}, {}},
        {"both filled and left empty", false, false, {}, {}},
    };
    for (const Case& c : cases) {
        writeSeting("TimeOut=1\n" + stored);
        SettingsDialogValues v;
        v.keepStoredPrinters = c.keepPrinters;
        v.keepStoredClasses = c.keepClasses;
        // Differs from the stored TimeOut=1, which proves that the save did take place and did not
        // simply leave the file alone.
        v.TimeOut = 30;
        ASSERT_TRUE(SaveSettingsFromDialog(v)) << c.name;
        const SetingIniInfo r = load();
        EXPECT_EQ(r.PrinterListChecked, c.printers) << c.name;
        EXPECT_EQ(r.ClassListChecked, c.classes) << c.name;
        EXPECT_EQ(r.TimeOut, QStringLiteral("30")) << c.name;  // the rest is the dialog's
    }
    // Kept as they stood, also values the loader would read differently, and no list at all.
    writeSeting("ClassListChecked=0-x-" + QByteArray(600, '7') +
                "\nPrintListCount=3\nPrinterListChecked0=a\nPrinterListChecked2=9\n");
    SettingsDialogValues keep;
    keep.keepStoredPrinters = keep.keepStoredClasses = true;
    ASSERT_TRUE(SaveSettingsFromDialog(keep));
    const QByteArray file = m_folder.read(QStringLiteral("SetSystem.ini"));
    // The 600 digits exceed the 511 bytes a read returns and the x would load as 0, so keeping the
    // list by loading and writing it again would change it. The stored text has to be copied.
    EXPECT_TRUE(file.contains("\nClassListChecked=0-x-" + QByteArray(600, '7') + "\n"));
    EXPECT_TRUE(file.contains("\nPrinterListChecked0=a\nPrinterListChecked2=9\nPrintListCount=3\n"));
    // The gap at number 1 stays a gap, although a load would read it as 0.
    EXPECT_FALSE(file.contains("PrinterListChecked1"));
    // No count was stored with this class list, so none is added.
    EXPECT_FALSE(file.contains("ClassListCount"));
    // Without a stored file there is nothing to keep, and the save must still succeed without
    // inventing an empty list.
    QFile::remove(m_folder.file(QStringLiteral("SetSystem.ini")));
    ASSERT_TRUE(SaveSettingsFromDialog(keep));
    EXPECT_TRUE(load().PrinterListChecked.empty());
    EXPECT_FALSE(m_folder.read(QStringLiteral("SetSystem.ini")).contains("PrintListCount"));
}

// As many entries as the loader accepts, through every writer and back.
TEST_F(SettingsStoreTest, TenThousandEntriesRoundTrip)
{
    // Runs from 10000 down to 1, so no entry equals the 0 that a lost entry would read as, and a
    // list sorted on the way would be noticed.
    std::deque<int> many;
    for (int i = 0; i < 10000; ++i)
        many.push_back(10000 - i);
    SettingsDialogValues v;
    v.DishListChecked = many;
    v.PrinterListChecked = many;
    v.ClassListChecked = {0, 3, 5};  // one value, read back up to 511 bytes
    ASSERT_TRUE(SaveSettingsFromDialog(v));
    SetingIniInfo r = load();
    EXPECT_EQ(r.d_DishAttributeList, many);
    EXPECT_EQ(r.PrinterListChecked, many);

    // The three writers work on the same file in turn. The last one changes only the classes, so
    // the long lists must have come through all of them unchanged.
    ASSERT_TRUE(WriteSetingIniInfo(r));
    ASSERT_TRUE(WritePrinterListChecked(many));
    ASSERT_TRUE(WriteClassListChecked({2, 4}));
    r = load();
    EXPECT_EQ(r.d_DishAttributeList, many);
    EXPECT_EQ(r.PrinterListChecked, many);
    EXPECT_EQ(r.ClassListChecked, (std::deque<int>{2, 4}));
}
