// The database server really stopped and started under the running board: the board keeps
// its last good lists under a mark that says since when it is not live, its time-outs go
// on advancing, the periodic refresh opens no further error boxes while the mark stands
// (each failed operator action shows one), and the first good refresh takes the mark away.
#include "tests/serving_window/ServingWindowFixture.h"

#include "app/LanguageTable.h"

#include <QLabel>

using namespace board;

namespace {

class OutageMark : public ServingWindow {
protected:
    void prepareDatabase() override
    {
        TestPosDb& db = TestPosDb::instance();
        db.useOwnServer();
        db.reset();
        posdata::printClasses();
        posdata::dish(7, QStringLiteral("宫保鸡丁"), QString());
        posdata::order(101, QStringLiteral("A1"));
        posdata::order(102, QStringLiteral("A2"));
        posdata::line(1001, 101, 7, 2, 0, 29);  // late at 30 minutes, one minute from now
        posdata::line(1002, 102, 7, 1, 0, 5);
    }
    void TearDown() override
    {
        TestPosDb::instance().restartOwnServerIfStopped();
        ServingWindow::TearDown();
    }
    bool markShown(CQuorvelDlg& dlg) const { return dlg.outageMark() && dlg.outageMark()->isVisibleTo(&dlg); }
    QStringList boxes() const { return rig.messages; }
};

TEST_F(OutageMark, StandsWhileTheServerIsAwayAndGoesWithTheFirstGoodRefresh)
{
    CQuorvelDlg& dlg = openAndRefresh();
    QDateTime now = QDateTime::currentDateTime();
    dlg.m_clock = [&now] { return now; };
    rig.tick();
    ASSERT_EQ(ids(dlg.m_d_DishButton), std::vector<int>{7});
    EXPECT_TRUE(dlg.m_d_TimeOutButton.empty());
    EXPECT_FALSE(markShown(dlg));
    ASSERT_TRUE(boxes().isEmpty());

    TestPosDb::instance().stopOwnServer();
    const QDateTime down = now;
    rig.tick();
    // The refresh that finds the server gone shows its errors, as it always did.
    const qsizetype firstBoxes = boxes().size();
    EXPECT_GE(firstBoxes, 1);
    ASSERT_TRUE(markShown(dlg));
    const QString mark = dlg.outageMark()->toolTip();
    EXPECT_EQ(mark, GetText(229).replace(QStringLiteral("%s"), down.toString(QStringLiteral("HH:mm"))));
    EXPECT_FALSE(dlg.outageMark()->text().isEmpty());
    // The last good lists stay.
    ASSERT_EQ(ids(dlg.m_d_DishButton), std::vector<int>{7});
    EXPECT_EQ(dishButtonQuantityText(0), QStringLiteral("x3"));

    // Two minutes later: line 1001 is late now, and the refresh opens no box.
    now = now.addSecs(120);
    rig.tick();
    EXPECT_EQ(boxes().size(), firstBoxes) << "no further boxes while the mark stands";
    EXPECT_EQ(ids(dlg.m_d_TimeOutButton), std::vector<int>{1001}) << "the time-out rules go on";
    EXPECT_EQ(dlg.outageMark()->toolTip(), mark) << "since when it is down, not since the last try";
    if (const QByteArray shots = qgetenv("QV_SCREENSHOT_DIR"); !shots.isEmpty())
        dlg.grab().save(QDir(QString::fromLocal8Bit(shots)).filePath(QStringLiteral("board-outage-mark.png")));

    // The operator's refresh fails: one box for it, not one per query.
    clickId(ids::kRefresh);
    EXPECT_EQ(boxes().size(), firstBoxes + 1);
    EXPECT_TRUE(markShown(dlg));
    // And a serving that cannot be written: one box again.
    clickDish(0);
    clickId(ids::kCompleteTables);
    EXPECT_EQ(boxes().size(), firstBoxes + 2);

    TestPosDb::instance().startOwnServer();
    rig.tick();
    EXPECT_FALSE(markShown(dlg)) << "the first good refresh takes the mark away";
    EXPECT_EQ(boxes().size(), firstBoxes + 2);
    ASSERT_EQ(ids(dlg.m_d_DishButton), std::vector<int>{7});
    EXPECT_EQ(dishButtonQuantityText(0), QStringLiteral("x3")) << "the unwritten serving is back from the rows";

    // With the database back, failures show their boxes as before.
    TestPosDb::instance().stopOwnServer();
    rig.tick();
    EXPECT_GT(boxes().size(), firstBoxes + 2);
    EXPECT_TRUE(markShown(dlg));
}

// The mark tells when the first reading failed, not when the operator got round to closing
// the boxes that reading showed.
TEST_F(OutageMark, ShowsWhenTheFirstReadingFailedNotWhenItsBoxesWereClosed)
{
    CQuorvelDlg& dlg = openAndRefresh();
    QDateTime now = QDateTime::fromString(QStringLiteral("2026-03-02 19:58:00"), Qt::ISODate);
    dlg.m_clock = [&now] { return now; };
    rig.tick();
    ASSERT_FALSE(markShown(dlg));
    // Each box of that refresh stays open three minutes before it is closed.
    setMsgBoxHook([&](const QString& text, bool) {
        rig.messages << text;
        now = now.addSecs(180);
        return 1;
    });
    TestPosDb::instance().stopOwnServer();
    rig.tick();
    ASSERT_GE(rig.messages.size(), 1);
    ASSERT_TRUE(markShown(dlg));
    EXPECT_EQ(dlg.outageMark()->toolTip(), GetText(229).replace(QStringLiteral("%s"), QStringLiteral("19:58")));
}

}  // namespace
