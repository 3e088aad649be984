// Platform services against the real system: locks, processes, program lookup.
#include "TempFolder.h"

#include "platform/Launcher.h"
#include "platform/ProcessList.h"
#include "platform/ProgramFolder.h"
#include "platform/SingleInstance.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <functional>

using qv::platform::SingleInstanceLock;

namespace {
// Polls until `condition` holds or the deadline passes; the caller asserts the result.
bool eventually(const std::function<bool()>& condition, int ms = 10000)
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

// Keeps the locks of these tests away from any station running on this machine.
class PrivateTempFolder {
public:
    PrivateTempFolder()
        : m_old(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", m_dir.path().toLocal8Bit());
    }
    ~PrivateTempFolder()
    {
        if (m_old.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_old);
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};

TEST(SingleInstanceLock, SecondHolderIsRefusedUntilFirstIsGone)
{
    PrivateTempFolder tmp;
    auto first = std::make_unique<SingleInstanceLock>(QStringLiteral("KESTRAVO_KDS_CLIENT"));
    EXPECT_EQ(first->tryAcquire(), SingleInstanceLock::Result::Acquired);
    EXPECT_TRUE(first->filePath().startsWith(tmp.path()));

    SingleInstanceLock second(QStringLiteral("KESTRAVO_KDS_CLIENT"));
    EXPECT_EQ(second.tryAcquire(), SingleInstanceLock::Result::AlreadyHeld);
    EXPECT_FALSE(second.isHeld());
    EXPECT_EQ(second.tryAcquire(), SingleInstanceLock::Result::AlreadyHeld);  // asking again changes nothing

    SingleInstanceLock other(QStringLiteral("SOME_OTHER_PROGRAM"));
    EXPECT_EQ(other.tryAcquire(), SingleInstanceLock::Result::Acquired);

    first.reset();
    EXPECT_EQ(second.tryAcquire(), SingleInstanceLock::Result::Acquired);
    EXPECT_TRUE(second.isHeld());
    EXPECT_EQ(second.tryAcquire(), SingleInstanceLock::Result::Acquired);  // held stays held
}

TEST(SingleInstanceLock, ProgramsStartedByTheHolderDoNotKeepTheLock)
{
    PrivateTempFolder tmp;
    auto holder = std::make_unique<SingleInstanceLock>(QStringLiteral("KESTRAVO_KDS_CLIENT"));
    ASSERT_EQ(holder->tryAcquire(), SingleInstanceLock::Result::Acquired);
    QProcess child;
    child.start(QStringLiteral("/bin/sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(child.waitForStarted());
    holder.reset();
    SingleInstanceLock next(QStringLiteral("KESTRAVO_KDS_CLIENT"));
    EXPECT_EQ(next.tryAcquire(), SingleInstanceLock::Result::Acquired);
    child.kill();
    child.waitForFinished();
}

TEST(SingleInstanceLock, UnusableLockFileIsUnavailableNotHeld)
{
    PrivateTempFolder tmp;
    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("KESTRAVO_KDS_CLIENT.lock")));  // a folder cannot be opened
    SingleInstanceLock lock(QStringLiteral("KESTRAVO_KDS_CLIENT"));
    EXPECT_EQ(lock.tryAcquire(), SingleInstanceLock::Result::Unavailable);
    EXPECT_FALSE(lock.isHeld());
}

TEST(ProcessList, FindsARunningProgramByNameIgnoringCase)
{
    WorkingFolder folder;
    const QString program = folder.file(QStringLiteral("QvSleepProbe"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), program));
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    EXPECT_FALSE(qv::platform::isProcessRunning(QStringLiteral("QvSleepProbe")));

    QProcess p;
    p.start(program, {QStringLiteral("30")});
    ASSERT_TRUE(p.waitForStarted());
    // The kernel fills the process entry as the program starts; poll for it.
    EXPECT_TRUE(eventually([] { return qv::platform::isProcessRunning(QStringLiteral("qvsleepprobe")); }));
    EXPECT_TRUE(qv::platform::isProcessRunning(QStringLiteral("QVSLEEPPROBE")));
    EXPECT_FALSE(qv::platform::isProcessRunning(QStringLiteral("QvSleepProb")));
    EXPECT_FALSE(qv::platform::isProcessRunning(QString()));
    EXPECT_TRUE(qv::platform::runningProcessNames().contains(QStringLiteral("QvSleepProbe")));

    p.kill();
    ASSERT_TRUE(p.waitForFinished());
    EXPECT_FALSE(qv::platform::isProcessRunning(QStringLiteral("QvSleepProbe")));
}

TEST(Launcher, ResolvesFromWorkingFolderThenProgramFolder)
{
    WorkingFolder folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("prog")));
    const QString inProgram = folder.file(QStringLiteral("prog/Hostwick"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/true"), inProgram));
    qv::platform::setProgramFolderOverride(folder.file(QStringLiteral("prog")));

    EXPECT_EQ(qv::platform::resolveProgram(QStringLiteral("Hostwick")), inProgram);
    const QString inWorking = folder.file(QStringLiteral("Hostwick"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/true"), inWorking));
    EXPECT_EQ(qv::platform::resolveProgram(QStringLiteral("Hostwick")), inWorking);
    EXPECT_EQ(qv::platform::resolveProgram(QStringLiteral("NoSuchTool")), QStringLiteral("NoSuchTool"));
    EXPECT_EQ(qv::platform::resolveProgram(QStringLiteral("/bin/sh")), QStringLiteral("/bin/sh"));
    qv::platform::setProgramFolderOverride({});
}

TEST(Launcher, StartsDetachedOrReportsFailure)
{
    WorkingFolder folder;
    const QString script = folder.file(QStringLiteral("mark.sh"));
    folder.write(QStringLiteral("mark.sh"), "#!/bin/sh\ntouch started.mark\n");
    ASSERT_TRUE(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    EXPECT_TRUE(qv::platform::startDetached(QStringLiteral("mark.sh")));
    // Started in the unchanged working folder.
    EXPECT_TRUE(eventually([&] { return QFileInfo::exists(folder.file(QStringLiteral("started.mark"))); }));
    EXPECT_FALSE(qv::platform::startDetached(QStringLiteral("no-such-program-quorvel")));
    EXPECT_FALSE(qv::platform::startDetached(QString()));
}

TEST(ProgramFolder, IsTheExecutablesFolderUnlessOverridden)
{
    const QString real = qv::platform::programFolder();
    EXPECT_TRUE(QFileInfo(real).isDir());
    EXPECT_TRUE(real.endsWith(QStringLiteral("/tests/platform"))) << real.toStdString();
    qv::platform::setProgramFolderOverride(QStringLiteral("/some/where"));
    EXPECT_EQ(qv::platform::programFolder(), QStringLiteral("/some/where"));
    qv::platform::setProgramFolderOverride({});
    EXPECT_EQ(qv::platform::programFolder(), real);
}
}  // namespace
