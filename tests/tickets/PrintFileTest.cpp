// File mode of the print channel: .pf files, their names and their bytes.
#include "tickets/PrintChannel.h"
#include "tickets/ServingDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TicketsTestSupport.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// Checks the file mode of the print channel: WritePrintTask must leave one complete UTF-16LE file
// per document, named from its serial, the clock and a sequence number. The fixture fills the
// channel options with a temporary folder, a settable clock and a hook that records the names
// tried; a test may still change them before init() hands them over and runs PrintInit. The later
// tests check how PrintInit picks file or row mode from the server address, and which folder it
// uses. They work through environment variables and channel state shared by the process, so the
// variables must be set before PrintInit runs.
JsonValue document(int serial, const QString& name = QStringLiteral("宫保鸡丁"))
{
    JsonValue doc;
    doc["template"].SetString(QStringLiteral("send_order"));
    doc["serial"].SetInt(serial);
    doc["items"].MakeArray();
    JsonValue item;
    item["name"].SetString(name);
    item["num"].SetDouble(1.5);
    doc["items"].Append(item);
    return doc;
}

// The byte order mark FF FE comes first, then the low byte of each unit: U+83DC follows as DC 83.
QByteArray utf16leWithBom(const QString& text) { return QByteArray("\xFF\xFE", 2) + utf16le(text); }

// A file that can't be opened yields a marker text, so a missing file can't pass for an empty one
// in a comparison.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

class PrintFileTest : public ::testing::Test {
protected:
    // Fills the options without applying them, which lets a test replace the folder or the hook
    // before it calls init().
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        options.serverAddress = QStringLiteral("127.0.0.1");
        options.printFolder = folder.path();  // without a separator: PrintInit appends it
        options.localPrint = 1;
        // The lambda reads the member at each call, so a test can move the time after init() by
        // assigning to clock.
        options.clock = [this] { return clock; };
        options.fileNameTried = [this](const QString& path) { tried << path; };
    }
    void init()
    {
        SetPrintChannelOptions(options);
        PrintInit({});
    }
    // Hidden files are listed too, so a leftover temporary file with a leading dot would also be
    // noticed.
    QStringList files() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QTemporaryDir folder;
    PrintChannelOptions options;
    // Single-digit parts show the padding in file names: hour and minute take two digits, second
    // and millisecond none, so 9:05:07.045 gives 0905745 and 23:59:00.000 gives 235900.
    QTime clock = QTime(9, 5, 7, 45);
    QStringList tried;
};

TEST_F(PrintFileTest, LoopbackServerWritesByteExactFilesNamedByTheClock)
{
    init();
    EXPECT_TRUE(qv::tickets::PrintChannel().fileMode);
    EXPECT_EQ(qv::tickets::PrintChannel().printFolder, folder.path() + QLatin1Char('/'));
    const JsonValue doc = document(15);
    // The flag differs between the two writes of the same document, yet both files must hold the
    // same bytes; the sequence number alone tells their names apart.
    ASSERT_TRUE(WritePrintTask(doc, true));
    ASSERT_TRUE(WritePrintTask(doc, false));  // same millisecond
    clock = QTime(23, 59, 0, 0);
    ASSERT_TRUE(WritePrintTask(document(7), true));
    EXPECT_EQ(files(), (QStringList{QStringLiteral("15_0905745_1.pf"), QStringLiteral("15_0905745_2.pf"),
                                    QStringLiteral("7_235900_1.pf")}));
    EXPECT_EQ(readAll(folder.filePath(QStringLiteral("15_0905745_1.pf"))), utf16leWithBom(doc.ToText()));
    EXPECT_EQ(readAll(folder.filePath(QStringLiteral("15_0905745_2.pf"))), utf16leWithBom(doc.ToText()));
    // Nothing but the .pf files stays behind (no temporary files).
    EXPECT_EQ(files().size(), 3);
}

// The next number is one above the largest in use for the same serial and time, not the first free
// one: 9 gives 10 although 1 to 8 are free. The name ending in x has no number, and 40 belongs to
// serial 16, so neither counts.
TEST_F(PrintFileTest, SequenceFollowsTheLargestExistingNumber)
{
    init();
    QFile(folder.filePath(QStringLiteral("15_0905745_9.pf"))).open(QIODevice::WriteOnly);
    QFile(folder.filePath(QStringLiteral("15_0905745_x.pf"))).open(QIODevice::WriteOnly);
    QFile(folder.filePath(QStringLiteral("16_0905745_40.pf"))).open(QIODevice::WriteOnly);
    EXPECT_EQ(getNextFileName(QStringLiteral("15")), folder.filePath(QStringLiteral("15_0905745_10.pf")));
}

TEST_F(PrintFileTest, SerialOfOtherTypes)
{
    init();
    struct Case {
        const char* what;
        std::function<void(JsonValue&)> set;
        const char* prefix;
    };
    // A missing serial or one given as text counts as 0, even the text "15"; true counts as 1, and
    // a negative number keeps its sign in the name.
    const std::vector<Case> cases = {
        {"missing", [](JsonValue&) {}, "0_"},
        {"text", [](JsonValue& d) { d["serial"].SetString(QStringLiteral("15")); }, "0_"},
        {"boolean", [](JsonValue& d) { d["serial"].SetBool(true); }, "1_"},
        {"negative", [](JsonValue& d) { d["serial"].SetInt(-3); }, "-3_"},
    };
    for (const Case& c : cases) {
        // The hook appends to this list, so it is emptied for each case; a size of 1 then means
        // that the first name tried was accepted.
        tried.clear();
        JsonValue d;
        d["template"].SetString(QStringLiteral("send_order"));
        c.set(d);
        EXPECT_TRUE(WritePrintTask(d, true)) << c.what;
        ASSERT_EQ(tried.size(), 1) << c.what;
        // Only the start of the name is compared, since the first two cases share the serial 0 and
        // the second one gets a higher sequence number.
        EXPECT_TRUE(tried[0].startsWith(folder.filePath(QString::fromLatin1(c.prefix)))) << c.what;
    }
}

TEST_F(PrintFileTest, UnwritableFolderTriesFiveNamesThenGivesUp)
{
    // A plain file where the folder should be: not writable, not even for root.
    QFile blocker(folder.filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The path leads through a plain file, so creating anything below it fails whatever the
    // permissions are.
    options.printFolder = blocker.fileName() + QLatin1Char('/');
    init();
    EXPECT_FALSE(WritePrintTask(document(15), true));
    const QString base = blocker.fileName() + QLatin1Char('/');
    // Each new attempt adds one more dash after the serial and looks up the sequence number
    // afresh, which stays 1 because no file was ever made.
    EXPECT_EQ(tried, (QStringList{base + "15_0905745_1.pf", base + "15-_0905745_1.pf", base + "15--_0905745_1.pf",
                                  base + "15---_0905745_1.pf", base + "15----_0905745_1.pf"}));
    EXPECT_EQ(files(), QStringList{QStringLiteral("blocked")});
}

TEST_F(PrintFileTest, TakenNameIsNeverReplaced)
{
    // Another writer took the name between naming and renaming: the next attempt is used.
    init();
    // The hook runs once the name is chosen and before the file appears under it, which is the gap
    // another writer could use. It takes the first name only, so the second attempt finds a free
    // one.
    options.fileNameTried = [this](const QString& path) {
        tried << path;
        if (tried.size() == 1) {
            QFile other(path);
            ASSERT_TRUE(other.open(QIODevice::WriteOnly));
            other.write("other");
        }
    };
    // init() has already applied the earlier hook, so the options are handed over again for the
    // new one to take effect.
    SetPrintChannelOptions(options);
    PrintInit({});
    ASSERT_TRUE(WritePrintTask(document(15), true));
    // The other writer's bytes must survive, and the document goes to the name with a dash added.
    EXPECT_EQ(readAll(folder.filePath(QStringLiteral("15_0905745_1.pf"))), QByteArray("other"));
    EXPECT_EQ(readAll(folder.filePath(QStringLiteral("15-_0905745_1.pf"))), utf16leWithBom(document(15).ToText()));
}

// A print service under its own account reads and removes the files: they are made like any
// new file of the process, its umask applied, and still appear only when complete.
TEST_F(PrintFileTest, FilesAreCreatedWithTheUmaskApplied)
{
    init();
    // The expected bits are 0666 without those in the umask: 022 gives 0644, 027 gives 0640 and
    // 002 gives 0664.
    const struct {
        mode_t umask;
        QFile::Permissions expected;
    } cases[] = {
        {022, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther},  // 0644
        {027, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup},  // 0640
        {002, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther},
    };
    // The umask belongs to the whole process, so the value found here is kept and put back after
    // the loop.
    const mode_t before = ::umask(022);
    // Serials 40, 41 and 42 give every case its own file, each with sequence number 1.
    int serial = 40;
    for (const auto& c : cases) {
        ::umask(c.umask);
        ASSERT_TRUE(WritePrintTask(document(serial), true));
        const QString name = QStringLiteral("%1_0905745_1.pf").arg(serial++);
        // On Unix, permissions() also reports the rights of the current user in separate flags;
        // the mask removes them so that the owner, group and other bits can be compared.
        const QFile::Permissions unixBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                            QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                                            QFile::ExeOther;
        EXPECT_EQ(QFile(folder.filePath(name)).permissions() & unixBits, c.expected) << "umask " << c.umask;
    }
    ::umask(before);
    EXPECT_EQ(files().size(), 3);  // no temporary file left
}

TEST_F(PrintFileTest, LongDocumentIsWrittenWhole)
{
    init();
    // The name alone takes 60,000 bytes in UTF-16, so a write cut short at a small buffer would
    // show.
    const JsonValue doc = document(3, QString(30000, QChar(0x83DC)));
    ASSERT_TRUE(WritePrintTask(doc, true));
    ASSERT_EQ(files().size(), 1);
    EXPECT_EQ(readAll(folder.filePath(files()[0])), utf16leWithBom(doc.ToText()));
}

// The driver manager reads odbc.ini once per process: one data source per test.
void initWithDataSourceServer(const QTemporaryDir& dir, const QByteArray& section)
{
    const QString ini = dir.filePath(QStringLiteral("odbc.ini"));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(section);
    f.close();
    // Both variables point into the temporary folder and must be set before PrintInit, so that the
    // data source comes from this file and not from the computer's own settings.
    qputenv("ODBCINI", ini.toLocal8Bit());
    qputenv("ODBCSYSINI", dir.path().toLocal8Bit());
    // serverAddress is left unset on purpose: PrintInit then takes it from the data source.
    PrintChannelOptions o;
    o.printFolder = dir.filePath(QStringLiteral("print"));
    o.localPrint = 1;
    SetPrintChannelOptions(o);
    PrintInit({});
}

TEST(PrintModeTest, LoopbackServerOfTheDataSourceGivesFileMode)
{
    QTemporaryDir dir;
    initWithDataSourceServer(dir, "[brisko_pos]\nDriver=x\nSERVER=127.0.0.1\n");
    EXPECT_EQ(qv::tickets::PrintChannel().serverAddress, QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(qv::tickets::PrintChannel().fileMode);
}

TEST(PrintModeTest, OwnAddressAsServerGivesFileMode)
{
    QString own;
    // Addresses starting with 127. are passed over because the loopback case has its own test; of
    // several others, the last one is used.
    for (const QString& a : qv::tickets::ThisComputerAddresses())
        if (!a.startsWith(QLatin1String("127.")))
            own = a;
    if (own.isEmpty())
        GTEST_SKIP() << "this computer has no IPv4 address beside loopback";
    QTemporaryDir dir;
    initWithDataSourceServer(dir, "[brisko_pos]\nDriver=x\nSERVER=" + own.toLatin1() + "\n");
    EXPECT_EQ(qv::tickets::PrintChannel().serverAddress, own);
    EXPECT_TRUE(qv::tickets::PrintChannel().fileMode);
}

TEST(PrintModeTest, OtherServerGivesRowMode)
{
    QTemporaryDir dir;
    initWithDataSourceServer(dir, "[brisko_pos]\nDriver=x\nSERVER=192.0.2.77\n");  // documentation range
    EXPECT_EQ(qv::tickets::PrintChannel().serverAddress, QStringLiteral("192.0.2.77"));
    EXPECT_FALSE(qv::tickets::PrintChannel().fileMode);
}

// The loopback address stands under another section name and must not be picked up. The server
// address stays empty, and an empty address means row mode.
TEST(PrintModeTest, MissingDataSourceGivesRowMode)
{
    QTemporaryDir dir;
    initWithDataSourceServer(dir, "[other]\nSERVER=127.0.0.1\n");
    EXPECT_EQ(qv::tickets::PrintChannel().serverAddress, QString());
    EXPECT_FALSE(qv::tickets::PrintChannel().fileMode);
}

TEST(PrintModeTest, AddressComparisonIsExact)
{
    for (const QString& a : qv::tickets::ThisComputerAddresses())
        EXPECT_TRUE(qv::tickets::IsThisComputer(a)) << a.toStdString();
    // Addresses are compared as text and not resolved or normalized: a host name, an extra zero or
    // a leading space is enough to make a difference, and an empty address matches nothing.
    const QStringList others = {QStringLiteral("localhost"), QStringLiteral("127.0.0.01"), QStringLiteral(" 127.0.0.1"),
                                QStringLiteral("192.0.2.77"), QString()};
    for (const QString& a : others)
        EXPECT_FALSE(qv::tickets::IsThisComputer(a)) << a.toStdString();
}

TEST(PrintFolderTest, PrintDirOfThePosInstallationIsCreated)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("xdg/KESTRAVO")));
    // Neither spool nor print exists yet, so PrintInit has to create both levels for the last
    // check to hold.
    const QString target = dir.filePath(QStringLiteral("spool/print"));
    QFile conf(dir.filePath(QStringLiteral("xdg/KESTRAVO/BriskoPOS.conf")));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("[General]\nPrintDir=" + target.toUtf8() + "\n");
    conf.close();
    // Has to be in place before PrintInit, which finds the PrintDir entry through this directory.
    qputenv("XDG_CONFIG_DIRS", dir.filePath(QStringLiteral("xdg")).toLocal8Bit());
    PrintChannelOptions o;
    o.serverAddress = QStringLiteral("127.0.0.1");
    o.localPrint = 1;
    SetPrintChannelOptions(o);
    PrintInit({});
    EXPECT_EQ(qv::tickets::PrintChannel().printFolder, target + QLatin1Char('/'));
    EXPECT_TRUE(QFileInfo(target).isDir());
}

// The configuration directory is empty and the options name no folder, so nothing is left but the
// default.
TEST(PrintFolderTest, WithoutPrintDirTheDefaultFolderIsUsed)
{
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_DIRS", dir.path().toLocal8Bit());
    PrintChannelOptions o;
    o.serverAddress = QStringLiteral("127.0.0.1");
    o.localPrint = 1;
    SetPrintChannelOptions(o);
    PrintInit({});
    EXPECT_EQ(qv::tickets::PrintChannel().printFolder, qv::tickets::DefaultPrintFolder());
}

}  // namespace
