// The trace log's configuration: which log4cplus.properties is read, and where its files go,
// whatever the working folder.
#include "TempFolder.h"

#include "app/Log.h"
#include "app/LogSetup.h"

#include <QFile>
#include <QTemporaryDir>
#include <log4cplus/hierarchy.h>
#include <log4cplus/logger.h>

namespace {
// Gives configureTraceLog a data folder and a program folder, writes one record and looks at which
// file received it. The fixture keeps three separate temporary folders (working, program and
// data), so a file in the wrong place shows up. Each test puts these properties in one folder, in
// both or in neither, and must configure before it logs. The log4cplus configuration is shared by
// the whole process, so it is reset after each test.
const QByteArray kProperties = "log4cplus.rootLogger=ERROR, TRACE\n"
                               "log4cplus.logger.pos=INFO, TRACE\n"
                               "log4cplus.additivity.pos=false\n"
                               "log4cplus.appender.TRACE=log4cplus::FileAppender\n"
                               "log4cplus.appender.TRACE.File=logs/trace.log\n"
                               "log4cplus.appender.TRACE.ImmediateFlush=true\n"
                               "log4cplus.appender.TRACE.layout=log4cplus::PatternLayout\n"
                               "log4cplus.appender.TRACE.layout.ConversionPattern=%m%n\n";

class LogSetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_program.isValid() && m_data.isValid());
        // Both folders get a logs folder, so a trace file could be opened in either one and a
        // wrong choice would be seen.
        QDir(m_data.path()).mkpath(QStringLiteral("logs"));
        QDir(m_program.path()).mkpath(QStringLiteral("logs"));
    }
    // Without the reset, an appender set up by one test would stay attached and take the records
    // of the next.
    void TearDown() override { log4cplus::Logger::getDefaultHierarchy().resetConfiguration(); }
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        // A missing file reads as empty, so the comparison with the expected text fails in the
        // normal way.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void logLine(const char* text)
    {
        QV_INFO("Quorvel", text);  // the appender flushes every record
    }
    WorkingFolder m_elsewhere;  // the folder the station was started from
    QTemporaryDir m_program, m_data;
};

TEST_F(LogSetupTest, TheProgramsFileServesUntilTheDataFolderHasOneAndFilesGoBelowTheDataFolder)
{
    write(m_program.filePath(QStringLiteral("log4cplus.properties")), kProperties);
    const qv::log::LogSetup setup = qv::log::configureTraceLog(m_data.path(), m_program.path());
    EXPECT_EQ(setup.propertiesFile, m_program.filePath(QStringLiteral("log4cplus.properties")));
    EXPECT_TRUE(setup.refusedFiles.isEmpty());
    logLine("first start");
    // The pattern writes only message and line end, so the whole file can be compared. Root and
    // pos share one appender; with additivity left on, a record logged to pos would appear twice.
    EXPECT_EQ(read(m_data.filePath(QStringLiteral("logs/trace.log"))), QByteArray("first start\n"));
    EXPECT_FALSE(QFileInfo::exists(m_program.filePath(QStringLiteral("logs/trace.log"))));
    // The relative logs/trace.log must not be resolved against the working folder, which has to
    // stay empty.
    EXPECT_TRUE(QDir(m_elsewhere.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(LogSetupTest, TheDataFoldersOwnFileWinsAndAnAbsoluteFileStaysWhereItIs)
{
    write(m_program.filePath(QStringLiteral("log4cplus.properties")), kProperties);
    QByteArray own = kProperties;
    const QString absolute = m_data.filePath(QStringLiteral("elsewhere.log"));
    // Only the File value changes, from a relative path to an absolute one outside logs, which
    // must be used as it stands.
    own.replace("logs/trace.log", absolute.toUtf8());
    write(m_data.filePath(QStringLiteral("log4cplus.properties")), own);
    EXPECT_EQ(qv::log::configureTraceLog(m_data.path(), m_program.path()).propertiesFile,
              m_data.filePath(QStringLiteral("log4cplus.properties")));
    logLine("own file");
    EXPECT_EQ(read(absolute), QByteArray("own file\n"));
    EXPECT_FALSE(QFileInfo::exists(m_data.filePath(QStringLiteral("logs/trace.log"))));
}

TEST_F(LogSetupTest, ATraceFileThatIsALinkIsNotWritten)
{
    write(m_program.filePath(QStringLiteral("log4cplus.properties")), kProperties);
    const QString victim = m_program.filePath(QStringLiteral("victim.txt"));
    write(victim, "untouched\n");
    // The link sits exactly where the relative File value leads. The properties set no Append, so
    // merely opening the link would already empty the file behind it.
    ASSERT_TRUE(QFile::link(victim, m_data.filePath(QStringLiteral("logs/trace.log"))));
    const qv::log::LogSetup setup = qv::log::configureTraceLog(m_data.path(), m_program.path());
    // The refused file is reported by its full path in the data folder, not by the value in the
    // properties.
    EXPECT_EQ(setup.refusedFiles, QStringList{m_data.filePath(QStringLiteral("logs/trace.log"))});
    logLine("must not land");
    EXPECT_EQ(read(victim), QByteArray("untouched\n"));
}

TEST_F(LogSetupTest, NoPropertiesFileAnywhereLeavesLoggingUnconfigured)
{
    const qv::log::LogSetup setup = qv::log::configureTraceLog(m_data.path(), m_program.path());
    EXPECT_TRUE(setup.propertiesFile.isEmpty());
    logLine("nowhere");
    EXPECT_TRUE(QDir(m_data.filePath(QStringLiteral("logs"))).isEmpty());
}
}  // namespace
