// The first run through the real program: a station folder without SetSystem.ini opens the
// settings dialog before the board; what it saves is the screen size the board then takes;
// the board's settings button opens the dialog again. The program runs on a private X
// server (Xvfb) and is driven with xdotool's keys and clicks, as the staff would.
#include "TempFolder.h"

#include "settings/SettingFields.h"
#include "tests/support/TestPosDb.h"
#include "tests/support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSize>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const QString kStation = QStringLiteral(QV_STATION_DIR_DEFAULT);
// The windows by their titles: the settings dialog (text 184), the board (text 204 and the
// version), the program's message box.
const QString kSettingsDialog = QStringLiteral("系统设置页面");
const QString kBoard = QStringLiteral("ORB Version");
const QString kMessageBox = QStringLiteral("ORB");

class XServer {
public:
    bool start()
    {
        m_server.setProgram(QStringLiteral("Xvfb"));
        // The server picks a free display and writes its number to our pipe.
        m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                               QStringLiteral("0"), QStringLiteral("2560x1440x24"), QStringLiteral("-nolisten"),
                               QStringLiteral("tcp")});
        m_server.start();
        if (!m_server.waitForStarted(10000))
            return false;
        QByteArray number;
        while (!number.contains('\n') && m_server.waitForReadyRead(20000))
            number += m_server.readAllStandardOutput();
        m_display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
        return !number.trimmed().isEmpty();
    }
    ~XServer()
    {
        m_server.terminate();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
        m_server.waitForFinished(5000);
    }
    QString display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

class FirstRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "Xvfb and xdotool are installed by scripts/setup.sh";
        TestPosDb& db = TestPosDb::instance();
        db.reset();
        ASSERT_TRUE(db.execFile(QStringLiteral("tests/data/fixture.sql")));
        // A station folder: the delivered pictures, sounds and texts, no settings yet.
        const QDir station(kStation);
        for (const char* entry : {"1366x768", "1920x1080", "Icon", "media", "Languages", "log4cplus.properties"})
            ASSERT_TRUE(
                QFile::link(station.filePath(QString::fromLatin1(entry)), m_folder.file(QString::fromLatin1(entry))));
        ASSERT_TRUE(
            QFile::copy(station.filePath(QStringLiteral("config.ini")), m_folder.file(QStringLiteral("config.ini"))));
        ASSERT_TRUE(QDir(m_folder.path()).mkpath(QStringLiteral("logs")));
        ASSERT_TRUE(QDir(m_folder.path()).mkpath(QStringLiteral("tmp")));
        ASSERT_TRUE(m_x.start());
    }
    void TearDown() override
    {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished(5000);
        }
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_x.display());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("TMPDIR"), m_folder.file(QStringLiteral("tmp")));  // the instance lock
        env.insert(QStringLiteral("QUORVEL_HOME"), m_folder.path());  // its settings and logs
        return env;
    }

    // Runs xdotool and gives its output; a search with --sync ends once the window exists.
    QString xdo(const QStringList& args, int timeoutMs = 30000) const
    {
        QProcess x;
        x.setProcessEnvironment(environment());
        x.start(QStringLiteral("xdotool"), args);
        if (!x.waitForFinished(timeoutMs)) {
            x.kill();
            x.waitForFinished(2000);
            ADD_FAILURE() << "xdotool " << args.join(QLatin1Char(' ')).toStdString() << " did not end";
            return {};
        }
        return QString::fromUtf8(x.readAllStandardOutput()).trimmed();
    }
    // The program's visible window whose title is `title` or, for a longer title, holds it.
    // (xdotool's own name search reads the legacy name property, which Qt fills with
    // mangled bytes for these titles; getwindowname reads the UTF-8 one.)
    QString visibleWindow(const QString& title) const
    {
        const QString ids = xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                 QString::number(m_program.processId())});
        for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QString name = xdo({QStringLiteral("getwindowname"), id});
            if (title.size() <= 3 ? name == title : name.contains(title))
                return id;
        }
        return {};
    }
    QString waitForWindow(const QString& title) const
    {
        for (int i = 0; i < 300; ++i) {
            const QString id = visibleWindow(title);
            if (!id.isEmpty())
                return id;
            QProcess::execute(QStringLiteral("sleep"), {QStringLiteral("0.1")});
        }
        return {};
    }
    void keys(const QString& window, const QStringList& names) const
    {
        xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        // A window that has just been mapped takes its first keys only once Qt has seen the
        // focus arrive.
        QProcess::execute(QStringLiteral("sleep"), {QStringLiteral("0.5")});
        xdo(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")} + names);
    }
    void click(const QString& window, int x, int y) const
    {
        xdo({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(x), QString::number(y),
             QStringLiteral("click"), QStringLiteral("1")});
    }
    QSize size(const QString& window) const
    {
        const QString shell = xdo({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
        QSize s;
        for (const QString& line : shell.split(QLatin1Char('\n'))) {
            if (line.startsWith(QStringLiteral("WIDTH=")))
                s.setWidth(line.mid(6).toInt());
            if (line.startsWith(QStringLiteral("HEIGHT=")))
                s.setHeight(line.mid(7).toInt());
        }
        return s;
    }
    // Clicks until a window of that name shows: a click that comes while the board is still
    // starting up may go unanswered, and a second one is ignored once the dialog is modal.
    QString clickFor(const QString& window, int x, int y, const QString& name) const
    {
        for (int attempt = 0; attempt < 10; ++attempt) {
            click(window, x, y);
            for (int i = 0; i < 20; ++i) {
                const QString found = visibleWindow(name);
                if (!found.isEmpty())
                    return found;
                QProcess::execute(QStringLiteral("sleep"), {QStringLiteral("0.1")});
            }
        }
        return {};
    }
    QString windowNames() const
    {
        QString names;
        const QString ids = xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                 QString::number(m_program.processId())});
        for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            names += id + QLatin1Char(' ') + xdo({QStringLiteral("getwindowname"), id}) + QLatin1Char('\n');
        return names + xdo({QStringLiteral("getmouselocation")});
    }
    bool waitUntilGone(const QString& name) const
    {
        for (int i = 0; i < 100; ++i) {
            if (visibleWindow(name).isEmpty())
                return true;
            QProcess::execute(QStringLiteral("sleep"), {QStringLiteral("0.1")});
        }
        return false;
    }

    WorkingFolder m_folder;
    XServer m_x;
    QProcess m_program;
};

TEST_F(FirstRunTest, FirstRunDialogSavesTheScreenSizeTheBoardThenUses)
{
    ASSERT_FALSE(QFile::exists(m_folder.file(QStringLiteral("SetSystem.ini"))));
    m_program.setProcessEnvironment(environment());
    m_program.setWorkingDirectory(m_folder.path());
    // Its output goes to a file: a pipe nobody reads would stop the program once full.
    m_program.setProcessChannelMode(QProcess::MergedChannels);
    m_program.setStandardOutputFile(m_folder.file(QStringLiteral("logs/output.txt")));
    m_program.start(kStation + QStringLiteral("/Quorvel"), {});
    ASSERT_TRUE(m_program.waitForStarted(10000));

    // No screen size saved: the settings dialog comes first, in the built-in Chinese.
    const QString first = waitForWindow(kSettingsDialog);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_TRUE(visibleWindow(kBoard).isEmpty()) << windowNames().toStdString();  // no board yet
    // The time-out edit has the focus: type 45; Tab on to the resolution list, pick the
    // second item, and Enter for OK.
    keys(first, {QStringLiteral("ctrl+a"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("Tab"),
                 QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"),
                 QStringLiteral("Down"), QStringLiteral("Return")});

    // The board follows, at the 1920 × 1080 layout just saved, without a restart notice.
    const QString board = waitForWindow(kBoard);
    ASSERT_FALSE(board.isEmpty()) << windowNames().toStdString();
    EXPECT_TRUE(visibleWindow(kMessageBox).isEmpty());
    const QByteArray saved = m_folder.read(QStringLiteral("SetSystem.ini"));
    EXPECT_TRUE(saved.contains("\nTimeOut=45\n")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("\nCXSCREEN=1920\nCYSCREEN=1080\n")) << saved.toStdString();
    EXPECT_EQ(size(board).width(), 1920);
    EXPECT_GE(size(board).height(), 1080);

    // Button 1002 (1680, 7, 105, 40) opens the dialog again; Esc closes it unsaved.
    const QString again = clickFor(board, 1680 + 52, 7 + 20, kSettingsDialog);
    ASSERT_FALSE(again.isEmpty()) << windowNames().toStdString();
    keys(again, {QStringLiteral("Escape")});
    EXPECT_TRUE(waitUntilGone(kSettingsDialog));
    EXPECT_EQ(m_folder.read(QStringLiteral("SetSystem.ini")), saved);

    // Opened once more, OK saves and tells that the change needs a restart.
    const QString third = clickFor(board, 1680 + 52, 7 + 20, kSettingsDialog);
    ASSERT_FALSE(third.isEmpty());
    keys(third, {QStringLiteral("Return")});
    const QString notice = waitForWindow(kMessageBox);
    ASSERT_FALSE(notice.isEmpty());
    keys(notice, {QStringLiteral("Return")});
    EXPECT_TRUE(waitUntilGone(kSettingsDialog));
    EXPECT_TRUE(m_folder.read(QStringLiteral("SetSystem.ini")).contains("\nCXSCREEN=1920\n"));

    // The close button (1802, 7, 105, 40) ends the program.
    click(board, 1802 + 52, 7 + 20);
    ASSERT_TRUE(m_program.waitForFinished(20000));
    EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_program.exitCode(), 0);
}
}  // namespace

namespace {
int lastCount(const QString& trace, const QString& list)
{
    const QRegularExpression count(QStringLiteral(" %1\\.size = (\\d+)").arg(list));
    int value = -1;
    for (auto it = count.globalMatch(trace); it.hasNext();)
        value = it.next().captured(1).toInt();
    return value;
}

TEST_F(FirstRunTest, OkAsOfferedGivesABoardWithTheDemoDishesAndTheirLateMarks)
{
    TestPosDb& db = TestPosDb::instance();
    ASSERT_TRUE(db.loadDemoData());
    // Lines keyed in close to the offered time-out are moved clear of it, so the marks
    // do not depend on how long this test takes to reach the board.
    const int timeOut = qv::settings::kFirstStartTimeOut;
    ASSERT_TRUE(
        db.exec(QStringLiteral("UPDATE order_detail SET order_time = NOW() - INTERVAL %1 MINUTE "
                               "WHERE order_time BETWEEN NOW() - INTERVAL %2 MINUTE AND NOW() - INTERVAL %3 MINUTE")
                    .arg(timeOut + 5)
                    .arg(timeOut + 2)
                    .arg(timeOut - 3)));
    // What the board must show: every dish with an unserved line, and as late the lines
    // older than the time-out (condiments and the added-dish markers are no dishes).
    const QString open = QStringLiteral("FROM order_detail d JOIN menu_item m ON m.item_id = d.menu_item_id "
                                        "WHERE m.item_type <> 1 AND d.quantity > d.ready_qty AND d.end_time IS NULL");
    const int dishes = db.scalar(QStringLiteral("SELECT COUNT(DISTINCT d.menu_item_id) ") + open).toInt();
    const int lateLines =
        db.scalar(
              QStringLiteral("SELECT COUNT(*) %1 AND d.order_time < NOW() - INTERVAL %2 MINUTE").arg(open).arg(timeOut))
            .toInt();
    const int allLines = db.scalar(QStringLiteral("SELECT COUNT(*) ") + open).toInt();
    ASSERT_GT(dishes, 0);
    ASSERT_GT(lateLines, 0);
    ASSERT_LT(lateLines, allLines);  // some late, some not: a time-out of 0 would mark all

    m_program.setProcessEnvironment(environment());
    m_program.setWorkingDirectory(m_folder.path());
    m_program.setProcessChannelMode(QProcess::MergedChannels);
    m_program.setStandardOutputFile(m_folder.file(QStringLiteral("logs/output.txt")));
    m_program.start(kStation + QStringLiteral("/Quorvel"), {});
    ASSERT_TRUE(m_program.waitForStarted(10000));
    const QString first = waitForWindow(kSettingsDialog);
    ASSERT_FALSE(first.isEmpty());
    keys(first, {QStringLiteral("Return")});  // OK, as offered

    const QString board = waitForWindow(kBoard);
    ASSERT_FALSE(board.isEmpty()) << windowNames().toStdString();
    // No "set the short-name items first" (text 209) or any other box over the board.
    EXPECT_TRUE(visibleWindow(kMessageBox).isEmpty()) << windowNames().toStdString();
    const QByteArray saved = m_folder.read(QStringLiteral("SetSystem.ini"));
    EXPECT_TRUE(saved.contains(QStringLiteral("\nTimeOut=%1\n").arg(timeOut).toLatin1())) << saved.toStdString();
    EXPECT_TRUE(saved.contains("\nServingPrint=1\n")) << saved.toStdString();

    QString trace;
    ASSERT_TRUE(qv::test::waitUntil(
        [&] {
            trace = QString::fromUtf8(m_folder.read(QStringLiteral("logs/trace.log")));
            return lastCount(trace, QStringLiteral("m_d_TimeOutButton")) >= 0 &&
                   lastCount(trace, QStringLiteral("m_d_DishButton")) >= 0;
        },
        30000, 100))
        << trace.toStdString();
    EXPECT_EQ(lastCount(trace, QStringLiteral("m_d_DishButton")), dishes) << trace.toStdString();
    EXPECT_EQ(lastCount(trace, QStringLiteral("m_d_TimeOutButton")), lateLines) << trace.toStdString();
}
}  // namespace
