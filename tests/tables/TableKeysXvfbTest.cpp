// The shipped program under a real X server (Xvfb), driven with xdotool like an operator:
// F4 on the board opens the table dialog, a click chooses a table, Tab and Ctrl+A select its
// served row, a click on 撤销完成 takes the serving back (read back from the database), Esc
// returns to the picker and Esc again to the board, whose F4 opens the dialog once more.
#include "tests/board/BoardRig.h"
#include "tests/support/TestPosDb.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <functional>

namespace {
QString stationFolder()
{
    const char* dir = std::getenv("QV_STATION_DIR");
    return dir && *dir ? QString::fromLocal8Bit(dir) : QStringLiteral(QV_STATION_DIR_DEFAULT);
}

// Lines of the program's trace log that contain `text`.
int traceCount(const QString& path, const char* text)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return static_cast<int>(f.readAll().count(text));
}

// Until `done` holds or `ms` have passed (the other process works meanwhile).
bool waitFor(const std::function<bool()>& done, int ms = 15000) { return qv::test::waitUntil(done, ms, 50); }

class XServer {
public:
    bool start()
    {
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(QStringLiteral("Xvfb"),
                        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                         QStringLiteral("0"), QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"),
                         QStringLiteral("tcp")});
        if (!m_process.waitForStarted(5000))
            return false;
        QByteArray out;
        while (!out.contains('\n') && m_process.waitForReadyRead(10000))
            out += m_process.readAllStandardOutput();
        m_display = QStringLiteral(":") + QString::fromLatin1(out.trimmed());
        return out.trimmed().size() > 0;
    }
    ~XServer()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(2000);
    }
    QString display() const { return m_display; }

private:
    QProcess m_process;
    QString m_display;
};
}  // namespace

class TableKeysXvfbTest : public ::testing::Test {
protected:
    // Runs xdotool on the test's display; its output, trimmed.
    QString xdotool(const QStringList& args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_x.display());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("xdotool"), args);
        p.waitForFinished(10000);
        return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    }
    QStringList windows()
    {
        const QString out = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                     QStringLiteral("--class"), QStringLiteral("Quorvel")});
        return out.isEmpty() ? QStringList() : out.split(QLatin1Char('\n'));
    }
    QRect geometry(const QString& window)
    {
        // "X=..\nY=..\nWIDTH=..\nHEIGHT=..\n..." from --shell.
        const QString out = xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
        QRect r;
        for (const QString& line : out.split(QLatin1Char('\n'))) {
            const QString key = line.section(QLatin1Char('='), 0, 0);
            const int value = line.section(QLatin1Char('='), 1).toInt();
            if (key == QLatin1String("X"))
                r.moveLeft(value);
            if (key == QLatin1String("Y"))
                r.moveTop(value);
            if (key == QLatin1String("WIDTH"))
                r.setWidth(value);
            if (key == QLatin1String("HEIGHT"))
                r.setHeight(value);
        }
        return r;
    }
    void key(const QString& window, const char* name)
    {
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        xdotool({QStringLiteral("key"), QString::fromLatin1(name)});
    }
    void click(int x, int y)
    {
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(x), QString::number(y),
                 QStringLiteral("click"), QStringLiteral("1")});
    }
    QString endTime(int id)
    {
        return TestPosDb::instance().scalar(
            QStringLiteral("SELECT end_time FROM order_detail WHERE order_detail_id = %1").arg(id));
    }

    XServer m_x;
};

TEST_F(TableKeysXvfbTest, F4OpensTheDialogUndoByClicksAndEscBackToTheBoard)
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "Xvfb and xdotool are installed by scripts/setup.sh";
    const QString program = QDir(stationFolder()).filePath(QStringLiteral("Quorvel"));
    ASSERT_TRUE(QFile::exists(program));

    TestPosDb& db = TestPosDb::instance();
    db.reset();
    posdata::printClasses();
    posdata::dish(101, QStringLiteral("宫保鸡丁"), QStringLiteral("Kung Pao Chicken"));
    posdata::dish(102, QStringLiteral("麻婆豆腐"), QStringLiteral("Mapo Tofu"));
    db.exec(QStringLiteral("INSERT INTO rvc_center VALUES (1, 'Hall', '', 0, 0)"));
    db.exec(QStringLiteral("INSERT INTO `tables` VALUES (501, 'A01', 4, 3, '', 1, 1, '', 0, 0, 0)"));
    posdata::order(501, QStringLiteral("A01"));
    posdata::line(55, 501, 101, 2);
    posdata::line(57, 501, 102, 1, 1);
    db.exec(QStringLiteral("UPDATE order_detail SET end_time = NOW() WHERE order_detail_id = 57"));

    BoardRig rig;
    rig.skinSource = stationFolder();
    rig.open(false);  // lays out the station folder the program runs in
    rig.close();
    QFile::copy(QDir(stationFolder()).filePath(QStringLiteral("log4cplus.properties")),
                QDir(rig.folder()).filePath(QStringLiteral("log4cplus.properties")));
    QDir(rig.folder()).mkpath(QStringLiteral("logs"));

    ASSERT_TRUE(m_x.start());
    QTemporaryDir temp;  // the program's single-instance lock apart from other tests'
    QProcess quorvel;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_x.display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("TMPDIR"), temp.path());
    env.insert(QStringLiteral("QUORVEL_HOME"), rig.folder());
    quorvel.setProcessEnvironment(env);
    quorvel.setWorkingDirectory(rig.folder());
    quorvel.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    quorvel.start(program, {});
    ASSERT_TRUE(quorvel.waitForStarted(5000));

    const QString trace = QDir(rig.folder()).filePath(QStringLiteral("logs/trace.log"));
    ASSERT_TRUE(waitFor([&] {
        QFile f(trace);
        return f.open(QIODevice::ReadOnly) && f.readAll().contains("DishesListAddAllItem end ");
    })) << "the board never showed its first rebuild";
    ASSERT_TRUE(waitFor([&] { return windows().size() == 1; }));
    const QString board = windows().front();

    key(board, "F4");
    ASSERT_TRUE(waitFor([&] { return windows().size() == 2; })) << "F4 opened no dialog";
    QString dialog;
    for (const QString& w : windows())
        if (w != board)
            dialog = w;
    const QRect d = geometry(dialog);
    EXPECT_EQ(d, geometry(board));  // the dialog covers the board
    const double sx = d.width() / 1920.0, sy = d.height() / 1080.0;

    // The first table of floor 0: picker at (100 sx, 200 sy), the cell at its margins.
    click(d.x() + int(100 * sx) + int(20 * sx) + 50, d.y() + int(200 * sy) + int(20 * sy) + 50);
    ASSERT_TRUE(waitFor([&] { return traceCount(trace, "table 501: served 1, unserved 1") == 1; }))
        << "the click chose no table";
    // Tab from the search box to the served list, Ctrl+A selects its rows.
    key(dialog, "Tab");
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
    // The undo button: the fourth of the row (label, search box, query, reprint, undo).
    const int bw = int(146 * sx), bh = int(46 * sy);
    const int undoX = int(100 + 40 * sx) + int(320 * sx) + 3 * (bw + 10);
    click(d.x() + undoX + bw / 2, d.y() + int(100 * sy) + bh / 2);
    EXPECT_TRUE(waitFor([&] { return endTime(57) == QLatin1String("<NULL>"); })) << "the undo did not reach the line";
    EXPECT_EQ(TestPosDb::instance().scalar(
                  QStringLiteral("SELECT ready_qty = 0 FROM order_detail WHERE order_detail_id = 57")),
              QStringLiteral("1"));

    const int shown = traceCount(trace, "Showtables ");
    key(dialog, "Escape");  // back to the picker
    EXPECT_TRUE(waitFor([&] { return traceCount(trace, "Showtables ") == shown + 1; }));
    EXPECT_EQ(windows().size(), 2);
    key(dialog, "Escape");  // and back to the board
    EXPECT_TRUE(waitFor([&] { return windows().size() == 1; })) << "Esc did not close the dialog";
    EXPECT_EQ(windows().value(0), board);

    key(board, "F4");
    EXPECT_TRUE(waitFor([&] { return windows().size() == 2; })) << "the board lost its F4";
    for (const QString& w : windows())
        if (w != board)
            key(w, "Escape");
    EXPECT_TRUE(waitFor([&] { return windows().size() == 1; }));

    quorvel.kill();
    quorvel.waitForFinished(5000);
}
