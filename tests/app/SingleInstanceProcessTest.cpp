// Two real station processes (the start-up sequence with the real lock): the second one
// is refused while the first runs, and a killed first one does not block the next start.
#include "TempFolder.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace {
const char* kTraceProperties =
    "log4cplus.logger.pos=INFO, F\n"
    "log4cplus.additivity.pos=false\n"
    "log4cplus.appender.F=log4cplus::FileAppender\n"
    "log4cplus.appender.F.File=trace.log\n"
    "log4cplus.appender.F.Append=true\n"
    "log4cplus.appender.F.layout=log4cplus::PatternLayout\n"
    "log4cplus.appender.F.layout.ConversionPattern=%p %m%n\n";

class StationProcesses : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder.write(QStringLiteral("log4cplus.properties"), kTraceProperties);
        m_folder.write(QStringLiteral("SetSystem.ini"), "[SETING]\nLanguage=9\nCXSCREEN=1366\nCYSCREEN=768\n");
    }

    // Starts one station with the test folder as working and temporary folder.
    std::unique_ptr<QProcess> start()
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), m_folder.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(m_folder.path());
        p->start(QStringLiteral(QV_INSTANCE_PROBE), {});
        EXPECT_TRUE(p->waitForStarted(30000));
        return p;
    }

    // Reads standard output until `marker` arrived or the process ended.
    static QByteArray readUntil(QProcess& p, const QByteArray& marker)
    {
        QByteArray out;
        while (!out.contains(marker)) {
            if (!p.waitForReadyRead(30000))
                break;
            out += p.readAllStandardOutput();
        }
        return out;
    }

    int bannerCount() const { return m_folder.read(QStringLiteral("trace.log")).count("ORB Start"); }

    WorkingFolder m_folder;
};

TEST_F(StationProcesses, SecondStartShowsText160OnceAndLeavesFirstRunning)
{
    auto first = start();
    ASSERT_TRUE(readUntil(*first, "BOARD\n").contains("BOARD\n"));
    EXPECT_EQ(bannerCount(), 1);

    auto second = start();
    ASSERT_TRUE(second->waitForFinished(30000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    const QString out = QString::fromUtf8(second->readAllStandardOutput());
    EXPECT_EQ(out, QStringLiteral("ALREADY:出品控制系统已经起动！\n"));
    EXPECT_EQ(bannerCount(), 1);  // none from the second

    // The first one is unaffected and ends normally.
    EXPECT_EQ(first->state(), QProcess::Running);
    first->write("quit\n");
    first->closeWriteChannel();
    ASSERT_TRUE(first->waitForFinished(30000));
    EXPECT_EQ(first->exitCode(), 0);
    EXPECT_TRUE(first->readAllStandardOutput().contains("STOPPED\n"));
}

TEST_F(StationProcesses, KilledInstanceDoesNotBlockTheNextStart)
{
    auto first = start();
    ASSERT_TRUE(readUntil(*first, "BOARD\n").contains("BOARD\n"));
    first->kill();  // SIGKILL: no clean-up of any kind
    ASSERT_TRUE(first->waitForFinished(30000));
    EXPECT_EQ(first->exitStatus(), QProcess::CrashExit);

    auto next = start();
    const QByteArray out = readUntil(*next, "BOARD\n");
    EXPECT_TRUE(out.contains("BOARD\n"));
    EXPECT_FALSE(out.contains("ALREADY:"));
    next->closeWriteChannel();
    ASSERT_TRUE(next->waitForFinished(30000));
    EXPECT_EQ(bannerCount(), 2);
}

TEST_F(StationProcesses, StartAfterCleanEndRunsAgain)
{
    for (int run = 0; run < 2; ++run) {
        auto p = start();
        EXPECT_TRUE(readUntil(*p, "BOARD\n").contains("BOARD\n")) << run;
        p->closeWriteChannel();
        ASSERT_TRUE(p->waitForFinished(30000));
        EXPECT_EQ(p->exitCode(), 0);
    }
    EXPECT_EQ(bannerCount(), 2);
}
}  // namespace
