// The Debian package as an installer meets it: built with CPack from this build, its control
// data read with dpkg-deb -I (every dependency satisfied here, every library the programs link
// named), unpacked with dpkg -x into an empty root, and the unpacked Quorvel started from its
// station folder, offscreen, against the private POS database.
#include "tests/support/TestPosDb.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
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

TEST_F(PackageTest, UnpacksTheStationFolderTheDesktopEntryAndAWritableLogsFolder)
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

    struct stat logs {};
    ASSERT_EQ(::stat(QFile::encodeName(station + QStringLiteral("logs")).constData(), &logs), 0);
    EXPECT_EQ(logs.st_mode & 07777, 01777u) << std::oct << (logs.st_mode & 07777);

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
    }
}

TEST_F(PackageTest, UnpackedStationShowsThePosDatabaseDishes)
{
    TestPosDb& db = TestPosDb::instance();
    db.reset();
    ASSERT_TRUE(db.execFile(QStringLiteral("tests/data/fixture.sql")));
    const QString root = unpack();
    const QString station = root + QStringLiteral("/opt/quorvel");
    {
        QFile ini(station + QStringLiteral("/SetSystem.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(
            "[SETING]\nLanguage=1\nTimeOut=20\nRefreshTime=10\nServingPrint=0\nDetailTime=24\nFullScreen=0\n"
            "CXSCREEN=1366\nCYSCREEN=768\nDishListChecked0=0\nDishListCount=1\nClassListChecked=0\nClassListCount=1\n");
    }
    QTemporaryDir tmp;  // the single-instance lock of this start only
    QProcess quorvel;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TMPDIR"), tmp.path());
    quorvel.setProcessEnvironment(env);
    quorvel.setWorkingDirectory(station);
    quorvel.setProcessChannelMode(QProcess::MergedChannels);
    quorvel.start(station + QStringLiteral("/Quorvel"), {});
    ASSERT_TRUE(quorvel.waitForStarted());

    const QString trace = station + QStringLiteral("/logs/trace.log");
    const QRegularExpression dishes(QStringLiteral(" m_d_DishButton\\.size = (\\d+)"));
    QElapsedTimer clock;
    clock.start();
    QString log;
    while (clock.elapsed() < 60000 && quorvel.state() == QProcess::Running && !dishes.match(log).hasMatch()) {
        QThread::msleep(100);
        log = readText(trace);
    }
    const bool stillRunning = quorvel.state() == QProcess::Running;
    quorvel.kill();
    quorvel.waitForFinished();
    ASSERT_TRUE(stillRunning) << "the unpacked station ended early:\n" << quorvel.readAll().toStdString();
    const auto m = dishes.match(log);
    ASSERT_TRUE(m.hasMatch()) << "no rebuild within 60 s:\n" << log.toStdString();
    // The fixture's open lines name five dishes; the station serves every kitchen.
    EXPECT_GT(m.captured(1).toInt(), 0);
    EXPECT_TRUE(log.contains(QStringLiteral("ORB Start"))) << log.toStdString();
}
