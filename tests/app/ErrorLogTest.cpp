// The daily error file and the catch-all guard.
#include "TempFolder.h"

#include "app/ErrorLog.h"
#include "app/Guard.h"

#include <QTemporaryDir>
#include <cerrno>
#include <stdexcept>

namespace {
// Gives local time; text that does not match the format gives an invalid QDateTime.
QDateTime at(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Gives each test its own temporary base folder and a clock that stands still. The log's folder
// and clock are global settings, so they are put back after each test.
class ErrorLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_base.isValid());
        // The log does not create this folder itself; without it nothing is written, as
        // MissingLogsFolderWritesNothingAndGuardStillReturnsNeutral shows.
        ASSERT_TRUE(QDir(m_base.path()).mkdir(QStringLiteral("logs")));
        qv::errorlog::setBaseFolder(m_base.path());
        setTime("2024-05-15 10:00:00");
    }
    void TearDown() override
    {
        // ErrorLogPlace has no fixture and compares with the real date, so a clock left set here
        // would break it.
        qv::errorlog::setClock({});
        qv::errorlog::setBaseFolder({});
    }
    void setTime(const char* text)
    {
        const QDateTime t = at(text);
        // The time is captured by value, so the clock stays at this moment until the next setTime.
        qv::errorlog::setClock([t] { return t; });
    }
    // A missing file and an empty one both give an empty array, so an empty result means that no
    // entry reached that day's file.
    QByteArray fileOf(const char* date) const
    {
        QFile f(m_base.filePath(QStringLiteral("logs/log_%1.txt").arg(QString::fromLatin1(date))));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir m_base;
};

TEST_F(ErrorLogTest, LineFormsAreExact)
{
    struct Case {
        const char* name;
        std::function<void()> write;
        const char* line;
    };
    // The number 4294967295 is the largest 32-bit value; printed as a signed 32-bit number it
    // would read -1.
    const Case cases[] = {
        {"function and line", [] { LogFunLine("CDBSelect::ExecSql", 1328); }, "[2024-05-15 10:00:00] CDBSelect::ExecSql = 1328\n"},
        {"error code has two blanks", [] { LogErrCode(5); }, "[2024-05-15 10:00:00] ERR:  = 5\n"},
        {"error code is unsigned", [] { LogErrCode(4294967295UL); }, "[2024-05-15 10:00:00] ERR:  = 4294967295\n"},
        {"error text", [] { LogErrText("text"); }, "[2024-05-15 10:00:00] ERR: = text\n"},
        {"empty name", [] { LogFunLine("", 7); }, "[2024-05-15 10:00:00]  = 7\n"},
        {"null text", [] { LogErrText(nullptr); }, "[2024-05-15 10:00:00] ERR: = \n"},
    };
    for (const Case& c : cases) {
        // Entries are appended, so the file of the previous case must go before the whole content
        // can be compared with one line.
        QFile::remove(m_base.filePath(QStringLiteral("logs/log_2024-05-15.txt")));
        c.write();
        EXPECT_EQ(fileOf("2024-05-15").toStdString(), std::string(c.line)) << c.name;
    }
}

TEST_F(ErrorLogTest, EntriesAppendToTheDaysFile)
{
    LogFunLine("CQuorvelDlg::EraseCondiment", 10);
    // One second later is still the same day, so both entries must stand in one file, in the order
    // written.
    setTime("2024-05-15 10:00:01");
    LogErrCode(2);
    EXPECT_EQ(fileOf("2024-05-15").toStdString(),
              "[2024-05-15 10:00:00] CQuorvelDlg::EraseCondiment = 10\n[2024-05-15 10:00:01] ERR:  = 2\n");
    EXPECT_EQ(qv::errorlog::currentFilePath(), m_base.filePath(QStringLiteral("logs/log_2024-05-15.txt")));
}

TEST_F(ErrorLogTest, MidnightStartsANewFile)
{
    setTime("2024-05-15 23:59:59");
    LogErrText("before");
    // Two seconds cross the date line. The file name has to follow the clock at each write, not
    // the day of the first entry.
    setTime("2024-05-16 00:00:01");
    LogErrText("after");
    EXPECT_EQ(fileOf("2024-05-15").toStdString(), "[2024-05-15 23:59:59] ERR: = before\n");
    EXPECT_EQ(fileOf("2024-05-16").toStdString(), "[2024-05-16 00:00:01] ERR: = after\n");
}

TEST_F(ErrorLogTest, ALinkInPlaceOfTheDaysFileIsNotFollowed)
{
    // Someone points the day's name at a file of theirs (or of root's).
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("victim.txt"));
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("untouched\n");
    }
    ASSERT_TRUE(QFile::link(target, m_base.filePath(QStringLiteral("logs/log_2024-05-15.txt"))));
    // Both writing functions are tried, since each must leave the target's bytes alone.
    LogErrText("entry");
    LogFunLine("CDBSelect::Connect", 92);
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("untouched\n"));
    // The next day's file, a plain one, is written again.
    setTime("2024-05-16 08:00:00");
    LogErrText("next day");
    EXPECT_EQ(fileOf("2024-05-16").toStdString(), "[2024-05-16 08:00:00] ERR: = next day\n");
}

TEST_F(ErrorLogTest, WritingAnEntryKeepsTheLastSystemErrorForTheNextOne)
{
    // A day's file that cannot be opened (a folder in its place) fails with an error of its own.
    ASSERT_TRUE(QDir(m_base.path()).mkpath(QStringLiteral("logs/log_2024-05-15.txt")));
    // The value 11 stands for an error that happened before the entry. Opening a folder as a file
    // sets errno anew, so the log has to put the earlier value back for lastSystemError to return
    // it.
    errno = 11;
    LogFunLine("CTableDlg::ShowServingInfo", 12);
    EXPECT_EQ(qv::lastSystemError(), 11u);
}

TEST_F(ErrorLogTest, MissingLogsFolderWritesNothingAndGuardStillReturnsNeutral)
{
    ASSERT_TRUE(QDir(m_base.filePath(QStringLiteral("logs"))).removeRecursively());
    LogErrCode(5);
    // The lambda's return type is spelled out because a body that only throws would be deduced as
    // void, while the guard has to yield an int.
    const int result = QV_GUARD("CStaticTable::ShowFloor", -1, [&]() -> int { throw std::runtime_error("x"); });
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(QFileInfo::exists(m_base.filePath(QStringLiteral("logs"))));
    // The whole base folder is listed, so an entry written beside the missing folder would be
    // noticed too.
    EXPECT_TRUE(QDir(m_base.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(ErrorLogTest, GuardReturnsNeutralAndWritesNameLineAndErrorCode)
{
    // The guard logs the source line it stands on, so QV_GUARD must stay directly below this
    // statement; a line put between them makes the expected number wrong.
    const int guardLine = __LINE__ + 1;
    const bool result = QV_GUARD("CQuorvelDlg::EraseCondiment", false, [&]() -> bool {
        errno = 13;
        throw std::runtime_error("boom");
    });
    EXPECT_FALSE(result);
    const QList<QByteArray> lines = fileOf("2024-05-15").split('\n');
    ASSERT_EQ(lines.size(), 3);  // two lines and the empty rest
    EXPECT_EQ(lines[0].toStdString(), "[2024-05-15 10:00:00] CQuorvelDlg::EraseCondiment = " + std::to_string(guardLine));
    // The code the thread had when the exception arrived, not one left by writing the file.
    EXPECT_EQ(lines[1].toStdString(), "[2024-05-15 10:00:00] ERR:  = 13");
    EXPECT_TRUE(lines[2].isEmpty());
}

TEST_F(ErrorLogTest, GuardPassesResultThroughWithoutWriting)
{
    // The neutral value is an empty QString, so getting "rows" back proves that the lambda's own
    // result was returned.
    const QString text = QV_GUARD("CDBSelect::SelectInfoFromOrder_detail", QString(), [&] { return QStringLiteral("rows"); });
    EXPECT_EQ(text, QStringLiteral("rows"));
    int calls = 0;
    QV_GUARD_VOID("CStaticTable::ShowFloor", [&] { ++calls; });
    // A count of 1 shows that the guard ran the body, and ran it once.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(fileOf("2024-05-15").isEmpty());
}

TEST_F(ErrorLogTest, VoidGuardCatchesAnyThrownValue)
{
    bool reachedAfter = false;
    QV_GUARD_VOID("CTableDlg::OnInitDialog", [&] {
        // Sets a known code, so that the second log line can be compared exactly.
        errno = 0;
        throw 42;  // not an exception class
    });
    // Reached only if the guard swallowed the int; a handler for std::exception alone would let it
    // through and end the test here.
    reachedAfter = true;
    EXPECT_TRUE(reachedAfter);
    const QList<QByteArray> lines = fileOf("2024-05-15").split('\n');
    // Stops the test before the two indexed reads below if the entries were not written.
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("[2024-05-15 10:00:00] CTableDlg::OnInitDialog = "));
    EXPECT_EQ(lines[1].toStdString(), "[2024-05-15 10:00:00] ERR:  = 0");
}

TEST(ErrorLogPlace, DefaultsToLogsBesideTheProgram)
{
    qv::errorlog::setBaseFolder({});
    const QString path = qv::errorlog::currentFilePath();
    // On Linux /proc/self/exe links to the running binary. Resolving it gives the program's folder
    // whatever the current directory is.
    const QString exeFolder = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
    EXPECT_TRUE(path.startsWith(exeFolder + QStringLiteral("/logs/log_"))) << path.toStdString();
    EXPECT_TRUE(path.endsWith(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".txt")));
}
}  // namespace
