// "Quorvel --report DAY --out FILE" run as the built program, in a station folder of its
// own, against the hand-worked day: exit statuses, both formats, and its messages.
#include "report/ReportCommand.h"
#include "tests/report/ReportFixture.h"
#include "tests/support/TestPosDb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace fx = reportfixture;

namespace {

// Starts the built program as a child process and judges it from outside: by its exit status, its
// two output streams and the files it leaves. SetUp() fills a temporary station folder with a
// language file and settings and loads the day into the database. run() then launches the program
// in that folder and returns a CommandRun, and read() fetches the written report for the text
// checks. Settings have to be written before run(), since the program takes them from that folder.
// An exitCode of -1 stands for a run that did not end normally.
struct CommandRun {
    int exitCode = -1;
    QString out;
    QString err;
};

class ReportCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure during SetUp() makes googletest skip the test body, so no test runs
        // against a half-made station.
        ASSERT_TRUE(m_station.isValid());
        fx::loadDay();
        QDir().mkpath(m_station.filePath(QStringLiteral("Languages")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QV_STATION_DIR_DEFAULT "/Languages/English.lng"),
                                m_station.filePath(QStringLiteral("Languages/English.lng"))));
        writeSettings(QStringLiteral("0"));
    }

    // SetSystem.ini of the station: English, the given print classes ("0" for all).
    void writeSettings(const QString& classes)
    {
        // The QFile closes as it leaves this function, so the settings are on disk before run()
        // starts the program. Both callers pass a single class, which agrees with
        // ClassListCount=1.
        QFile ini(m_station.filePath(QStringLiteral("SetSystem.ini")));
        // A failed ASSERT returns from writeSettings() alone; a test body that called it carries
        // on.
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(QStringLiteral("[SETING]\r\nLanguage=0\r\nClassListChecked=%1\r\nClassListCount=1\r\n")
                      .arg(classes)
                      .toUtf8());
    }

    CommandRun run(const QStringList& arguments,
                   const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
    {
        QProcess process;
        process.setWorkingDirectory(m_station.path());
        // No window system at all: the command needs none.
        QProcessEnvironment headless = environment;
        // A platform or display inherited from the calling shell could hide that the command had
        // come to need one.
        headless.remove(QStringLiteral("QT_QPA_PLATFORM"));
        headless.remove(QStringLiteral("DISPLAY"));
        headless.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // The station's settings are those of this folder; a relative --out lands here too.
        headless.insert(QStringLiteral("QUORVEL_HOME"), m_station.path());
        process.setProcessEnvironment(headless);
        process.start(QStringLiteral(QV_STATION_DIR_DEFAULT "/Quorvel"), arguments);
        CommandRun r;
        // This is false after 30 s, but also when the program could not be started at all. The
        // kill and the second wait end a hung child before its QProcess is destroyed.
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished(5000);
            ADD_FAILURE() << "the command did not end";
            return r;
        }
        // QProcess gives no valid exit code after a crash, so a crash becomes -1.
        r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        r.out = QString::fromUtf8(process.readAllStandardOutput());
        r.err = QString::fromUtf8(process.readAllStandardError());
        return r;
    }

    QString path(const char* name) const { return m_station.filePath(QString::fromLatin1(name)); }

    static QString read(const QString& file)
    {
        QFile f(file);
        // A missing file reads as empty text, which makes the contains() checks fail. Without
        // QIODevice::Text the CRLF line ends arrive as written, and the CSV checks depend on them.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // googletest builds a new fixture object for each test, so files left by one test are not seen
    // by the next.
    QTemporaryDir m_station;
};

TEST_F(ReportCommand, WritesBothFormatsAndExitsZero)
{
    const CommandRun csv = run({"--report", "2026-03-10", "--out", "day.csv"});  // relative to the working folder
    EXPECT_EQ(csv.exitCode, qv::report::kExitOk) << csv.err.toStdString();
    // The argument was relative, but the message names the full path.
    EXPECT_TRUE(csv.out.contains(QStringLiteral("Saved: ") + path("day.csv"))) << csv.out.toStdString();
    EXPECT_TRUE(csv.err.isEmpty()) << csv.err.toStdString();
    const QString csvText = read(path("day.csv"));
    // The line ends on both sides pin the whole row: "Lines served,50" would not match. The median
    // in the next check is 720 s / 60 = 12.0.
    EXPECT_TRUE(csvText.contains(QStringLiteral("\r\nLines served,5\r\n")));
    EXPECT_TRUE(csvText.contains(QStringLiteral("\r\nMedian wait (min),12.0\r\n")));

    const CommandRun html = run({"--report", "2026-03-10", "--out", path("day.html")});
    EXPECT_EQ(html.exitCode, qv::report::kExitOk) << html.err.toStdString();
    const QString page = read(path("day.html"));
    EXPECT_TRUE(page.contains(QStringLiteral("<html lang=\"en\">")));
    EXPECT_TRUE(page.contains(QStringLiteral("<svg")));
    EXPECT_TRUE(page.contains(QStringLiteral(">26:00<")));  // the 90th percentile
}

TEST_F(ReportCommand, ThisStationsClassesUnlessAllAreAskedFor)
{
    // Replaces the "0" written by SetUp(). Class 1 has three of the day's five served lines.
    writeSettings(QStringLiteral("1"));
    ASSERT_EQ(run({"--report", "2026-03-10", "--out", "hot.csv"}).exitCode, 0);
    EXPECT_TRUE(read(path("hot.csv")).contains(QStringLiteral("\r\nLines served,3\r\n")));
    // The settings still name class 1 here, so the five lines come from the switch.
    ASSERT_EQ(run({"--report", "2026-03-10", "--out", "all.csv", "--all-stations"}).exitCode, 0);
    EXPECT_TRUE(read(path("all.csv")).contains(QStringLiteral("\r\nLines served,5\r\n")));
    // An empty day is a report too.
    ASSERT_EQ(run({"--report", "2026-03-12", "--out", "empty.csv"}).exitCode, 0);
    EXPECT_TRUE(read(path("empty.csv")).contains(QStringLiteral("\r\nLines served,0\r\n")));
}

TEST_F(ReportCommand, WrongArgumentsSayWhyAndWriteNothing)
{
    struct Case {
        QStringList arguments;
        int exitCode;
        const char* says;
    };
    // The first date is well formed but February has no 30th; the second has the wrong form. The
    // last case has valid arguments and fails only when the file is written, hence its different
    // status.
    const Case cases[] = {
        {{"--report", "2026-02-30", "--out", "x.csv"}, qv::report::kExitUsage, "Not a date (YYYY-MM-DD): 2026-02-30"},
        {{"--report", "10.03.2026", "--out", "x.csv"}, qv::report::kExitUsage, "Not a date"},
        {{"--report", "2026-03-10"}, qv::report::kExitUsage, "Usage: Quorvel --report"},
        {{"--report"}, qv::report::kExitUsage, "Usage: Quorvel --report"},
        {{"--report", "2026-03-10", "--out", "x.pdf"}, qv::report::kExitUsage, "must end in .csv or .html"},
        {{"--report", "2026-03-10", "--out", "x.csv", "--colour"}, qv::report::kExitUsage, "Usage"},
        {{"--report", "2026-03-10", "--out", "no/such/folder/x.csv"}, qv::report::kExitWrite, "Could not write"},
    };
    for (const Case& c : cases) {
        const CommandRun r = run(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.says))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    // One check after the loop is enough: a file written by an earlier case would still be in the
    // station folder.
    EXPECT_FALSE(QFile::exists(path("x.csv")));
    EXPECT_FALSE(QFile::exists(path("x.pdf")));
}

TEST_F(ReportCommand, AnUnreachableDatabaseExitsNonZero)
{
    // The data source points at a loopback port nothing listens on.
    QFile ini(path("odbc.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The section name is the data source name, the same one explain() in ReportDbTest.cpp
    // connects to.
    ini.write(QStringLiteral("[brisko_pos]\nDriver=%1\nSERVER=127.0.0.1\nPORT=1\nDATABASE=x\nUSER=x\nPASSWORD=x\n")
                  .arg(qEnvironmentVariable("QV_ODBC_DRIVER"))
                  .toUtf8());
    // The QFile is still in scope when the program starts, so without this close the text could
    // still sit in its buffer.
    ini.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Set for the child process alone; this process keeps its own data source. run() leaves the
    // variable in place.
    environment.insert(QStringLiteral("ODBCINI"), path("odbc.ini"));
    const CommandRun r = run({"--report", "2026-03-10", "--out", "day.html"}, environment);
    // SetUp() loaded the day into the real database, so a success here would mean the override had
    // not been used.
    EXPECT_EQ(r.exitCode, qv::report::kExitDatabase);
    EXPECT_TRUE(r.err.contains(QStringLiteral("The database could not be read: "))) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("day.html")));
}

}  // namespace
