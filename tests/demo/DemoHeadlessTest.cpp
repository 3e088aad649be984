// The demo as a user without a display runs it: scripts/demo.sh --headless for a short evening,
// then what it left behind is read back: the station's trace log, the screenshots, the slips the
// print-service simulator received, the order lines at start and end, and the process list.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>

namespace {

QString sourceDir() { return qEnvironmentVariable("QV_SOURCE_DIR", QStringLiteral(QV_SOURCE_DIR_DEFAULT)); }

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Processes whose environment carries the marker the demo gives every process of its run.
QStringList processesWith(const QByteArray& marker)
{
    QStringList found;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (pid.toInt() <= 0 || pid.toLongLong() == QCoreApplication::applicationPid()) continue;
        const QByteArray environ = readAll(QStringLiteral("/proc/%1/environ").arg(pid));
        if (environ.split('\0').contains(marker))
            found << pid + QLatin1Char(' ') + QString::fromLocal8Bit(readAll(QStringLiteral("/proc/%1/cmdline").arg(pid)).replace('\0', ' '));
    }
    return found;
}

QList<int> traceSizes(const QByteArray& trace, const char* name)
{
    QList<int> sizes;
    const QRegularExpression re(QStringLiteral(" %1\\.size = (\\d+)").arg(QLatin1String(name)));
    for (auto it = re.globalMatch(QString::fromUtf8(trace)); it.hasNext();) sizes << it.next().captured(1).toInt();
    return sizes;
}

}  // namespace

TEST(DemoHeadless, ShortEveningShowsNewDishesAndLeavesNoProcess)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("out"));
    QProcess demo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QV_BUILD_DIR"), QStringLiteral(QV_BUILD_DIR_DEFAULT));
    // Headless because told so, whatever display the test machine has.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    demo.setProcessEnvironment(env);
    demo.setProcessChannelMode(QProcess::MergedChannels);
    demo.start(QStringLiteral("bash"), {sourceDir() + QStringLiteral("/scripts/demo.sh"), QStringLiteral("--headless"),
                                        QStringLiteral("--no-setup"), QStringLiteral("--seconds"), QStringLiteral("20"),
                                        QStringLiteral("--speed"), QStringLiteral("4"), QStringLiteral("--out"), out,
                                        dir.filePath(QStringLiteral("station"))});
    ASSERT_TRUE(demo.waitForFinished(180000)) << "the demo did not end";
    const QString output = QString::fromUtf8(demo.readAll());
    ASSERT_EQ(demo.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("demo: screenshots are in ") + out + QStringLiteral("/screenshots")))
        << output.toStdString();

    // Nothing of the run is left: station, simulators, virtual display, database server.
    EXPECT_EQ(processesWith("QV_DEMO_OUT=" + QFile::encodeName(out)), QStringList());

    // New dish buttons appeared while the POS simulator added orders.
    const QByteArray trace = readAll(out + QStringLiteral("/station-trace.log"));
    const QList<int> dishes = traceSizes(trace, "m_d_DishButton");
    ASSERT_GE(dishes.size(), 2) << "fewer than two rebuilds in the trace log";
    EXPECT_GT(*std::max_element(dishes.begin() + 1, dishes.end()), dishes.first());
    EXPECT_TRUE(readAll(out + QStringLiteral("/pos.log")).contains("opened at table"));

    // Screenshots: the board at several moments, drawn and changing.
    const QStringList shots = QDir(out + QStringLiteral("/screenshots")).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    ASSERT_GE(shots.size(), 4) << shots.join(QLatin1Char(' ')).toStdString();
    QList<QImage> images;
    for (const QString& name : shots) {
        const QImage image(out + QStringLiteral("/screenshots/") + name);
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        EXPECT_EQ(image.size(), QSize(1366, 768)) << name.toStdString();
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7) colours.insert(image.pixel(x, y));
        EXPECT_GT(colours.size(), 50) << name.toStdString() << " looks blank";
        images << image;
    }
    EXPECT_NE(images.first(), images.last());
}
