// The picker's grid, floor button ids and table button contents, without any window.
#include "tables/PickerRules.h"

#include <gtest/gtest.h>

using namespace qv::tables;

namespace {
// Default-made records are enough for the layout tests, because LayoutTableButtons fills in page,
// position and size from the index alone.
ButtonList records(int n)
{
    ButtonList list(static_cast<size_t>(n));
    return list;
}
}  // namespace

TEST(PickerGrid, FullHdPanelHasFourteenColumnsFiveRowsAndSixtyEightTablesAPage)
{
    // At scale 1 margins and gap are 20 and a cell is 120 wide. Columns: (1720 - 40) / 120 = 14.
    // Rows: the floor band takes another 50 from the height, so (780 - 40 - 50) / 120 = 5, rounded
    // down. A page holds 14 * 5 = 70 cells less the two of the page buttons, 68.
    const PickerMetrics m = PickerMetrics::Scaled(1720, 780, 1.0, 1.0);
    EXPECT_EQ(m.columns(), 14);
    EXPECT_EQ(m.rows(kFloorBand), 5);
    EXPECT_EQ(m.perPage(kFloorBand), 68);
    // The page buttons take the last two cells of row 5 (row index 4).
    EXPECT_EQ(m.pageButtonRow(true), 4);
}

TEST(PickerGrid, SixtyNinthTableOpensPageOneAtTheTopLeftCell)
{
    const PickerMetrics m = PickerMetrics::Scaled(1720, 780, 1.0, 1.0);
    // Seventy records leave indexes 68 and 69 for the second page, which shows that the grid
    // starts again at its first cell there.
    ButtonList list = records(70);
    LayoutTableButtons(list, m, kFloorBand);
    EXPECT_EQ(list[67].page, 0);
    EXPECT_EQ(list[67].left, 11 * 120 + 20);  // row 5, 12th column: the two after it are the page buttons'
    EXPECT_EQ(list[67].top, 4 * 120 + 20);
    EXPECT_EQ(list[68].page, 1);
    EXPECT_EQ(list[68].left, 20);
    EXPECT_EQ(list[68].top, 20);
    EXPECT_EQ(list[69].left, 140);
    EXPECT_EQ(list[68].width, 100);
    EXPECT_EQ(list[68].height, 100);
}

TEST(PickerGrid, SmallScreenScalesMarginsAndGap)
{
    // 1366 x 768: the dialog's picker is 1366 - 2*71 wide, 768 - 142 - 71 high.
    const double sx = 1366 / 1920.0, sy = 768 / 1080.0;
    // Margins and gap are scaled and cut to whole pixels, 20 * 0.711 = 14.2 becomes 14, while the
    // button stays 100 wide, so a cell is 114. That gives 1196 / 114 = 10 columns and 477 / 114 =
    // 4 rows.
    const PickerMetrics m = PickerMetrics::Scaled(1224, 555, sx, sy);
    EXPECT_EQ(m.leftMargin, 14);
    EXPECT_EQ(m.topMargin, 14);
    EXPECT_EQ(m.gap, 14);
    EXPECT_EQ(m.pageReserve, 71);
    EXPECT_EQ(m.columns(), (1224 - 28) / 114);
    EXPECT_EQ(m.rows(kFloorBand), (555 - 28 - 50) / 114);
}

TEST(PickerGrid, TinyPanelStillShowsOneTablePerPage)
{
    // No cell fits here: (90 - 40) / 120 is 0, and taking off the two page button cells would go
    // below zero. Both results have a lower limit of 1, so three records need pages 0, 1 and 2.
    const PickerMetrics m = PickerMetrics::Scaled(90, 90, 1.0, 1.0);
    EXPECT_EQ(m.columns(), 1);
    EXPECT_EQ(m.perPage(kFloorBand), 1);
    ButtonList list = records(3);
    LayoutTableButtons(list, m, kFloorBand);
    EXPECT_EQ(list[2].page, 2);
}

TEST(PickerFloors, ButtonIdsAndTheFloorsTheySwitchTo)
{
    // The expected ids follow 5008 + centre id, for instance 12 gives 5020. Centre 1 is the
    // exception with 5002, and the negative id gets no button.
    struct Case {
        const char* centreId;
        std::optional<int> button;
    } cases[] = {{"1", 5002}, {"2", 5010}, {"3", 5011}, {"12", 5020}, {"13", 5021}, {"0", 5008}, {"-1", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.centreId);
        EXPECT_EQ(FloorButtonId(QString::fromLatin1(c.centreId)), c.button);
        // Every button the handler receives shows the floor of its own centre.
        if (c.button && FloorForButton(*c.button))
            EXPECT_EQ(*FloorForButton(*c.button), FloorOfCentre(QString::fromLatin1(c.centreId)));
    }
    // The loop skips buttons that have no floor, so the ids outside the handler's range need
    // checks of their own.
    EXPECT_EQ(FloorForButton(5021), std::nullopt);  // centre 13: a button that does nothing
    EXPECT_EQ(FloorForButton(5001), std::nullopt);
    EXPECT_EQ(FloorForButton(5010), 1);
}

TEST(PickerTables, PictureFollowsTheClampedStatus)
{
    // The status text becomes a picture number from 1 to 4: a text that is no number or a value
    // below 1 counts as 1, and 7 is cut to 4.
    struct Case {
        const char* status;
        int state;
    } cases[] = {{"0", 1}, {"x", 1}, {"-5", 1}, {"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"7", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(TableState(QString::fromLatin1(c.status)), c.state);
    }
    EXPECT_EQ(TablePicturePath(4), QStringLiteral("./Icon/Table4.png"));
}

TEST(PickerTables, TextLinesOfFreeAndOccupiedTables)
{
    TableInfo table;
    table.table_id = QStringLiteral("17");
    table.table_name = QStringLiteral("A17");
    table.seat_num = QStringLiteral("6");
    OrderHeadInfo head;
    head.should_amount = QStringLiteral("128.50");
    head.order_start_time = QStringLiteral("2024-05-15 18:42:07");
    head.customer_num = QStringLiteral("4");

    // The order's lines need both a status of 3 or more and an order; otherwise the second line
    // shows the seats. Status 1 puts the name at 36, the others at 26. In 4/6 the order's guests
    // come before the table's seats.
    struct Case {
        const char* status;
        bool withOrder;
        std::vector<QString> texts;
        int nameTop;
    } cases[] = {
        {"1", false, {"A17", "6人桌"}, 36},
        {"2", true, {"A17", "6人桌"}, 26},  // status 2 with an order still shows seats
        {"3", false, {"A17", "6人桌"}, 26},  // occupied but no order in the window
        {"3", true, {"A17", "128.50$", " 18:42", "4/6"}, 26},
        {"9", true, {"A17", "128.50$", " 18:42", "4/6"}, 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.status) + (c.withOrder ? " with order" : ""));
        table.table_status = QString::fromLatin1(c.status);
        const ButtonInfo record = MakeTableButton(table, c.withOrder ? &head : nullptr, QStringLiteral("人桌"));
        EXPECT_EQ(record.id, 17);
        // The sizes have to agree before the loop, which indexes both lists.
        ASSERT_EQ(record.lines.size(), c.texts.size());
        for (size_t i = 0; i < c.texts.size(); ++i) {
            EXPECT_EQ(record.lines[i].text, c.texts[i]);
            EXPECT_EQ(record.lines[i].tag, -1);
            EXPECT_EQ(record.lines[i].colour, 0u);
        }
        EXPECT_EQ(record.lines[0].left, -1);
        EXPECT_EQ(record.lines[0].top, c.nameTop);
        EXPECT_EQ(record.lines[0].fontSize, 24);
        EXPECT_EQ(record.lines.back().fontSize, 18);
    }
}

TEST(PickerTables, StartTimeShowsHoursAndMinutes)
{
    EXPECT_EQ(ShortStartTime(QStringLiteral("2024-05-15 18:42:07")), QStringLiteral(" 18:42"));
    // A text without the full date and time gives an empty result. QString() compares equal to any
    // empty string, so only emptiness is checked.
    EXPECT_EQ(ShortStartTime(QStringLiteral("")), QString());
    EXPECT_EQ(ShortStartTime(QStringLiteral("18:42")), QString());
}
