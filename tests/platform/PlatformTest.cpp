// Platform services against the real system: locks, processes, program lookup.
#include "TempFolder.h"

#include "platform/Launcher.h"
#include "platform/ProcessList.h"
#include "platform/ProgramFolder.h"
#include "platform/SingleInstance.h"
#include "platform/StationFolder.h"
#include "tests/support/WaitUntil.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <functional>

using qv::platform::SingleInstanceLock;

namespace {
// Until `condition` holds or the deadline passes; the caller asserts the result.
bool eventually(const std::function<bool()>& condition, int ms = 10000) { return qv::test::waitUntil(condition, ms, 20); }

// Keeps the locks of these tests away from any station running on this machine.
class PrivateTempFolder {
public:
    // Members are built in declaration order, so m_dir is created while TMPDIR still has its old
    // value, and the constructor body then points the variable at it. Locks whose path is worked
    // out after this land in the private folder.
    PrivateTempFolder()
        : m_old(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", m_dir.path().toLocal8Bit());
    }
    ~PrivateTempFolder()
    {
        // qgetenv gives an empty array both for an unset variable and for one set to nothing, so
        // either case ends here as unset.
        if (m_old.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_old);
    }
    QString path() const { return m_dir.path(); }

private:
    // The destructor body restores TMPDIR before the members are destroyed, so the variable has
    // stopped naming this folder by the time it is deleted.
    QTemporaryDir m_dir;
    QByteArray m_old;
};

// Follows one lock name through two holders in the same process: refused while the first object
// lives, granted to the same second object once the first is destroyed.
TEST(SingleInstanceLock, SecondHolderIsRefusedUntilFirstIsGone)
{
    // Declared before the locks so that it is destroyed after them; their files must not lose
    // their folder while a lock is still held.
    PrivateTempFolder tmp;
    // Held by pointer so that the lock can be given up in the middle of the test, by destroying
    // its object.
    auto first = std::make_unique<SingleInstanceLock>(QStringLiteral("KESTRAVO_KDS_CLIENT"));
    EXPECT_EQ(first->tryAcquire(), SingleInstanceLock::Result::Acquired);
    // Shows that the lock file follows TMPDIR; without that, a station running on this machine
    // could decide the results below.
    EXPECT_TRUE(first->filePath().startsWith(tmp.path()));

    SingleInstanceLock second(QStringLiteral("KESTRAVO_KDS_CLIENT"));
    EXPECT_EQ(second.tryAcquire(), SingleInstanceLock::Result::AlreadyHeld);
    EXPECT_FALSE(second.isHeld());
    EXPECT_EQ(second.tryAcquire(), SingleInstanceLock::Result::AlreadyHeld);  // asking again changes nothing

    // A different name is granted while the first lock is still held, so locks exclude each other
    // by name and not by folder.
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
    // The child starts while the lock is held and sleeps well past the check below. A descriptor
    // it inherited could keep a file lock alive after the holder closed its own, and the next
    // start would then be refused.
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
    // Unavailable is kept apart from AlreadyHeld so that a caller can tell a lock file it cannot
    // open from another running instance.
    EXPECT_EQ(lock.tryAcquire(), SingleInstanceLock::Result::Unavailable);
    EXPECT_FALSE(lock.isHeld());
}

TEST(ProcessList, FindsARunningProgramByNameIgnoringCase)
{
    WorkingFolder folder;
    // A copy of sleep under a name of its own, so that no other process on the machine answers to
    // it. Its 12 characters fit within the 15 that Linux keeps of a process's short name.
    const QString program = folder.file(QStringLiteral("QvSleepProbe"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), program));
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // The baseline: if this name were already running, the positive checks below would prove
    // nothing.
    EXPECT_FALSE(qv::platform::isProcessRunning(QStringLiteral("QvSleepProbe")));

    QProcess p;
    p.start(program, {QStringLiteral("30")});
    ASSERT_TRUE(p.waitForStarted());
    // The kernel fills the process entry as the program starts; poll for it.
    EXPECT_TRUE(eventually([] { return qv::platform::isProcessRunning(QStringLiteral("qvsleepprobe")); }));
    EXPECT_TRUE(qv::platform::isProcessRunning(QStringLiteral("QVSLEEPPROBE")));
    // One letter short of the real name: the whole name has to match, a prefix is not enough. The
    // empty name on the next line matches no process either.
    EXPECT_FALSE(qv::platform::isProcessRunning(QStringLiteral("QvSleepProb")));
    EXPECT_FALSE(qv::platform::isProcessRunning(QString()));
    // This list lookup is case-sensitive, so the names must be reported as the system spells them;
    // ignoring case belongs to isProcessRunning alone.
    EXPECT_TRUE(qv::platform::runningProcessNames().contains(QStringLiteral("QvSleepProbe")));

    p.kill();
    // Waiting also reaps the child. A killed but unreaped process keeps its entry in the process
    // table and could still be found by name.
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

    // Only prog holds the file at this point, so the lookup has to fall through to the program
    // folder. Once a second copy lies in the working folder, the same call gives that one instead.
    EXPECT_EQ(qv::platform::resolveProgram(QStringLiteral("Hostwick")), inProgram);
    const QString inWorking = folder.file(QStringLiteral("Hostwick"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/true"), inWorking));
    EXPECT_EQ(qv::platform::resolveProgram(QStringLiteral("Hostwick")), inWorking);
    // A name found in neither folder comes back unchanged, as does the absolute path on the next
    // line.
    EXPECT_EQ(qv::platform::resolveProgram(QStringLiteral("NoSuchTool")), QStringLiteral("NoSuchTool"));
    EXPECT_EQ(qv::platform::resolveProgram(QStringLiteral("/bin/sh")), QStringLiteral("/bin/sh"));
    // The override is shared by the whole process; an empty one brings back the executable's real
    // folder for the tests that follow.
    qv::platform::setProgramFolderOverride({});
}

TEST(Launcher, StartsDetachedOrReportsFailure)
{
    WorkingFolder folder;
    const QString script = folder.file(QStringLiteral("mark.sh"));
    // The script touches a relative path, so the place where the mark appears reveals the folder
    // the detached program was started in.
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
    // Ties the test to the build layout: the test binary has to lie in a folder ending in
    // tests/platform.
    EXPECT_TRUE(real.endsWith(QStringLiteral("/tests/platform"))) << real.toStdString();
    qv::platform::setProgramFolderOverride(QStringLiteral("/some/where"));
    EXPECT_EQ(qv::platform::programFolder(), QStringLiteral("/some/where"));
    qv::platform::setProgramFolderOverride({});
    EXPECT_EQ(qv::platform::programFolder(), real);
}
}  // namespace

namespace {
QFileDevice::Permissions modeOf(const QString& path) { return QFileInfo(path).permissions(); }
// Qt reports the owner's bits and, separately, those of the current user, so a folder of mode 0700
// owned by this user shows both sets. The tests compare for equality, so one bit for group or
// others fails them.
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadUser | QFileDevice::WriteUser |
                                                QFileDevice::ExeUser;

TEST(StationDataFolder, ChosenFromTheVariableTheWritableProgramFolderOrTheUsersConfiguration)
{
    QTemporaryDir writable;
    // A path that does not exist is unwritable even for root, whom a read-only mode would not
    // stop.
    const QString missing = writable.filePath(QStringLiteral("not-there"));  // nobody may write it
    struct Case {
        const char* what;
        QString program, variable, configHome, expected;
    };
    // The first case also has a writable program folder, which shows that the variable outranks
    // it. Trailing slashes are part of the inputs: "/srv/station-2/" must come back without its
    // slash, and "/home/u/.config/" must give "/home/u/.config/quorvel" with a single one.
    const Case cases[] = {
        {"the variable wins", writable.path(), QStringLiteral("/srv/station-2/"), QStringLiteral("/home/u/.config"),
         QStringLiteral("/srv/station-2")},
        {"a folder this user may write is its own data folder",
         writable.path(),
         {},
         QStringLiteral("/home/u/.config"),
         writable.path()},
        {"an installed folder it may not write: the user's configuration",
         missing,
         {},
         QStringLiteral("/home/u/.config/"),
         QStringLiteral("/home/u/.config/quorvel")},
        {"no program folder at all",
         {},
         {},
         QStringLiteral("/home/u/.config"),
         QStringLiteral("/home/u/.config/quorvel")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qv::platform::chooseStationDataFolder(c.program, c.variable, c.configHome), c.expected) << c.what;
}

TEST(StationDataFolder, IsTheWorkingFolderUntilOneIsSet)
{
    WorkingFolder here;
    EXPECT_EQ(qv::platform::stationDataFolder(), QDir::currentPath());
    // Set with a trailing slash and read back without it, so callers can append "/name" to the
    // result.
    qv::platform::setStationDataFolder(here.file(QStringLiteral("data/")));
    EXPECT_EQ(qv::platform::stationDataFolder(), here.file(QStringLiteral("data")));
    qv::platform::setStationDataFolder({});
    EXPECT_EQ(qv::platform::stationDataFolder(), QDir::currentPath());
}

TEST(StationDataFolder, PreparedForThisUserWithTheProgramsDefaultsAndNothingOverwritten)
{
    QTemporaryDir program, home;
    ASSERT_TRUE(program.isValid() && home.isValid());
    // ASSERT_TRUE returns from the function it stands in, so this lambda has to return void, and a
    // failure ends the lambda but not the test. The file is closed, and so flushed, when f goes
    // out of scope, before anything reads it.
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(program.filePath(QStringLiteral("config.ini")), "[POS]\nFAST_REFRESH=1\n");
    write(program.filePath(QStringLiteral("log4cplus.properties")), "log4cplus.rootLogger=INFO\n");
    // Neither "config" nor "quorvel" exists yet, so the call has to make the parent folder as
    // well.
    const QString data = home.filePath(QStringLiteral("config/quorvel"));

    QString error;
    ASSERT_TRUE(qv::platform::prepareStationDataFolder(data, program.path(), &error)) << error.toStdString();
    EXPECT_EQ(modeOf(data), kOwnerOnly);
    EXPECT_EQ(modeOf(data + QStringLiteral("/logs")), kOwnerOnly);
    QFile copied(data + QStringLiteral("/config.ini"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray("[POS]\nFAST_REFRESH=1\n"));
    EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/log4cplus.properties")));

    // A second start keeps what the station (or its user) changed since.
    write(data + QStringLiteral("/config.ini"), "[POS]\nLANGUAGE=English\n");
    ASSERT_TRUE(qv::platform::prepareStationDataFolder(data, program.path(), &error));
    QFile kept(data + QStringLiteral("/config.ini"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("[POS]\nLANGUAGE=English\n"));

    // The program folder as its own data folder is left exactly as installed.
    ASSERT_TRUE(qv::platform::prepareStationDataFolder(program.path(), program.path(), &error));
    // A logs folder here would mean that the call had treated the program folder as a separate
    // data folder.
    EXPECT_FALSE(QFileInfo::exists(program.filePath(QStringLiteral("logs"))));

    // A folder that cannot be made is said so.
    write(home.filePath(QStringLiteral("file")), "x");
    // The parent is a regular file, so the folder cannot be made whatever rights the user has. The
    // error has to name the path that failed.
    EXPECT_FALSE(
        qv::platform::prepareStationDataFolder(home.filePath(QStringLiteral("file/quorvel")), program.path(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("file/quorvel"))) << error.toStdString();
}
}  // namespace
