// The Debian package as an installer meets it: built with CPack from this build, its control
// data read with dpkg-deb -I (every dependency satisfied here, every library the programs link
// named), unpacked with dpkg -x into an empty root, and the unpacked Quorvel started from its
// station folder, offscreen, against the private POS database.
#include "tests/support/TestPosDb.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace {

struct Outcome {
    int exitCode = -1;
    QString output;
};

Outcome run(const QString& program, const QStringList& args, int timeoutMs = 120000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    Outcome r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.output = QStringLiteral("timed out");
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromUtf8(p.readAll());
    return r;
}

QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// "a (>= 1), b | c" -> {{"a (>= 1)"}, {"b", "c"}}
QList<QStringList> dependsOf(const QString& control)
{
    const QRegularExpression line(QStringLiteral("^ ?Depends: (.*)$"), QRegularExpression::MultilineOption);
    QList<QStringList> out;
    const auto m = line.match(control);
    if (!m.hasMatch())
        return out;
    for (const QString& entry : m.captured(1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QStringList alternatives;
        for (const QString& alt : entry.split(QLatin1Char('|')))
            alternatives << alt.trimmed();
        out << alternatives;
    }
    return out;
}

QString packageName(const QString& dependency)
{
    return dependency.section(QLatin1Char(' '), 0, 0).section(QLatin1Char(':'), 0, 0);
}

// Whether this machine has a package installed that meets "name (op version)".
bool satisfiedHere(const QString& dependency)
{
    const Outcome status =
        run(QStringLiteral("dpkg-query"),
            {QStringLiteral("-W"), QStringLiteral("-f=${db:Status-Status} ${Version}"), packageName(dependency)});
    if (status.exitCode != 0 || !status.output.startsWith(QStringLiteral("installed ")))
        return false;
    const QRegularExpression constraint(QStringLiteral("\\((<<|<=|=|>=|>>) ([^)]+)\\)"));
    const auto m = constraint.match(dependency);
    if (!m.hasMatch())
        return true;
    static const QMap<QString, QString> ops = {{QStringLiteral("<<"), QStringLiteral("lt")},
                                               {QStringLiteral("<="), QStringLiteral("le")},
                                               {QStringLiteral("="), QStringLiteral("eq")},
                                               {QStringLiteral(">="), QStringLiteral("ge")},
                                               {QStringLiteral(">>"), QStringLiteral("gt")}};
    return run(QStringLiteral("dpkg"),
               {QStringLiteral("--compare-versions"), status.output.section(QLatin1Char(' '), 1),
                ops.value(m.captured(1)), m.captured(2)})
               .exitCode == 0;
}

// The Debian packages holding the shared libraries a program names (its NEEDED entries).
QStringList packagesOfLinkedLibraries(const QString& program)
{
    QStringList packages;
    const Outcome ldd = run(QStringLiteral("ldd"), {program});
    const Outcome needed = run(QStringLiteral("objdump"), {QStringLiteral("-p"), program});
    const QRegularExpression neededLine(QStringLiteral("NEEDED\\s+(\\S+)"));
    for (auto it = neededLine.globalMatch(needed.output); it.hasNext();) {
        const QString soname = it.next().captured(1);
        const auto path = QRegularExpression(QStringLiteral("\\b%1 => (\\S+)").arg(QRegularExpression::escape(soname)))
                              .match(ldd.output);
        if (!path.hasMatch()) {
            packages << QStringLiteral("<unresolved %1>").arg(soname);
            continue;
        }
        // dpkg knows the file under its canonical path (/usr/lib, not /lib).
        QString file = QFileInfo(path.captured(1)).canonicalFilePath();
        Outcome owner = run(QStringLiteral("dpkg"), {QStringLiteral("-S"), file});
        if (owner.exitCode != 0 && file.startsWith(QStringLiteral("/lib")))
            owner = run(QStringLiteral("dpkg"), {QStringLiteral("-S"), QStringLiteral("/usr") + file});
        if (owner.exitCode != 0 && path.captured(1) != file)
            owner = run(QStringLiteral("dpkg"), {QStringLiteral("-S"), path.captured(1)});
        packages << (owner.exitCode == 0 ? owner.output.section(QLatin1Char(':'), 0, 0).trimmed()
                                         : QStringLiteral("<no package for %1>").arg(file));
    }
    packages.removeDuplicates();
    return packages;
}

class PackageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        ASSERT_TRUE(s_dir->isValid());
        const QString build = QStringLiteral(QV_BUILD_DIR_DEFAULT);
        const Outcome cpack = run(QStringLiteral("cpack"),
                                  {QStringLiteral("--config"), build + QStringLiteral("/CPackConfig.cmake"),
                                   QStringLiteral("-B"), s_dir->filePath(QStringLiteral("pkg"))},
                                  600000);
        ASSERT_EQ(cpack.exitCode, 0) << cpack.output.toStdString();
        const QStringList debs =
            QDir(s_dir->filePath(QStringLiteral("pkg"))).entryList({QStringLiteral("quorvel_*.deb")}, QDir::Files);
        ASSERT_EQ(debs.size(), 1) << cpack.output.toStdString();
        s_deb = new QString(s_dir->filePath(QStringLiteral("pkg/") + debs.first()));
    }
    static void TearDownTestSuite()
    {
        delete s_deb;
        delete s_dir;
        s_deb = nullptr;
        s_dir = nullptr;
    }
    // A clean root holding nothing but the unpacked package.
    QString unpack()
    {
        const QString root = s_dir->filePath(QStringLiteral("root-%1").arg(++s_roots));
        const Outcome x = run(QStringLiteral("dpkg"), {QStringLiteral("-x"), *s_deb, root});
        EXPECT_EQ(x.exitCode, 0) << x.output.toStdString();
        return root;
    }
    static QTemporaryDir* s_dir;
    static QString* s_deb;
    static int s_roots;
};
QTemporaryDir* PackageTest::s_dir = nullptr;
QString* PackageTest::s_deb = nullptr;
int PackageTest::s_roots = 0;

}  // namespace

TEST_F(PackageTest, ControlDataNamesEveryNeededPackageAndThisMachineHasThemAll)
{
    const Outcome info = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-I"), *s_deb});
    ASSERT_EQ(info.exitCode, 0) << info.output.toStdString();
    EXPECT_TRUE(info.output.contains(QStringLiteral(" Package: quorvel\n")));
    EXPECT_TRUE(info.output.contains(QStringLiteral(" Version: " QUORVEL_VERSION "\n"))) << info.output.toStdString();
    const QList<QStringList> depends = dependsOf(info.output);
    ASSERT_FALSE(depends.isEmpty()) << info.output.toStdString();

    QStringList named;
    for (const QStringList& alternatives : depends) {
        bool met = false;
        for (const QString& alt : alternatives) {
            named << packageName(alt);
            met = met || satisfiedHere(alt);
        }
        EXPECT_TRUE(met) << "not satisfied on this machine: " << alternatives.join(QStringLiteral(" | ")).toStdString();
    }
    // What the programs load by name at run time: the POS database's ODBC driver, the driver
    // manager's tools, the fonts of the Chinese dish names.
    for (const char* runtime : {"odbc-mariadb", "unixodbc", "fonts-noto-cjk"})
        EXPECT_TRUE(named.contains(QLatin1String(runtime))) << runtime;
    // Every shared library both programs link comes with a package the control data names.
    const QString root = unpack();
    for (const char* program : {"Quorvel", "Hostwick"}) {
        const QStringList linked =
            packagesOfLinkedLibraries(root + QStringLiteral("/opt/quorvel/") + QLatin1String(program));
        EXPECT_TRUE(linked.contains(QStringLiteral("libqt6widgets6")) && linked.contains(QStringLiteral("libodbc2")))
            << program << ": " << linked.join(QLatin1Char(' ')).toStdString();
        for (const QString& package : linked)
            EXPECT_TRUE(named.contains(package))
                << program << " links a library of " << package.toStdString() << ", which is not a dependency";
    }
}

TEST_F(PackageTest, UnpacksTheStationFolderTheDesktopEntryAndALogsFolderOnlyItsOwnerWrites)
{
    const QString root = unpack();
    const QString station = root + QStringLiteral("/opt/quorvel/");
    for (const char* file : {"Quorvel", "Hostwick"})
        EXPECT_TRUE(QFileInfo(station + QLatin1String(file)).isExecutable()) << file;
    for (const char* file :
         {"config.ini", "log4cplus.properties", "DishAttributeEntry.ini", "Languages/English.lng",
          "1366x768/DishImage.png", "1920x1080/DishImage_warn.png", "Icon/Table1.png", "media/Notify.wav"})
        EXPECT_TRUE(QFileInfo::exists(station + QLatin1String(file))) << file;
    // The station's own settings are the installer's to make; a packaged one would be overwritten
    // by every update.
    EXPECT_FALSE(QFileInfo::exists(station + QStringLiteral("SetSystem.ini")));

    // Nothing in the station folder is writable by others (a log folder every user may write
    // lets anyone point a day's log at another file).
    const Outcome modes =
        run(QStringLiteral("find"), {station, QStringLiteral("-perm"), QStringLiteral("-o+w"), QStringLiteral("-not"),
                                     QStringLiteral("-type"), QStringLiteral("l")});
    EXPECT_EQ(modes.exitCode, 0);
    EXPECT_TRUE(modes.output.trimmed().isEmpty()) << modes.output.toStdString();
    struct stat logs {};
    ASSERT_EQ(::stat(QFile::encodeName(station + QStringLiteral("logs")).constData(), &logs), 0);
    EXPECT_EQ(logs.st_mode & 07777, 0755u) << std::oct << (logs.st_mode & 07777);

    const QString desktop = readText(root + QStringLiteral("/usr/share/applications/quorvel.desktop"));
    for (const char* line :
         {"Type=Application", "Exec=/opt/quorvel/Quorvel", "Path=/opt/quorvel", "Icon=quorvel", "Terminal=false"})
        EXPECT_TRUE(desktop.split(QLatin1Char('\n')).contains(QLatin1String(line))) << line << "\n"
                                                                                    << desktop.toStdString();
    EXPECT_TRUE(readText(root + QStringLiteral("/usr/share/icons/hicolor/scalable/apps/quorvel.svg"))
                    .contains(QStringLiteral("<svg")));
    // Nothing outside the station folder and the two desktop files.
    const Outcome list = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), *s_deb});
    for (const QString& entry : list.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString path = entry.section(QLatin1Char(' '), -1);
        EXPECT_TRUE(path.startsWith(QStringLiteral("./opt/quorvel/")) || path == QStringLiteral("./opt/") ||
                    path.startsWith(QStringLiteral("./usr/share/applications/")) ||
                    path.startsWith(QStringLiteral("./usr/share/icons/")) ||
                    QStringLiteral("./usr/share/").startsWith(path))
            << path.toStdString();
        EXPECT_FALSE(path.endsWith(QStringLiteral("/.keep"))) << path.toStdString();
    }
}

// The package's control files (conffiles, maintainer scripts), extracted with dpkg-deb -e.
QString controlFile(const QString& deb, const QString& folder, const char* name)
{
    const Outcome e = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-e"), deb, folder});
    EXPECT_EQ(e.exitCode, 0) << e.output.toStdString();
    return folder + QLatin1Char('/') + QLatin1String(name);
}

TEST_F(PackageTest, FilesAnInstallerEditsAreConffiles)
{
    const QString conffiles = readText(controlFile(*s_deb, s_dir->filePath(QStringLiteral("control-c")), "conffiles"));
    QStringList listed = conffiles.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    listed.sort();
    const QString root = unpack();
    QStringList expected{QStringLiteral("/opt/quorvel/config.ini"),
                         QStringLiteral("/opt/quorvel/log4cplus.properties")};
    for (const QString& file : QDir(root + QStringLiteral("/opt/quorvel"))
                                   .entryList({QStringLiteral("DishAttributeEntry*.ini")}, QDir::Files))
        expected << QStringLiteral("/opt/quorvel/") + file;
    expected.sort();
    EXPECT_EQ(expected.size(), 6) << expected.join(QLatin1Char(' ')).toStdString();  // 2 + four attribute files
    EXPECT_EQ(listed, expected) << conffiles.toStdString();
    for (const QString& file : listed)
        EXPECT_TRUE(QFileInfo(root + file).isFile()) << file.toStdString();
}

TEST_F(PackageTest, ProgramsAreBuiltHardened)
{
    const QString root = unpack();
    for (const char* program : {"Quorvel", "Hostwick"}) {
        const QString file = root + QStringLiteral("/opt/quorvel/") + QLatin1String(program);
        const Outcome dynamic = run(QStringLiteral("readelf"), {QStringLiteral("-dW"), file});
        const Outcome headers = run(QStringLiteral("readelf"), {QStringLiteral("-lW"), file});
        const Outcome symbols =
            run(QStringLiteral("readelf"), {QStringLiteral("--dyn-syms"), QStringLiteral("-W"), file});
        ASSERT_EQ(dynamic.exitCode, 0) << dynamic.output.toStdString();
        // Full RELRO: the relocations are made read-only after they were all bound at start.
        EXPECT_TRUE(headers.output.contains(QStringLiteral("GNU_RELRO"))) << program;
        EXPECT_TRUE(dynamic.output.contains(QRegularExpression(QStringLiteral("\\(BIND_NOW\\)|FLAGS_1.*\\bNOW\\b"))))
            << program << "\n"
            << dynamic.output.toStdString();
        // The stack protector and the fortified C library calls.
        EXPECT_TRUE(symbols.output.contains(QStringLiteral("__stack_chk_fail"))) << program;
        // Fortified: no C library call that has a checked form is imported unchecked, and the
        // station's own program, which formats messages, imports a checked one.
        const QRegularExpression unchecked(QStringLiteral(
            "\\s(printf|fprintf|sprintf|snprintf|vsnprintf|vfprintf|vsprintf|strcpy|stpcpy|strcat|strncpy|strncat|"
            "gets|fgets|read|pread|realpath|getcwd|wcscpy|mbstowcs|wcstombs)@"));
        const auto plain = unchecked.match(symbols.output);
        EXPECT_FALSE(plain.hasMatch()) << program << " imports " << plain.captured(1).toStdString() << " unchecked";
        if (QLatin1String(program) == QLatin1String("Quorvel"))
            EXPECT_TRUE(symbols.output.contains(QRegularExpression(QStringLiteral("\\b__\\w+_chk@"))))
                << program << ": no checked call";
    }
}

TEST_F(PackageTest, PurgeRemovesWhatTheStationWroteAndARemoveKeepsIt)
{
    const QString postrm = controlFile(*s_deb, s_dir->filePath(QStringLiteral("control-p")), "postrm");
    ASSERT_TRUE(QFileInfo(postrm).isExecutable());
    const QString root = unpack();
    const QString station = root + QStringLiteral("/opt/quorvel/");
    // What a station run as root leaves in its folder after dpkg removed the package's files.
    for (const char* file : {"SetSystem.ini", "logs/trace.log", "logs/log_2026-12-18.txt"}) {
        QFile f(station + QLatin1String(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file;
    }
    const auto script = [&](const char* action) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DPKG_ROOT"), root);
        p.setProcessEnvironment(env);
        p.start(postrm, {QLatin1String(action)});
        return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    EXPECT_EQ(script("remove"), 0);
    EXPECT_TRUE(QFileInfo::exists(station + QStringLiteral("SetSystem.ini")));
    EXPECT_EQ(script("purge"), 0);
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/opt/quorvel")));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/usr/share/applications/quorvel.desktop")).isFile());
}

// Starts the unpacked station from `workingFolder`, offscreen, until its first rebuild shows
// in the trace log of `dataFolder`; gives that trace (empty when none came) and ends it.
QString runUntilFirstRebuild(const QString& station, const QString& workingFolder, const QString& dataFolder,
                             const QString& quorvelHome, QString* output)
{
    QTemporaryDir tmp;  // the single-instance lock of this start only
    QProcess quorvel;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TMPDIR"), tmp.path());
    env.remove(QStringLiteral("QUORVEL_HOME"));
    if (!quorvelHome.isEmpty())
        env.insert(QStringLiteral("QUORVEL_HOME"), quorvelHome);
    quorvel.setProcessEnvironment(env);
    quorvel.setWorkingDirectory(workingFolder);
    quorvel.setProcessChannelMode(QProcess::MergedChannels);
    quorvel.start(station + QStringLiteral("/Quorvel"), {});
    if (!quorvel.waitForStarted())
        return {};
    const QString trace = dataFolder + QStringLiteral("/logs/trace.log");
    const QRegularExpression dishes(QStringLiteral(" m_d_DishButton\\.size = (\\d+)"));
    QString log;
    qv::test::waitUntil(
        [&] {
            log = readText(trace);
            return quorvel.state() != QProcess::Running || dishes.match(log).hasMatch();
        },
        60000, 100);
    const bool stillRunning = quorvel.state() == QProcess::Running;
    quorvel.kill();
    quorvel.waitForFinished();
    *output = QString::fromUtf8(quorvel.readAll());
    return stillRunning ? log : QString();
}

int dishButtons(const QString& trace)
{
    const auto m = QRegularExpression(QStringLiteral(" m_d_DishButton\\.size = (\\d+)")).match(trace);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QStringList entriesOf(const QString& folder)
{
    QStringList all;
    for (const QFileInfo& info :
         QDir(folder).entryInfoList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System | QDir::Hidden))
        all << info.fileName();
    all.sort();
    return all;
}

const QByteArray kStationSettings =
    "[SETING]\nLanguage=1\nTimeOut=20\nRefreshTime=10\nServingPrint=0\nDetailTime=24\nFullScreen=0\n"
    "CXSCREEN=1366\nCYSCREEN=768\nDishListChecked0=0\nDishListCount=1\nClassListChecked=0\nClassListCount=1\n";

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile ini(path);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(bytes);
}

TEST_F(PackageTest, UnpackedStationStartedFromAnotherFolderFindsItsFilesAndWritesNothingThere)
{
    TestPosDb& db = TestPosDb::instance();
    db.reset();
    ASSERT_TRUE(db.execFile(QStringLiteral("tests/data/fixture.sql")));
    const QString root = unpack();
    const QString station = root + QStringLiteral("/opt/quorvel");
    QTemporaryDir elsewhere;  // say the user's home, where a terminal starts
    QString output;

    // 1. A station folder this user may write keeps its own files.
    writeFile(station + QStringLiteral("/SetSystem.ini"), kStationSettings);
    QString log = runUntilFirstRebuild(station, elsewhere.path(), station, {}, &output);
    ASSERT_FALSE(log.isEmpty()) << "no rebuild within 60 s:\n" << output.toStdString();
    // The fixture's open lines name five dishes; the station serves every kitchen.
    EXPECT_GT(dishButtons(log), 0) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("ORB Start"))) << log.toStdString();
    // Its pictures were found (no boxes about them) and nothing was written where it started.
    EXPECT_FALSE(output.contains(QStringLiteral("pirctures"))) << output.toStdString();
    EXPECT_TRUE(entriesOf(elsewhere.path()).isEmpty())
        << entriesOf(elsewhere.path()).join(QLatin1Char(' ')).toStdString();

    // 2. A data folder of its own (as a user whose station folder is root's has): settings
    // there, the program folder's defaults copied in, the logs made for this user alone,
    // the station folder left as installed.
    QFile::remove(station + QStringLiteral("/SetSystem.ini"));
    QDir(station + QStringLiteral("/logs")).removeRecursively();
    QDir().mkpath(station + QStringLiteral("/logs"));
    const QStringList installed = entriesOf(station);
    QTemporaryDir home;
    const QString data = home.filePath(QStringLiteral("quorvel"));
    QDir().mkpath(data);
    writeFile(data + QStringLiteral("/SetSystem.ini"), kStationSettings);
    log = runUntilFirstRebuild(station, elsewhere.path(), data, data, &output);
    ASSERT_FALSE(log.isEmpty()) << "no rebuild within 60 s:\n" << output.toStdString();
    EXPECT_GT(dishButtons(log), 0) << log.toStdString();
    EXPECT_EQ(entriesOf(data), (QStringList{QStringLiteral("SetSystem.ini"), QStringLiteral("config.ini"),
                                            QStringLiteral("log4cplus.properties"), QStringLiteral("logs")}));
    EXPECT_EQ(QFileInfo(data + QStringLiteral("/logs")).permissions().toInt() & 0x0077, 0) << "logs open to others";
    EXPECT_EQ(entriesOf(station), installed);
    EXPECT_TRUE(QDir(station + QStringLiteral("/logs")).isEmpty());
    EXPECT_TRUE(entriesOf(elsewhere.path()).isEmpty());
}
