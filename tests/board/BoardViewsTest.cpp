// Views, paging, selection, search and keys of the real board window against the private
// POS database: every refresh below reads the database through the board's own rebuild.
#include "app/LanguageTable.h"
#include "board/ControlIds.h"
#include "controls/RoundButton2.h"
#include "db/ProgramTables.h"
#include "tests/board/BoardRig.h"
#include "tests/support/TestPosDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace board;

namespace {

class BoardViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestPosDb::instance().reset();
        posdata::printClasses();
    }
    CQuorvelDlg& openAndRefresh()
    {
        CQuorvelDlg& dlg = rig.open();
        dlg.show();
        rig.tick();
        return dlg;
    }
    QString dbValue(const QString& sql) { return TestPosDb::instance().scalar(sql); }

    BoardRig rig;
};

// Ids of the records shown on the current dish page, in slot order.
std::vector<int> shownIds(const CQuorvelDlg& dlg)
{
    std::vector<int> out;
    const int first = (dlg.m_nCurrentDishPageIndex - 1) * 30;
    for (int slot = 0; slot < 30; ++slot)
        if (!dlg.dishButton(slot)->isHidden()) out.push_back(dlg.m_d_ShowDishButton[first + slot].id);
    return out;
}

int pressedDishSlot(const CQuorvelDlg& dlg)
{
    int found = -1;
    for (int slot = 0; slot < 30; ++slot)
        if (!dlg.dishButton(slot)->isHidden() && dlg.dishButton(slot)->forcedState() == 1) {
            if (found != -1) return -2;  // more than one
            found = slot;
        }
    return found;
}

TEST_F(BoardViews, FourViewsWithCountsInTheirCaptions)
{
    posdata::dishesWithOneLineEach(3, 1, 45);  // late (time-out 30 minutes)
    posdata::dishesWithOneLineEach(9, 4, 5);
    // Order 101: dish 1, then the added-dish marker, then dishes 2 and 3.
    posdata::line(2001, 101, -3, 0);
    posdata::line(2002, 101, 2, 1);
    posdata::line(2003, 101, 3, 2);
    posdata::line(2004, 112, 5, 1, 0, 5, 1);  // a takeout line
    CQuorvelDlg& dlg = rig.open();
    EXPECT_EQ(rig.caption(ids::kViewAll), "全部");
    dlg.show();
    rig.tick();

    struct ViewCase {
        int view;
        int button;
        const char* caption;
        int shown;
    };
    const ViewCase cases[] = {
        {0, ids::kViewAll, "全部 (12)", 12},
        {1, ids::kViewTimeout, "超时 (3)", 3},
        {2, ids::kViewAddDish, "加菜 (2)", 2},
        {3, ids::kViewTakeout, "外卖 (1)", 1},
    };
    for (const ViewCase& c : cases) EXPECT_EQ(rig.caption(c.button), QString::fromUtf8(c.caption)) << c.view;
    for (const ViewCase& c : cases) {
        rig.button(c.button)->click();
        EXPECT_EQ(dlg.m_nShowType, c.view);
        EXPECT_EQ(rig.visibleDishButtons(), c.shown) << c.view;
        for (const ViewCase& other : cases)
            EXPECT_EQ(rig.button(other.button)->forcedState(), other.view == c.view ? 1 : 0);
        EXPECT_EQ(pressedDishSlot(dlg), 0) << "the first button of view " << c.view << " is selected";
    }
    // The Add dish view shows the lines after the marker, not the one before it.
    rig.button(ids::kViewAddDish)->click();
    EXPECT_EQ((std::vector<int>{dlg.m_d_AddDishButton[0].id, dlg.m_d_AddDishButton[1].id}), (std::vector<int>{2002, 2003}));
    rig.button(ids::kViewTakeout)->click();
    EXPECT_EQ(dlg.m_d_TakeOutButton[0].id, 2004);
    // The quantity line of dish 3 (1 + 2 unserved) reads x3.
    EXPECT_EQ(dlg.m_d_DishButton[2].quantity, 3.0);
}

TEST_F(BoardViews, ThirtyOneDishesOnTwoPagesAndBackToPageOne)
{
    posdata::dishesWithOneLineEach(31);
    CQuorvelDlg& dlg = openAndRefresh();
    EXPECT_EQ(rig.visibleDishButtons(), 30);
    EXPECT_FALSE(rig.button(ids::kDishNext)->isHidden());
    EXPECT_TRUE(rig.button(ids::kDishPrev)->isHidden());
    EXPECT_EQ(rig.label(ids::kDishPage)->text(), "1");

    rig.button(ids::kDishNext)->click();
    EXPECT_EQ(dlg.m_nCurrentDishPageIndex, 2);
    EXPECT_EQ(rig.visibleDishButtons(), 1);
    EXPECT_FALSE(rig.button(ids::kDishPrev)->isHidden());
    EXPECT_TRUE(rig.button(ids::kDishNext)->isHidden());
    EXPECT_EQ(rig.label(ids::kDishPage)->text(), "2");
    EXPECT_EQ(shownIds(dlg), std::vector<int>{31});
    // Next on the last page stays there.
    dlg.NextPage(0);
    EXPECT_EQ(dlg.m_nCurrentDishPageIndex, 2);

    // A dish served elsewhere: the next refresh has one page only.
    TestPosDb::instance().exec("UPDATE order_detail SET ready_qty = quantity, end_time = NOW() WHERE order_detail_id = 1005");
    rig.tick();
    EXPECT_EQ(dlg.m_nDishPageCount, 1);
    EXPECT_EQ(dlg.m_nCurrentDishPageIndex, 1);
    EXPECT_EQ(rig.visibleDishButtons(), 30);
    EXPECT_TRUE(rig.button(ids::kDishNext)->isHidden());
    EXPECT_EQ(rig.label(ids::kDishPage)->text(), "1");
}

// The selection is the dish, not its place: a dish that sorts in before it moves it along.
TEST_F(BoardViews, SelectionStaysWithItsDishWhenADishIsInsertedBefore)
{
    for (int id : {20, 30, 40}) {
        posdata::dish(id, QStringLiteral("菜%1").arg(id), QString());
        posdata::order(id, QStringLiteral("T%1").arg(id));
        posdata::line(id * 10, id, id, 1);
    }
    CQuorvelDlg& dlg = openAndRefresh();
    dlg.dishButton(1)->click();
    EXPECT_EQ(dlg.m_strLastDishID, "30");
    EXPECT_EQ(pressedDishSlot(dlg), 1);

    posdata::dish(10, "菜10", QString());
    posdata::order(10, "T10");
    posdata::line(100, 10, 10, 1);
    rig.tick();
    EXPECT_EQ(shownIds(dlg), (std::vector<int>{10, 20, 30, 40}));
    EXPECT_EQ(pressedDishSlot(dlg), 2);
    EXPECT_EQ(dlg.m_strLastDishID, "30");
    EXPECT_FALSE(dlg.m_d_DishButton[1].selected);
    EXPECT_TRUE(dlg.m_d_DishButton[2].selected);
    // Enter serves the dish that was clicked, not the one now at its old place.
    rig.processMs += 1000;
    QTest::keyClick(dlg.searchEdit(), Qt::Key_Return);
    EXPECT_EQ(dbValue("SELECT order_detail_id FROM order_detail WHERE end_time IS NOT NULL"), "300");
}

TEST_F(BoardViews, EachViewKeepsItsOwnSlot)
{
    posdata::dishesWithOneLineEach(5, 1, 45);  // all late: the Timeout view has five lines too
    CQuorvelDlg& dlg = openAndRefresh();
    dlg.dishButton(3)->click();
    rig.button(ids::kViewTimeout)->click();
    EXPECT_EQ(pressedDishSlot(dlg), 0);
    dlg.dishButton(2)->click();
    rig.button(ids::kViewAll)->click();
    EXPECT_EQ(pressedDishSlot(dlg), 3);
    rig.button(ids::kViewTimeout)->click();
    EXPECT_EQ(pressedDishSlot(dlg), 2);
    EXPECT_EQ(dlg.m_nLastDishIndex, (std::array<int, 4>{3, 2, 0, 0}));
    rig.tick();  // a refresh keeps the view and its slot
    EXPECT_EQ(dlg.m_nShowType, 1);
    EXPECT_EQ(pressedDishSlot(dlg), 2);
}

class BoardStrip : public BoardViews {
protected:
    // Dish 7 ordered by three tables; order 103 also has dishes 8 and 9.
    void SetUp() override
    {
        BoardViews::SetUp();
        posdata::dish(7, "宫保鸡丁", "Kung Pao");
        posdata::dish(8, "麻婆豆腐", "Mapo Tofu");
        posdata::dish(9, "拍黄瓜", "Cucumber");
        for (int head : {101, 102, 103}) posdata::order(head, QStringLiteral("A%1").arg(head));
        posdata::line(1001, 101, 7, 2);
        posdata::line(1002, 102, 7, 1);
        posdata::line(1003, 103, 7, 3, 1);
        posdata::line(1004, 103, 8, 1);
        posdata::line(1005, 103, 9, 1.5);
    }
    int selectedCount(const ButtonList& list)
    {
        int n = 0;
        for (const ButtonInfo& r : list) n += r.selected ? 1 : 0;
        return n;
    }
};

TEST_F(BoardStrip, ClickingADishSelectsItsFirstLineAndShowsThatOrder)
{
    CQuorvelDlg& dlg = openAndRefresh();
    ASSERT_EQ(dlg.m_d_DishButton.size(), 3u);
    // Dish 9 sits in slot 2; its only line belongs to order 103.
    dlg.dishButton(2)->click();
    ASSERT_EQ(dlg.m_d_TableButton.size(), 1u);
    EXPECT_EQ(dlg.m_d_TableButton[0].id, 1005);
    EXPECT_TRUE(dlg.m_d_TableButton[0].selected);
    EXPECT_EQ(rig.caption(ids::kCompleteTables), "完成 (1)");
    // Order column: order 103 selected, the others not.
    for (const ButtonInfo& r : dlg.m_d_OrderHeadButton) EXPECT_EQ(r.selected, r.id == 103 ? 1 : 0) << r.id;
    // Table-dish column: the selected dish first and selected, then the order's other lines.
    ASSERT_EQ(dlg.m_d_TableDishButton.size(), 3u);
    EXPECT_EQ(dlg.m_d_TableDishButton[0].id, 1005);
    EXPECT_TRUE(dlg.m_d_TableDishButton[0].selected);
    EXPECT_EQ(dlg.m_d_TableDishButton[1].id, 1003);
    EXPECT_FALSE(dlg.m_d_TableDishButton[1].selected);
    EXPECT_EQ(rig.visibleButtons(dlg.tableDishButtons()), 3);
    EXPECT_EQ(rig.caption(ids::kCompleteTableDishes), "完成 (1)");
    EXPECT_TRUE(rig.label(ids::kSelectedDishLine)->text().contains("拍黄瓜 / Cucumber"));

    // Another dish: its strip's first line is selected by itself.
    dlg.dishButton(0)->click();
    ASSERT_EQ(dlg.m_d_TableButton.size(), 3u);
    EXPECT_EQ(selectedCount(dlg.m_d_TableButton), 1);
    EXPECT_TRUE(dlg.m_d_TableButton[0].selected);
    for (const ButtonInfo& r : dlg.m_d_OrderHeadButton) EXPECT_EQ(r.selected, r.id == 101 ? 1 : 0) << r.id;
    ASSERT_EQ(dlg.m_d_TableDishButton.size(), 1u);
    EXPECT_EQ(dlg.m_d_TableDishButton[0].id, 1001);
    // Choosing an order in the order column fills the table-dish column with it.
    dlg.OnBnClickedOrderHeadButton(9000 + 2);
    ASSERT_EQ(dlg.m_d_TableDishButton.size(), 3u);
    EXPECT_EQ(dlg.m_d_OrderHeadButton[2].selected, 1);
    EXPECT_EQ(dlg.m_d_OrderHeadButton[0].selected, 0);
}

// Colours of the lines that follow a selection, in every line of the record and on its button.
std::vector<QRgb> lineColours(const ButtonTextLines& lines, int tag)
{
    std::vector<QRgb> out;
    for (const ButtonTextLine& line : lines)
        if (line.tag == tag) out.push_back(line.colour);
    return out;
}

TEST_F(BoardStrip, ClicksRecolourEveryLineTheBuilderColoursBySelection)
{
    const QRgb white = 0xFFFFFF, black = 0;
    CQuorvelDlg& dlg = openAndRefresh();
    dlg.dishButton(0)->click();  // selects order 101 in the order column
    auto orderIndex = [&](int id) {
        for (size_t i = 0; i < dlg.m_d_OrderHeadButton.size(); ++i)
            if (dlg.m_d_OrderHeadButton[i].id == id) return static_cast<int>(i);
        return -1;
    };
    const int first = orderIndex(101);
    ASSERT_GE(first, 0);
    const int other = first == 0 ? 1 : 0;
    // An order button: table name (tag 1) and total (tag 2) white while selected, black after.
    for (int tag : {1, 2}) {
        EXPECT_EQ(lineColours(dlg.m_d_OrderHeadButton[first].lines, tag), std::vector<QRgb>{white}) << tag;
        EXPECT_EQ(lineColours(dlg.m_d_OrderHeadButton[other].lines, tag), std::vector<QRgb>{black}) << tag;
    }
    dlg.OnBnClickedOrderHeadButton(9000 + other);
    for (int tag : {1, 2}) {
        EXPECT_EQ(lineColours(dlg.m_d_OrderHeadButton[first].lines, tag), std::vector<QRgb>{black}) << tag;
        EXPECT_EQ(lineColours(dlg.m_d_OrderHeadButton[other].lines, tag), std::vector<QRgb>{white}) << tag;
        EXPECT_EQ(lineColours(dlg.orderHeadButtons()[static_cast<size_t>(other)]->textLines(), tag),
                  std::vector<QRgb>{white})
            << tag;
    }
    // A table-dish button: quantity (tag 2) and condiment line (tag 3) follow each toggle; the
    // names stay black.
    dlg.dishButton(0)->click();
    ASSERT_FALSE(dlg.m_d_TableDishButton.empty());
    ASSERT_TRUE(dlg.m_d_TableDishButton[0].selected);
    for (int tag : {2, 3}) EXPECT_EQ(lineColours(dlg.m_d_TableDishButton[0].lines, tag), std::vector<QRgb>{white}) << tag;
    dlg.OnBnClickedTableDishButton(10000);
    for (int tag : {2, 3}) EXPECT_EQ(lineColours(dlg.m_d_TableDishButton[0].lines, tag), std::vector<QRgb>{black}) << tag;
    for (QRgb c : lineColours(dlg.m_d_TableDishButton[0].lines, 0)) EXPECT_EQ(c, black);
    dlg.OnBnClickedTableDishButton(10000);
    for (int tag : {2, 3}) EXPECT_EQ(lineColours(dlg.m_d_TableDishButton[0].lines, tag), std::vector<QRgb>{white}) << tag;
}

TEST_F(BoardStrip, TableStripMultipleSelection)
{
    CQuorvelDlg& dlg = openAndRefresh();
    dlg.dishButton(0)->click();
    auto strip = [&](int i) { return dlg.tableButtons().at(static_cast<size_t>(i)); };
    ASSERT_EQ(rig.visibleButtons(dlg.tableButtons()), 3);

    struct Step {
        const char* name;
        int click;
        std::vector<int> selected;
        const char* caption;
    };
    const Step steps[] = {
        {"the lone selected line stays", 0, {1, 0, 0}, "完成 (1)"},
        {"another line adds to the selection", 1, {1, 1, 0}, "完成 (2)"},
        {"and a third", 2, {1, 1, 1}, "完成 (3)"},
        {"a selected one among others deselects", 0, {0, 1, 1}, "完成 (2)"},
        {"and again", 2, {0, 1, 0}, "完成 (1)"},
        {"the lone one again stays", 1, {0, 1, 0}, "完成 (1)"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        strip(s.click)->click();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(dlg.m_d_TableButton[static_cast<size_t>(i)].selected, s.selected[static_cast<size_t>(i)]) << i;
            EXPECT_EQ(strip(i)->forcedState(), s.selected[static_cast<size_t>(i)]) << i;
        }
        EXPECT_EQ(rig.caption(ids::kCompleteTables), QString::fromUtf8(s.caption));
    }
    EXPECT_EQ(dlg.m_bAllTableSelected, 1);  // it was all selected once since the last rebuild
    // The selection survives a refresh exactly as it was, carried over by line id: the line
    // that became selected last (index 2) and was deselected again is not selected again.
    rig.tick();
    EXPECT_EQ(dlg.m_d_TableButton[0].selected, 0);
    EXPECT_EQ(dlg.m_d_TableButton[1].selected, 1);
    EXPECT_EQ(dlg.m_d_TableButton[2].selected, 0);
    EXPECT_EQ(rig.caption(ids::kCompleteTables), "完成 (1)");
}

TEST_F(BoardViews, TableStripPagesAddressTheirOwnRecords)
{
    posdata::dish(7, "宫保鸡丁", "Kung Pao");
    for (int i = 0; i < 26; ++i) {
        posdata::order(100 + i, QStringLiteral("A%1").arg(i));
        posdata::line(1000 + i, 100 + i, 7, 1);
    }
    CQuorvelDlg& dlg = openAndRefresh();
    dlg.dishButton(0)->click();
    ASSERT_EQ(dlg.m_d_TableButton.size(), 26u);
    EXPECT_EQ(dlg.m_nTablePageCount, 2);
    EXPECT_EQ(rig.visibleButtons(dlg.tableButtons()), 24);
    EXPECT_FALSE(rig.button(ids::kTableNext)->isHidden());
    rig.button(ids::kTableNext)->click();
    EXPECT_EQ(rig.visibleButtons(dlg.tableButtons()), 2);
    EXPECT_FALSE(dlg.tableButtons()[25]->isHidden());
    EXPECT_EQ(dlg.tableButtons()[25]->objectName(), "8025");
    EXPECT_EQ(dlg.tableButtons()[25]->geometry(), dlg.tableButtons()[1]->geometry());
    dlg.tableButtons()[25]->click();
    EXPECT_EQ(dlg.m_d_TableButton[25].selected, 1);
    EXPECT_EQ(dlg.m_nLastTableIndex, 25);
    EXPECT_EQ(rig.label(ids::kTablePage)->text(), "2");
    // The order column (26 orders, 14 a page) pages too.
    EXPECT_EQ(dlg.m_nOrderHeadPageCount, 2);
    EXPECT_EQ(rig.visibleButtons(dlg.orderHeadButtons()), 14);
}

TEST_F(BoardViews, SearchNarrowsTheViewsAndKeepsNarrowingThroughRebuilds)
{
    posdata::dishesWithOneLineEach(12, 1, 45);
    CQuorvelDlg& dlg = openAndRefresh();
    ASSERT_EQ(dlg.m_d_DishButton.size(), 12u);
    // Typing restarts the search timer; its handler runs the search once typing pauses.
    dlg.searchEdit()->setText("1");
    EXPECT_TRUE(dlg.boardTimer(3)->isActive());
    EXPECT_EQ(dlg.boardTimer(3)->interval(), 200);
    EXPECT_EQ(dlg.m_nLastEditTime, rig.processMs);
    dlg.OnTimer(3);
    EXPECT_FALSE(dlg.boardTimer(3)->isActive());
    const std::vector<int> narrowed{1, 10, 11, 12};
    auto ids = [](const ButtonList& list) {
        std::vector<int> out;
        for (const ButtonInfo& r : list) out.push_back(r.id);
        return out;
    };
    EXPECT_EQ(ids(dlg.m_d_DishButton), narrowed);
    EXPECT_EQ(dlg.m_d_TimeOutButton.size(), 4u);  // the line views narrow too
    for (int i = 0; i < 3; ++i) {
        rig.tick();
        EXPECT_EQ(ids(dlg.m_d_DishButton), narrowed);
        EXPECT_EQ(rig.caption(ids::kViewAll), "全部 (4)");
    }
    dlg.searchEdit()->clear();
    dlg.OnTimer(3);
    EXPECT_EQ(dlg.m_d_DishButton.size(), 12u);
}

TEST_F(BoardViews, AnEmptyViewHidesAllFourAreas)
{
    posdata::dishesWithOneLineEach(4);  // none late
    CQuorvelDlg& dlg = openAndRefresh();
    dlg.dishButton(1)->click();
    ASSERT_GT(rig.visibleButtons(dlg.tableButtons()), 0);
    ASSERT_GT(rig.visibleButtons(dlg.orderHeadButtons()), 0);
    ASSERT_GT(rig.visibleButtons(dlg.tableDishButtons()), 0);
    rig.button(ids::kViewTimeout)->click();
    EXPECT_EQ(rig.caption(ids::kViewTimeout), "超时");
    EXPECT_EQ(rig.visibleDishButtons(), 0);
    EXPECT_EQ(rig.visibleButtons(dlg.tableButtons()), 0);
    EXPECT_EQ(rig.visibleButtons(dlg.orderHeadButtons()), 0);
    EXPECT_EQ(rig.visibleButtons(dlg.tableDishButtons()), 0);
    EXPECT_EQ(pressedDishSlot(dlg), -1);
}

TEST_F(BoardViews, NoNewWidgetsInTheSteadyState)
{
    posdata::dishesWithOneLineEach(40, 1, 45);
    posdata::line(5001, 101, 2, 1);
    CQuorvelDlg& dlg = openAndRefresh();
    dlg.dishButton(0)->click();
    rig.tick();
    const int afterSecond = static_cast<int>(dlg.findChildren<QWidget*>().size());
    for (int i = 3; i <= 10; ++i) rig.tick();
    EXPECT_EQ(static_cast<int>(dlg.findChildren<QWidget*>().size()), afterSecond);
    // The areas did make buttons on the first refreshes (30 grid buttons and more).
    EXPECT_GT(afterSecond, 60);
}

TEST_F(BoardStrip, EnterServesAfterTypingAndSearchesAfterAScanner)
{
    TestPosDb::instance().exec("INSERT INTO macros (macros_name, macros_value) VALUES ('ITEM_BAR_CODE', '1')");
    CQuorvelDlg& dlg = openAndRefresh();

    // A scanner types the code and Enter within 50 ms: a search for the scanned line's dish.
    dlg.searchEdit()->setText("0001004");
    rig.processMs += 49;
    QTest::keyClick(dlg.searchEdit(), Qt::Key_Return);
    EXPECT_FALSE(qv::db::scannerInput());
    ASSERT_EQ(dlg.m_d_DishButton.size(), 1u);
    EXPECT_EQ(dlg.m_d_DishButton[0].id, 8);
    EXPECT_EQ(dbValue("SELECT end_time IS NULL FROM order_detail WHERE order_detail_id = 1004"), "1");
    EXPECT_EQ(dlg.searchEdit()->text(), "0001004");

    // Enter 50 ms or more after the last change serves the selection and empties the box.
    rig.processMs += 50;
    QTest::keyClick(dlg.searchEdit(), Qt::Key_Return);
    EXPECT_EQ(dbValue("SELECT end_time IS NULL FROM order_detail WHERE order_detail_id = 1004"), "0");
    EXPECT_EQ(dbValue("SELECT ready_qty FROM order_detail WHERE order_detail_id = 1004"), "1.000000");
    EXPECT_TRUE(dlg.searchEdit()->text().isEmpty());

    // Esc does nothing: the board stays open.
    QTest::keyClick(dlg.searchEdit(), Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), 0);
}

TEST_F(BoardStrip, F4OpensTheTableDialogAndRestartsTimer2)
{
    CQuorvelDlg& dlg = openAndRefresh();
    QTest::keyClick(dlg.searchEdit(), Qt::Key_F4);
    EXPECT_EQ(rig.tableDialogRuns, 1);
    EXPECT_TRUE(dlg.boardTimer(2)->isActive());
    EXPECT_EQ(dlg.boardTimer(2)->interval(), 10 * 1000);
    rig.button(ids::kClose)->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(dlg.boardTimer(1)->isActive());
    EXPECT_FALSE(dlg.boardTimer(2)->isActive());
    EXPECT_TRUE(dlg.m_d_DishButton.empty());
}

TEST_F(BoardStrip, F5RefiltersWithoutReadingTheDatabase)
{
    CQuorvelDlg& dlg = openAndRefresh();
    ASSERT_EQ(dlg.m_d_TimeOutButton.size(), 0u);
    // The lines in memory turn late; the database is not read again.
    for (OrderDetailInfo& line : dlg.m_d_Order_detail)
        line.order_time = QDateTime::currentDateTime().addSecs(-3600).toString("yyyy-MM-dd HH:mm:ss");
    TestPosDb::instance().exec("DELETE FROM order_detail");
    QTest::keyClick(dlg.searchEdit(), Qt::Key_F5);
    EXPECT_EQ(dlg.m_d_TimeOutButton.size(), 5u);
    EXPECT_EQ(rig.caption(ids::kViewTimeout), "超时 (5)");
    EXPECT_EQ(dlg.m_d_DishButton.size(), 3u);
}

TEST_F(BoardStrip, NewLinesAnnounceOnce)
{
    CQuorvelDlg& dlg = openAndRefresh();
    ASSERT_EQ(rig.sound->played.size(), 1u);
    EXPECT_TRUE(rig.sound->played[0].first.endsWith("media/Notify.wav"));
    EXPECT_TRUE(rig.sound->played[0].second.endsWith("media/NewItem.wav"));
    EXPECT_EQ(dlg.m_nMaxOrderDetailId, 1005);
    rig.tick();
    EXPECT_EQ(rig.sound->played.size(), 1u);
    posdata::line(1006, 101, 8, 1);
    posdata::line(1007, 101, 9, 1);
    rig.tick();
    EXPECT_EQ(rig.sound->played.size(), 2u);
    EXPECT_EQ(dlg.m_nMaxOrderDetailId, 1007);
    // A marker line and a dish of no catalogue entry stay silent.
    posdata::line(1008, 101, -4, 0);
    posdata::line(1009, 101, 55, 1);
    rig.tick();
    EXPECT_EQ(rig.sound->played.size(), 2u);
}

}  // namespace

namespace {
TEST(NewDishSound, FilesByLanguage)
{
    struct Case {
        const char* language;
        const char* voice;
    };
    for (const Case& c : {Case{"English", "media/NewItenEn.wav"}, Case{"简体中文", "media/NewItem.wav"},
                          Case{"繁體中文", "media/NewItem.wav"}, Case{"english", "media/NewItem.wav"},
                          Case{"", "media/NewItem.wav"}}) {
        EXPECT_EQ(board::VoicePath("/st", "NewItem.wav", QString::fromUtf8(c.language)), QString("/st/") + c.voice)
            << c.language;
    }
    EXPECT_EQ(board::ChimePath("/st"), "/st/media/Notify.wav");
}
}  // namespace

namespace {
TEST_F(BoardViews, LongCountsStayOnOneLineOfTheViewButton)
{
    struct Case {
        const char* cx;
        int records;
        bool smaller;
    };
    for (const Case& c : {Case{"1366", 44, false}, Case{"1366", 144, true}, Case{"1366", 12345, true},
                          Case{"1920", 144, false}}) {
        BoardRig one;
        one.settings[QStringLiteral("CXSCREEN")] = QString::fromLatin1(c.cx);
        one.screen = {2560, 1440, 1400, 30, 4};
        CQuorvelDlg& dlg = one.open();
        const ButtonList list(static_cast<size_t>(c.records));
        dlg.UpdataElementNum(list, ids::kViewTimeout, 137);
        CRoundButton2* button = one.button(ids::kViewTimeout);
        EXPECT_EQ(button->text(), QStringLiteral("超时 (%1)").arg(c.records));
        const QFont font = *button->buttonFont();
        EXPECT_EQ(font.pixelSize() < 20, c.smaller) << c.cx << " " << c.records;
        EXPECT_LE(QFontMetrics(font).horizontalAdvance(button->text()), button->width() - 4) << c.cx << " " << c.records;
        // Back to a short caption: the operate size again.
        dlg.UpdataElementNum(ButtonList{}, ids::kViewTimeout, 137);
        EXPECT_EQ(button->buttonFont()->pixelSize(), 20);
    }
}
}  // namespace

namespace {
TEST_F(BoardViews, AQuickBurstOfTypingLeadsToOneSearch)
{
    posdata::dishesWithOneLineEach(12);
    CQuorvelDlg& dlg = openAndRefresh();
    int searches = 0;
    QObject::connect(dlg.boardTimer(3), &QTimer::timeout, [&] { ++searches; });
    for (const char* text : {"1", "10", "1", "12"}) {
        dlg.searchEdit()->setText(text);
        rig.processMs += 30;
    }
    EXPECT_EQ(searches, 0);
    EXPECT_EQ(dlg.m_d_DishButton.size(), 12u);  // nothing searched while typing goes on
    // The timer's own event loop decides: one search for the last text; the stopped timer
    // makes no second one.
    QElapsedTimer waited;
    waited.start();
    while (searches == 0 && waited.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_EQ(searches, 1);
    EXPECT_FALSE(dlg.boardTimer(3)->isActive());
    EXPECT_EQ(dlg.m_strSearchText, "12");
    ASSERT_EQ(dlg.m_d_DishButton.size(), 1u);
    EXPECT_EQ(dlg.m_d_DishButton[0].id, 12);
}
}  // namespace
