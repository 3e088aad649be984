// What is served is what the operator chose, on a real X display (Xvfb): clicks and keys go
// through the X server with xdotool to the station program while its board changes under it
// (a dish sorting in before the selected one, a scan, a double tap, a frozen database), and
// every result is read back from the private POS database. Skipped when no X server starts.
#include "board/BoardLayout.h"
#include "board/ControlIds.h"
#include "tests/board/XDisplayStation.h"

#include <QRegularExpression>

namespace {

using xdisplay::waitFor;
using namespace board;

const QString kRebuildStart = QStringLiteral("DishesListAddAllItem start ");
const QString kRebuilt = QStringLiteral("DishesListAddAllItem end ");

class XDisplaySelection : public xdisplay::XDisplay {
protected:
    bool started()
    {
        return waitFor([&] { return trace().contains(kRebuilt); }, 30000) && focusBoard() && readBoardWindow();
    }
    // The board's window and its size (no window manager: the window is the client area).
    bool readBoardWindow()
    {
        QString ids;
        if (xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                     QStringLiteral("Version")},
                    &ids) != 0)
            return false;
        m_window = ids.section(QLatin1Char('\n'), 0, 0);
        QString geometry;
        if (xdotool({QStringLiteral("getwindowgeometry"), m_window}, &geometry) != 0) return false;
        const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("(\\d+)x(\\d+)")).match(geometry);
        if (!size.hasMatch()) return false;
        m_width = size.captured(1).toInt();
        m_height = size.captured(2).toInt();
        return true;
    }
    bool clickAt(const QPoint& p, const QStringList& extra = {})
    {
        return xdotool(QStringList{QStringLiteral("mousemove"), QStringLiteral("--window"), m_window,
                                   QString::number(p.x()), QString::number(p.y()), QStringLiteral("click")} +
                       extra + QStringList{QStringLiteral("1")}) == 0;
    }
    QPoint cell(layout::Area area, int i) const { return layout::CellRect(area, i, m_width, m_height).center(); }
    QPoint control(int id) const { return layout::FixedControlRect(id, m_width, m_height, false).center(); }
    bool key(const QString& name) { return xdotool({QStringLiteral("key"), name}) == 0; }
    static std::vector<int> endedLines()
    {
        std::vector<int> out;
        for (const QStringList& row : TestPosDb::instance().query(
                 "SELECT order_detail_id FROM order_detail WHERE end_time IS NOT NULL ORDER BY 1"))
            out.push_back(row[0].toInt());
        return out;
    }

    QString m_window;
    int m_width = 0;
    int m_height = 0;
};

// A dish that sorts in before the clicked one moves it along the grid; Return serves the
// clicked dish. A scanned order line number selects that line, and Return serves it.
TEST_F(XDisplaySelection, ReturnServesTheClickedDishAndTheScannedLine)
{
    rig.fastRefresh = true;  // a new order line is read within a second
    rig.doubleTapMs = 0;     // every Return here is a deliberate one
    TestPosDb::instance().exec("INSERT INTO macros (macros_name, macros_value) VALUES ('ITEM_BAR_CODE', '1')");
    for (int id : {20, 30}) {
        posdata::dish(id, QStringLiteral("菜%1").arg(id), QString());
        posdata::order(id, QStringLiteral("T%1").arg(id));
        posdata::line(id * 10, id, id, 1);
    }
    posdata::dish(10, QStringLiteral("菜10"), QString());
    posdata::order(10, QStringLiteral("T10"));
    posdata::dish(7, QStringLiteral("宫保鸡丁"), QString());
    for (int i = 1; i <= 3; ++i) {
        posdata::order(70 + i, QStringLiteral("B0%1").arg(i));
        posdata::line(7000 + i, 70 + i, 7, 1);
    }
    startStation();
    ASSERT_TRUE(started()) << trace().toStdString();
    // The grid: 7, 20, 30. The operator clicks dish 30.
    ASSERT_TRUE(clickAt(cell(layout::Area::Dish, 2)));
    // Dish 10 arrives and sorts in before it; the fast refresh reads it.
    const int rebuilds = traceCount(kRebuilt);
    posdata::line(9100, 10, 10, 1);  // above every line id: the fast refresh sees it
    ASSERT_TRUE(waitFor([&] { return traceCount(kRebuilt) > rebuilds; }, 20000)) << trace().toStdString();
    ASSERT_TRUE(key(QStringLiteral("Return")));
    ASSERT_TRUE(waitFor([] { return !endedLines().empty(); }, 20000)) << trace().toStdString();
    EXPECT_EQ(endedLines(), std::vector<int>{300}) << "the dish clicked, not the one now at its place";

    // A scanner types the line number of table B03's dish and Enter at once.
    QStringList burst{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("1")};
    for (const QChar digit : QStringLiteral("0007003")) burst << QString(digit);
    ASSERT_EQ(xdotool(burst << QStringLiteral("Return")), 0);
    ASSERT_TRUE(waitFor([&] { return trace().contains(QStringLiteral("scanned line 7003 selected")); }, 20000))
        << trace().toStdString();
    // A rebuild after the scan keeps the scanned line (it is not read as a dish code).
    const int afterScan = traceCount(kRebuilt);
    posdata::line(9301, 30, 30, 1);
    ASSERT_TRUE(waitFor([&] { return traceCount(kRebuilt) > afterScan; }, 20000)) << trace().toStdString();
    ASSERT_TRUE(key(QStringLiteral("Return")));
    ASSERT_TRUE(waitFor([] { return endedLines().size() == 2; }, 20000)) << trace().toStdString();
    EXPECT_EQ(endedLines(), (std::vector<int>{300, 7003}));
}

// In the Takeout view Return serves the line highlighted in the strip.
TEST_F(XDisplaySelection, ReturnServesTheHighlightedLineOfALineView)
{
    posdata::dish(9, QStringLiteral("外卖饭"), QString());
    posdata::order(91, QStringLiteral("A1"));
    posdata::order(92, QStringLiteral("A2"));
    posdata::line(9001, 91, 9, 1, 0, 5, 1);
    posdata::line(9003, 92, 9, 2, 0, 5, 1);
    startStation();
    ASSERT_TRUE(started()) << trace().toStdString();
    ASSERT_TRUE(clickAt(control(ids::kViewTakeout)));
    ASSERT_TRUE(clickAt(cell(layout::Area::Dish, 0)));   // the button of line 9001
    ASSERT_TRUE(clickAt(cell(layout::Area::Table, 1)));  // 9001 and 9003 selected,
    ASSERT_TRUE(clickAt(cell(layout::Area::Table, 0)));  // then 9003 alone: highlighted
    ASSERT_TRUE(focusBoard());
    ASSERT_TRUE(key(QStringLiteral("Return")));
    ASSERT_TRUE(waitFor([] { return !endedLines().empty(); }, 20000)) << trace().toStdString();
    EXPECT_EQ(endedLines(), std::vector<int>{9003});
}

// Complete clicked twice 120 ms apart serves one line, not also the one the board selected
// by itself after the first.
TEST_F(XDisplaySelection, ADoubleClickOnCompleteServesOnce)
{
    posdata::dish(9, QStringLiteral("宫保鸡丁"), QString());
    posdata::order(91, QStringLiteral("A1"));
    posdata::order(92, QStringLiteral("A2"));
    posdata::line(9001, 91, 9, 1);
    posdata::line(9002, 92, 9, 1);
    startStation();
    ASSERT_TRUE(started()) << trace().toStdString();
    ASSERT_TRUE(clickAt(control(ids::kCompleteTables), {QStringLiteral("--repeat"), QStringLiteral("2"),
                                                        QStringLiteral("--delay"), QStringLiteral("120")}));
    ASSERT_TRUE(waitFor([] { return !endedLines().empty(); }, 20000)) << trace().toStdString();
    // The second click is let go: as a double tap, or as input made while the first waited.
    ASSERT_TRUE(waitFor([&] {
        return trace().contains(QStringLiteral("ignored as a double tap")) ||
               trace().contains(QStringLiteral("input made while the board waited on the database dropped")) ||
               endedLines().size() > 1;
    }, 20000)) << trace().toStdString();
    EXPECT_EQ(endedLines(), std::vector<int>{9001}) << "one click's worth served";
}

// Clicks made while the board waits on a frozen database are not acted on afterwards: the
// grid they were aimed at has changed by then.
TEST_F(XDisplaySelection, ClicksMadeWhileTheBoardWaitedAreDropped)
{
    rig.fastRefresh = true;  // the change probe asks the database every second
    for (int id : {20, 30}) {
        posdata::dish(id, QStringLiteral("菜%1").arg(id), QString());
        posdata::order(id, QStringLiteral("T%1").arg(id));
        posdata::line(id * 10, id, id, 1);
    }
    posdata::dish(10, QStringLiteral("菜10"), QString());
    posdata::order(10, QStringLiteral("T10"));
    startStation();
    ASSERT_TRUE(started()) << trace().toStdString();

    // The pointer moves over the board while it is free, as it does all evening.
    for (int slot : {3, 4})
        ASSERT_EQ(xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), m_window,
                           QString::number(cell(layout::Area::Dish, slot).x()),
                           QString::number(cell(layout::Area::Dish, slot).y())}),
                  0);
    // The order lines are locked: the board's next reading of them waits.
    TestPosDb& db = TestPosDb::instance();
    ASSERT_TRUE(db.exec("LOCK TABLES order_detail WRITE"));
    const bool waiting = waitFor([&] {
        return db.scalar("SELECT COUNT(*) FROM information_schema.processlist WHERE state LIKE '%metadata lock%'") !=
               QStringLiteral("0");
    }, 20000);
    bool clicked = false;
    if (waiting) {
        // On the frozen board: dish 20 (slot 0), then Complete.
        clicked = clickAt(cell(layout::Area::Dish, 0)) && clickAt(control(ids::kCompleteTables));
        // Meanwhile dish 10 got a line: once the board reads it, slot 0 is dish 10.
        db.exec("INSERT INTO order_detail (order_detail_id, order_head_id, ready_qty, menu_item_id, order_time, "
                "eat_type, description, quantity, menu_item_name, unit, condiment_belong_item, is_send, "
                "product_price) VALUES (900, 10, 0, 10, NOW() - INTERVAL 5 MINUTE, 0, '', 1, '菜10', '份', 0, 1, 10)");
    }
    ASSERT_TRUE(db.exec("UNLOCK TABLES"));
    ASSERT_TRUE(waiting) << trace().toStdString();
    ASSERT_TRUE(clicked);
    ASSERT_TRUE(waitFor([&] {
        return trace().contains(QStringLiteral("input made while the board waited on the database dropped")) ||
               !endedLines().empty();
    }, 20000)) << trace().toStdString();
    ASSERT_TRUE(waitFor([&] { return traceCount(kRebuildStart) == traceCount(kRebuilt); }, 20000));
    EXPECT_TRUE(endedLines().empty()) << "a click made on the frozen board served a dish\n" << trace().toStdString();
    EXPECT_EQ(m_program->state(), QProcess::Running);
}

}  // namespace
