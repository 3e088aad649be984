// The station program on a real X display (Xvfb) while its database server hangs (SIGSTOP):
// a serving comes back with one message box and writes nothing, the close button
// ends the process within 5 s although the print worker and the board talk to a server that
// never answers, and a second start afterwards runs the station instead of reporting it as
// already running. Skipped when no X server can start.
#include "board/BoardLayout.h"
#include "board/ControlIds.h"
#include "tests/board/XDisplayStation.h"
#include "tests/support/WaitUntil.h"

namespace {

using qv::test::waitUntil;

const QString kBoxTitle = QStringLiteral("ORB");  // the program's message box
const QString kBanner = QStringLiteral("ORB Start");
const QString kRebuilt = QStringLiteral("DishesListAddAllItem end ");

class XDisplayHungServer : public xdisplay::XDisplay {
protected:
    XDisplayHungServer() { ownServer = true; }
    void TearDown() override
    {
        TestPosDb::instance().restartOwnServerIfStopped();
        XDisplay::TearDown();
    }

    // The board window (its title holds the version) and its place on the screen.
    bool boardWindow(QString* id, QRect* geometry)
    {
        QString found;
        if (xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                     QString::number(m_program->processId()), QStringLiteral("--name"), QStringLiteral("Version")},
                    &found) != 0)
            return false;
        *id = found.section(QLatin1Char('\n'), 0, 0);
        QString shell;
        if (xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), *id}, &shell) != 0)
            return false;
        QMap<QString, int> values;
        for (const QString& line : shell.split(QLatin1Char('\n')))
            values[line.section(QLatin1Char('='), 0, 0)] = line.section(QLatin1Char('='), 1).toInt();
        *geometry = QRect(values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")),
                          values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT")));
        return geometry->width() > 0;
    }

    // A click on one of the board's fixed buttons, where the board's layout puts it.
    bool clickBoardButton(int id)
    {
        QString window;
        QRect geometry;
        if (!boardWindow(&window, &geometry))
            return false;
        const QPoint centre = board::layout::FixedControlRect(id, geometry.width(), geometry.height(), false).center();
        return xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(centre.x()),
                        QString::number(centre.y()), QStringLiteral("click"), QStringLiteral("1")}) == 0;
    }

    // Waits for the program's message box and closes it with Return.
    bool closeOneBox()
    {
        QString box;
        if (!waitUntil([&] { return !(box = programWindow(kBoxTitle)).isEmpty(); }, 30000)) {
            for (const auto& [id, name] : programWindows())
                ADD_FAILURE() << "window " << id.toStdString() << " " << name.toStdString();
            return false;
        }
        if (xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), box}) != 0)
            return false;
        if (xdotool({QStringLiteral("key"), QStringLiteral("Return")}) != 0)
            return false;
        return waitUntil([&] { return programWindow(kBoxTitle).isEmpty(); }, 30000);
    }

    bool running() const { return m_program && m_program->state() != QProcess::NotRunning; }
};

TEST_F(XDisplayHungServer, AServingComesBackCloseEndsWithinFiveSecondsAndTheNextStartRuns)
{
    rig.settings[QStringLiteral("RefreshTime")] = QStringLiteral("600");  // no periodic rebuild in between
    rig.settings[QStringLiteral("ServingPrint")] = QStringLiteral("1");  // the print worker runs
    rig.database = {{QStringLiteral("LOGIN_TIMEOUT"), QStringLiteral("1")},
                    {QStringLiteral("READ_TIMEOUT"), QStringLiteral("1")},
                    {QStringLiteral("WRITE_TIMEOUT"), QStringLiteral("1")}};
    posdata::dishesWithOneLineEach(1);  // line 1001
    startStation();
    ASSERT_TRUE(waitUntil([&] { return trace().contains(kRebuilt); }, 30000)) << trace().toStdString();
    ASSERT_TRUE(focusBoard());

    TestPosDb::instance().pauseOwnServer();

    // Return serves the selected line: the write fails after the login time-out, one box.
    ASSERT_EQ(xdotool({QStringLiteral("key"), QStringLiteral("Return")}), 0);
    EXPECT_TRUE(closeOneBox()) << trace().toStdString();
    ASSERT_TRUE(running());

    // The close button, the server still hanging:
    ASSERT_TRUE(clickBoardButton(board::ids::kClose));
    EXPECT_TRUE(waitUntil([&] { return !running(); }, 5000))
        << "the station was still running 5 s after its close button";
    ASSERT_FALSE(running()) << trace().toStdString();
    EXPECT_EQ(m_program->exitStatus(), QProcess::NormalExit);

    TestPosDb::instance().resumeOwnServer();
    EXPECT_EQ(readyQty(1001).toStdString(), "0.000000") << "nothing was served while the server hung";

    // A second start runs the station: no "already running", a new banner, a rebuild.
    const int rebuildsBefore = traceCount(kRebuilt);
    startStation();
    EXPECT_TRUE(waitUntil([&] { return traceCount(kBanner) == 2 && traceCount(kRebuilt) > rebuildsBefore; }, 30000))
        << trace().toStdString();
    EXPECT_TRUE(programWindow(kBoxTitle).isEmpty());
    EXPECT_TRUE(running());
}

}  // namespace
