// Settings and data the station may meet in the field: the board still starts, lays out and
// refreshes.
#include "board/BoardLayout.h"
#include "board/ControlIds.h"
#include "controls/RoundButton2.h"
#include "tests/board/BoardRig.h"
#include "tests/support/TestPosDb.h"

#include <QTimer>
#include <gtest/gtest.h>

using namespace board;

namespace {

struct BadInputCase {
    const char* name;
    std::map<QString, QString> settings;
    std::map<QString, QString> fonts;
    int expectedRefreshMs;
    size_t dishes = 3;  // dish 3 is over-served (unserved below 0) and has no button
};

class BoardBadInput : public ::testing::TestWithParam<BadInputCase> {
protected:
    void SetUp() override
    {
        TestPosDb::instance().reset();
        posdata::printClasses();
        posdata::dishesWithOneLineEach(4);
        // Odd values in the order lines: no order time, a tiny quantity, more served than
        // ordered, a unit of "0", a huge eat type, an order without a table name.
        TestPosDb& db = TestPosDb::instance();
        db.exec("INSERT INTO order_head (order_head_id, table_name) VALUES (900, '')");
        db.exec("INSERT INTO order_detail (order_detail_id, order_head_id, menu_item_id, order_time, quantity, ready_qty, "
                "menu_item_name, unit, eat_type) VALUES "
                "(9001, 900, 1, NULL, 2, 0, 'a', '0', 0),"
                "(9002, 900, 2, NOW(), 0.0001, 0, 'b', '', 2147483647),"
                "(9003, 900, 3, NOW(), 1, 5, 'c', '份', 0),"
                "(9004, 900, 4, '2000-01-01 00:00:00', 99999999, 0, 'd', '份', 1)");
    }
};

TEST_P(BoardBadInput, StillStartsLaysOutAndRefreshes)
{
    const BadInputCase& c = GetParam();
    BoardRig rig;
    for (const auto& [k, v] : c.settings) rig.settings[k] = v;
    rig.fonts = c.fonts;
    CQuorvelDlg& dlg = rig.open();
    dlg.show();
    EXPECT_EQ(dlg.m_bDBConnected, 1);
    for (int i = 0; i < 2; ++i) rig.tick();
    EXPECT_EQ(dlg.boardTimer(1)->interval(), c.expectedRefreshMs);
    EXPECT_EQ(dlg.m_d_DishButton.size(), c.dishes);
    EXPECT_EQ(dlg.dishButton(0)->geometry(), layout::CellRect(layout::Area::Dish, 0, dlg.m_nClientWidth, dlg.m_nClientHeight));
    for (BoardFontSizes s = dlg.m_fontSizes; int size : {s.operate, s.dish, s.table, s.desk, s.tableDish}) {
        EXPECT_GE(size, 1);
        EXPECT_LE(size, 300);
    }
    // Every view and the quick refresh run on the odd data.
    for (int view : {1, 2, 3, 0}) dlg.ShowView(view);
    dlg.RefreshAllList();
    dlg.dishButton(0)->click();
    for (CRoundButton2* b : dlg.tableButtons()) b->click();
    dlg.grab();  // paints every visible button
    EXPECT_EQ(dlg.m_d_TableButton.empty(), c.dishes == 0);
}

const BadInputCase kCases[] = {
    {"RefreshTime 0 is raised to 10", {{"RefreshTime", "0"}}, {}, 20000},
    {"RefreshTime text", {{"RefreshTime", "soon"}}, {}, 20000},
    {"RefreshTime huge", {{"RefreshTime", "99999999"}}, {}, 2147483647},
    {"negative TimeOut", {{"TimeOut", "-15"}}, {}, 20000},
    {"TimeOut text", {{"TimeOut", "abc"}}, {}, 20000},
    {"absurd font sizes",
     {},
     {{"operate_button_textsize", "100000"},
      {"dish_button_textsize", "-7"},
      {"table_button_textsize", "0"},
      {"desk_button_textsize", "999999999999"},
      {"table_dish_button_textsize", "2"}},
     20000},
    {"FONT with text", {}, {{"operate_button_textsize", "big"}, {"dish_button_textsize", "24px"}}, 20000},
    // DetailTime 0 hours: the order window starts now, so no line is read.
    {"CXSCREEN text and DetailTime text", {{"CXSCREEN", "wide"}, {"DetailTime", "x"}}, {}, 20000, 0},
    {"DetailTime huge", {{"DetailTime", "9999"}}, {}, 20000},
    {"no dish attributes", {{"DishListCount", "0"}}, {}, 20000, 0},
    {"attribute rows out of range", {{"DishListChecked0", "77"}, {"DishListChecked1", "-3"}}, {}, 20000},
};

INSTANTIATE_TEST_SUITE_P(Field, BoardBadInput, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

}  // namespace
