// Two stations on one line, on a real X display (Xvfb): the station program serves a line
// that the test's own connection changed meanwhile, as another pass would. The keys go
// through the X server with xdotool, the message box is found among the program's windows,
// the rows are read back from the private POS database. Skipped when no X server can start.
#include "tests/board/XDisplayStation.h"

namespace {

using xdisplay::waitFor;

const QString kRebuildStart = QStringLiteral("DishesListAddAllItem start ");
const QString kRebuilt = QStringLiteral("DishesListAddAllItem end ");
const QString kRefused = QStringLiteral("servings refused, another station served first: ");
// The program's message box (MSGBoxDlg) is titled so; the board's title holds "Version".
const QString kBoxTitle = QStringLiteral("ORB");

class XDisplayStations : public xdisplay::XDisplay {
protected:
    bool pressReturn() { return xdotool({QStringLiteral("key"), QStringLiteral("Return")}) == 0; }
    // A rebuild has started that has not ended yet.
    bool rebuilding() const { return traceCount(kRebuildStart) > traceCount(kRebuilt); }
};

// The board read line 1001 unserved; another station serves half of it before this board's
// Return arrives. The guarded write finds the row changed and writes nothing, the board
// rebuilds and says so in a box that Return closes, and the next Return serves what is left.
TEST_F(XDisplayStations, AReturnOnALineAnotherStationServedWritesNothingAndTheNextOneServesTheRest)
{
    // No periodic rebuild may read the other station's value before the key: the refusal is
    // the point of the test.
    rig.settings[QStringLiteral("RefreshTime")] = QStringLiteral("600");
    posdata::dishesWithOneLineEach(1);  // line 1001, quantity 1
    startStation();
    ASSERT_TRUE(waitFor([&] { return trace().contains(kRebuilt); }, 30000)) << trace().toStdString();
    ASSERT_TRUE(focusBoard());
    ASSERT_TRUE(programWindow(kBoxTitle).isEmpty()) << "no box before the key";
    const int rebuildsBefore = traceCount(kRebuilt);

    ASSERT_TRUE(TestPosDb::instance().exec(
        QStringLiteral("UPDATE order_detail SET ready_qty = 0.5 WHERE order_detail_id = 1001")));
    ASSERT_TRUE(pressReturn());

    QString box;
    ASSERT_TRUE(waitFor([&] { return !(box = programWindow(kBoxTitle)).isEmpty(); }, 30000))
        << trace().toStdString();
    // The box is the one for the refused serving (text 228): the board logs the refusal
    // right before it shows that text.
    EXPECT_EQ(traceCount(kRefused + QStringLiteral("1")), 1) << trace().toStdString();
    EXPECT_EQ(readyQty(1001).toStdString(), "0.500000") << "the other station's serving stays";
    EXPECT_FALSE(served(1001));
    EXPECT_GT(traceCount(kRebuilt), rebuildsBefore) << "the board read the line again before the box";

    // Return closes the box.
    ASSERT_EQ(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), box}), 0);
    ASSERT_TRUE(pressReturn());
    EXPECT_TRUE(waitFor([&] { return programWindow(kBoxTitle).isEmpty(); }, 30000)) << "the box stays open";
    ASSERT_EQ(m_program->state(), QProcess::Running);
    EXPECT_EQ(readyQty(1001).toStdString(), "0.500000") << "closing the box writes nothing";

    // The board lives on with the line as the database has it: the next Return serves the
    // half that is left, not a whole one on top of the other station's half.
    ASSERT_TRUE(focusBoard());
    ASSERT_TRUE(pressReturn());
    EXPECT_TRUE(waitFor([] { return served(1001); }, 30000)) << trace().toStdString();
    EXPECT_EQ(readyQty(1001).toStdString(), "1.000000");
    EXPECT_EQ(traceCount(kRefused), 1) << "the second serving was not refused";
    EXPECT_TRUE(programWindow(kBoxTitle).isEmpty()) << "no box for a serving that was written";
    EXPECT_EQ(m_program->state(), QProcess::Running);
}

// The database server really stopped under the running program and started again. The
// refresh that first finds it gone shows its error boxes as it always did (closed here
// with Return); after that the board marks itself as not live, and the periodic refreshes
// that keep failing open no window; the first good refresh takes the mark away.
class XDisplayOutage : public XDisplayStations {
protected:
    XDisplayOutage() { ownServer = true; }
    void TearDown() override
    {
        TestPosDb::instance().restartOwnServerIfStopped();
        XDisplayStations::TearDown();
    }
    void stopServer() { TestPosDb::instance().stopOwnServer(); }
    void startServer() { TestPosDb::instance().startOwnServer(); }
    // Closes the program's message boxes with Return until `done` holds (bounded).
    bool closeBoxesUntil(const std::function<bool()>& done, int* closed)
    {
        return waitFor([&] {
            if (done()) return true;
            const QString box = programWindow(kBoxTitle);
            if (!box.isEmpty() && xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), box}) == 0 &&
                pressReturn()) {
                ++*closed;
                // The same box must be gone before the next one counts.
                waitFor([&] { return !programWindows().contains({box, kBoxTitle}); }, 10000);
            }
            return false;
        }, 60000);
    }

};

const QString kMarked = QStringLiteral("the board's reading failed: the last good lists stay, marked");
const QString kBack = QStringLiteral("database back, reading since ");

TEST_F(XDisplayOutage, TheMarkStandsWithoutFurtherBoxesWhileTheServerIsAwayAndGoesWhenItIsBack)
{
    posdata::dishesWithOneLineEach(1);
    startStation();
    ASSERT_TRUE(waitFor([&] { return trace().contains(kRebuilt); }, 30000)) << trace().toStdString();
    ASSERT_TRUE(focusBoard());
    ASSERT_TRUE(programWindow(kBoxTitle).isEmpty());
    ASSERT_FALSE(trace().contains(kMarked));

    stopServer();
    int closed = 0;
    ASSERT_TRUE(closeBoxesUntil([&] { return trace().contains(kMarked); }, &closed)) << trace().toStdString();
    EXPECT_GE(closed, 1) << "the refresh that finds the server gone says so";
    // The refresh that failed first has ended and its boxes are closed.
    ASSERT_TRUE(waitFor([&] { return programWindow(kBoxTitle).isEmpty() && !rebuilding(); }, 30000));
    const QList<std::pair<QString, QString>> windows = programWindows();

    // The next periodic refresh fails too while the mark stands: no window of the program opens.
    const int refreshes = traceCount(kRebuilt);
    QString box;
    ASSERT_TRUE(waitFor([&] {
        box = programWindow(kBoxTitle);
        return !box.isEmpty() || (traceCount(kRebuilt) > refreshes && !rebuilding());
    }, 60000)) << "the periodic refresh goes on while the server is away\n" << trace().toStdString();
    EXPECT_TRUE(box.isEmpty()) << "a periodic refresh opened a box while the mark stands";
    EXPECT_EQ(programWindows(), windows) << "no box from a periodic refresh while the mark stands";
    EXPECT_EQ(traceCount(kMarked), 1) << "the mark is put up once";
    EXPECT_FALSE(trace().contains(kBack));
    ASSERT_EQ(m_program->state(), QProcess::Running);

    startServer();
    EXPECT_TRUE(waitFor([&] { return trace().contains(kBack); }, 60000))
        << "the first good refresh takes the mark away\n" << trace().toStdString();
    EXPECT_TRUE(programWindow(kBoxTitle).isEmpty());

    // Live again: the first Return serves the line, as before the outage.
    ASSERT_TRUE(focusBoard());
    ASSERT_TRUE(pressReturn());
    EXPECT_TRUE(waitFor([] { return served(1001); }, 30000)) << trace().toStdString();
}

}  // namespace
