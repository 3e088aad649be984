// The floor and table picker, a real panel offscreen against the private POS database.
#include "tables/StaticTable.h"

#include "board/QuorvelDlg.h"
#include "controls/RoundButton2.h"
#include "tests/tables/TablesFixture.h"

#include <QCoreApplication>
#include <QTest>

using namespace qv::tables;

namespace {
// The dialog's stand-in: records the "User" messages the panel posts.
class Receiver : public QWidget {
public:
    // Table ids in the order they arrived, taken from the wParam of each message. Tests compare
    // the whole list, so an extra or repeated message fails them too.
    std::vector<quintptr> chosen;

protected:
    // The cast is valid only after the type check. Returning true marks the message as handled;
    // other events must reach QWidget, or the host would stop working as a widget.
    bool event(QEvent* e) override
    {
        if (e->type() == CStaticTable::UserMessage()) {
            chosen.push_back(static_cast<const BoardMessageEvent*>(e)->wParam);
            return true;
        }
        return QWidget::event(e);
    }
};

// Button ids are kept as object names, so they are read back from there. The host is never shown
// by this fixture, which would make isVisible() false for every child; isHidden() tells which
// buttons the panel itself has hidden.
std::vector<int> ids(const std::vector<CRoundButton2*>& buttons, bool visibleOnly = true)
{
    std::vector<int> out;
    for (const CRoundButton2* b : buttons)
        if (!visibleOnly || !b->isHidden())
            out.push_back(b->objectName().toInt());
    return out;
}
}  // namespace

// Each test fills the database first and then calls open(), because the panel reads its floors and
// tables while it opens. Changes made later are not expected in the records already read.
class PickerTest : public TablesTest {
protected:
    // The panel of a 1920 x 1080 dialog: 1720 x 780 at scale 1.
    CStaticTable& open()
    {
        m_host.resize(1920, 1080);
        m_panel = new CStaticTable;
        // The host becomes the parent, so it deletes the panel and receives its messages. Layout
        // comes before reading and showing: floor 0 can be cut into pages only when the size and
        // the records are known.
        m_panel->Create(QStringLiteral("桌台显示区域"), QRect(100, 200, 1720, 780), &m_host, kPickerId);
        m_panel->InitLayout(1720, 780, 1.0, 1.0, windowStart());
        m_panel->SelectAllTable();
        m_panel->FloorSwitch(0);
        return *m_panel;
    }

    // Floors -1, 0, 1 (70 tables), 2 (2 tables) and 13.
    void restaurant()
    {
        db().exec(QStringLiteral("INSERT INTO rvc_center VALUES (-1, 'Hidden', '', 0, 0), (0, 'Zero', '', 0, 0), "
                                 "(1, 'Hall', '', 0, 0), (2, 'Terrace', '', 0, 0), (13, 'Roof', '', 0, 0)"));
        // The arguments are centre, first table id, number of tables and name prefix. Separate id
        // ranges per centre (1 to 70, 101, 201, 301) let a test tell from the chosen id which
        // floor a click came from.
        addTables(1, 1, 70, QStringLiteral("H"));
        addTables(2, 101, 2, QStringLiteral("T"));
        addTables(0, 201, 1, QStringLiteral("Z"));
        addTables(13, 301, 1, QStringLiteral("R"));
    }

    Receiver m_host;
    CStaticTable* m_panel = nullptr;  // child of the host
};

TEST_F(PickerTest, FloorButtonsByCentreIdAlongTheBottom)
{
    restaurant();
    // Floors come in the order of their centre ids -1, 0, 1, 2, 13, and the first of them has no
    // button, which leaves four.
    CStaticTable& panel = open();
    // The centre with id -1 takes its place in the row but gets no button.
    EXPECT_EQ(ids(panel.floorButtons()), (std::vector<int>{5008, 5002, 5010, 5021}));
    const std::vector<CRoundButton2*>& floors = panel.floorButtons();
    for (size_t i = 0; i < floors.size(); ++i) {
        // A place in the row is 180 wide, a button of 160 and a gap of 20. The i + 1 leaves the
        // first place free for centre -1, so the first button stands at x = 200 and the second at
        // 380.
        EXPECT_EQ(floors[i]->geometry(), QRect(static_cast<int>(i + 1) * 180 + 20, 720, 160, 50));
        EXPECT_NE(floors[i]->normalImage(), nullptr);
    }
    EXPECT_EQ(floors[1]->text(), QStringLiteral("Hall"));
}

TEST_F(PickerTest, PagesOfSixtyEightAndTheSixtyNinthTableOnPageOne)
{
    restaurant();
    CStaticTable& panel = open();
    // Centre 1 has 70 tables and a page holds 68. The button name is 2000 plus the index of the
    // record, so the first page ends at 2067 and the second goes on with 2068 instead of starting
    // again.
    ASSERT_EQ(panel.tableButtons().size(), 68u);
    EXPECT_EQ(panel.tableButtons().front()->objectName(), QStringLiteral("2000"));
    EXPECT_EQ(panel.tableButtons().back()->objectName(), QStringLiteral("2067"));
    EXPECT_TRUE(panel.pageUpButton()->isHidden());
    EXPECT_FALSE(panel.pageDownButton()->isHidden());
    // The page buttons sit in the last two cells of row 5.
    EXPECT_EQ(panel.pageUpButton()->geometry(), QRect(12 * 120 + 20, 4 * 120 + 20, 100, 100));
    EXPECT_EQ(panel.pageDownButton()->geometry(), QRect(13 * 120 + 20, 4 * 120 + 20, 100, 100));

    QTest::mouseClick(panel.pageDownButton(), Qt::LeftButton);
    // Each page change replaces the set of table buttons, so the test asks the panel for them
    // again after a click and keeps no pointer from before it.
    EXPECT_EQ(panel.currentPage(), 1);
    EXPECT_EQ(ids(panel.tableButtons()), (std::vector<int>{2068, 2069}));
    EXPECT_EQ(panel.tableButtons()[0]->geometry(), QRect(20, 20, 100, 100));
    EXPECT_FALSE(panel.pageUpButton()->isHidden());
    EXPECT_TRUE(panel.pageDownButton()->isHidden());

    // The second button of page 1 is record 69: table id 70.
    QTest::mouseClick(panel.tableButtons()[1], Qt::LeftButton);
    // The panel posts its choice instead of calling the host, so the message arrives only when the
    // event queue is run.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_host.chosen, (std::vector<quintptr>{70}));

    QTest::mouseClick(panel.pageUpButton(), Qt::LeftButton);
    EXPECT_EQ(panel.tableButtons().size(), 68u);
}

TEST_F(PickerTest, FloorButtonsSwitchFloors)
{
    restaurant();
    CStaticTable& panel = open();
    // Looks a button up by its id as object name, whatever its place in the row; findChild gives
    // null when there is no such button.
    auto floorButton = [&](int id) { return panel.findChild<CRoundButton2*>(QString::number(id)); };

    // Button 5010 belongs to centre 2, which is floor 1. Its two tables have the ids 101 and 102,
    // so the first one sends 101.
    QTest::mouseClick(floorButton(5010), Qt::LeftButton);
    EXPECT_EQ(panel.currentFloor(), 1);
    ASSERT_EQ(panel.tableButtons().size(), 2u);
    QTest::mouseClick(panel.tableButtons()[0], Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_host.chosen, (std::vector<quintptr>{101}));

    // Centre 13's button is beyond the handler's range: nothing changes.
    QTest::mouseClick(floorButton(5021), Qt::LeftButton);
    EXPECT_EQ(panel.currentFloor(), 1);
    EXPECT_EQ(panel.tableButtons().size(), 2u);

    // Centre 0 is floor -1: its button shows its own table.
    QTest::mouseClick(floorButton(5008), Qt::LeftButton);
    // Floor numbers are one below the centre id, so centre 0 gives -1. A negative floor is a real
    // floor here and not a sign of failure.
    EXPECT_EQ(panel.currentFloor(), -1);
    ASSERT_EQ(panel.tableButtons().size(), 1u);
    EXPECT_TRUE(panel.pageDownButton()->isHidden());

    QTest::mouseClick(floorButton(5002), Qt::LeftButton);
    EXPECT_EQ(panel.currentFloor(), 0);
    EXPECT_EQ(panel.tableButtons().size(), 68u);
}

TEST_F(PickerTest, TablePicturesAndLinesByStatusAndOrder)
{
    db().exec(QStringLiteral("INSERT INTO rvc_center VALUES (1, 'Hall', '', 0, 0)"));
    db().exec(QStringLiteral(
        "INSERT INTO `tables` VALUES (1, 'A1', 4, 0, '', 1, 1, '', 0, 0, 0), (2, 'A2', 4, 3, '', 1, 1, '', 0, 0, 0),"
        "(3, 'A3', 6, 3, '', 1, 1, '', 0, 0, 0), (4, 'A4', 2, 7, '', 1, 1, '', 0, 0, 0),"
        "(5, 'A5', 2, 2, '', 1, 1, '', 0, 0, 0)"));
    // A2 has two orders (the newest shows), A3 none in the window, A5 one while only reserved.
    db().exec(QStringLiteral(
        "INSERT INTO order_head VALUES (501, 2, 'A2', 2, NOW() - INTERVAL 90 MINUTE, 10, 1, 'Ana', 1, '', NULL),"
        "(502, 2, 'A2', 2, '2024-05-15 18:42:07', 88.50, 3, 'Ana', 2, '', NULL),"
        "(503, 5, 'A5', 5, NOW(), 5, 1, 'Ana', 3, '', NULL)"));
    // Order 502 went in with a fixed old date. Moved to 10 minutes ago it is newer than order 501
    // from 90 minutes ago, so the table must show its 88.50 and its 3 guests.
    db().exec(QStringLiteral("UPDATE order_head SET order_start_time = NOW() - INTERVAL 10 MINUTE, "
                             "table_name = 'A2' WHERE order_head_id = 502"));
    CStaticTable& panel = open();
    const ButtonList& records = panel.floors().front().tables;
    ASSERT_EQ(records.size(), 5u);
    // Status 0 is raised to picture 1, status 3 keeps its number and status 7 is cut to picture 4.
    EXPECT_EQ(records[0].picture, QStringLiteral("./Icon/Table1.png"));
    EXPECT_EQ(records[1].picture, QStringLiteral("./Icon/Table3.png"));
    EXPECT_EQ(records[3].picture, QStringLiteral("./Icon/Table4.png"));
    ASSERT_EQ(records[1].lines.size(), 4u);
    EXPECT_EQ(records[1].lines[1].text, QStringLiteral("88.50$"));
    EXPECT_EQ(records[1].lines[3].text, QStringLiteral("3/4"));
    EXPECT_EQ(records[2].lines.size(), 2u);  // status 3 without an order: seats
    EXPECT_EQ(records[2].lines[1].text, QStringLiteral("6人桌"));
    EXPECT_EQ(records[4].lines.size(), 2u);  // status 2 with an order: seats
    // The buttons carry the picture and the lines of their record.
    ASSERT_EQ(panel.tableButtons().size(), 5u);
    EXPECT_TRUE(panel.tableButtons()[1]->textLinesMode());
    EXPECT_EQ(panel.tableButtons()[1]->textLines().size(), 4u);
    // The pointer is checked before it is used. A picture object can exist and still be null when
    // its file did not load, so both are tested.
    ASSERT_NE(panel.tableButtons()[1]->normalImage(), nullptr);
    EXPECT_FALSE(panel.tableButtons()[1]->normalImage()->isNull());
}

TEST_F(PickerTest, LongAmountShrinksToItsRoomAndShortLinesKeepTheirSize)
{
    db().exec(QStringLiteral("INSERT INTO rvc_center VALUES (1, 'Hall', '', 0, 0)"));
    db().exec(QStringLiteral("INSERT INTO `tables` VALUES (1, 'A1', 12, 3, '', 1, 1, '', 0, 0, 0)"));
    db().exec(QStringLiteral("INSERT INTO order_head VALUES (501, 1, 'A1', 1, NOW() - INTERVAL 5 MINUTE, 123456.78, "
                             "10, 'Ana', 1, '', NULL)"));
    CStaticTable& panel = open();
    ASSERT_EQ(panel.tableButtons().size(), 1u);
    // The button holds its own copy of the lines, fitted to its room, while the record keeps the
    // sizes from the rules. Both references point into the panel, so no floor or page may change
    // while they are compared.
    const ButtonTextLines& shown = panel.tableButtons()[0]->textLines();
    const ButtonTextLines& record = panel.floors().front().tables.front().lines;
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[1].text, QStringLiteral("123456.78$"));
    EXPECT_LT(shown[1].fontSize, record[1].fontSize);  // would run past the button's text edge
    EXPECT_EQ(shown[0].fontSize, record[0].fontSize);  // the name fits
    EXPECT_EQ(shown[0].left, record[0].left);
    EXPECT_EQ(shown[1].top, record[1].top);
}

TEST_F(PickerTest, SearchShowsMatchesOnlyAndBackToFloorZero)
{
    restaurant();
    CStaticTable& panel = open();
    panel.ShowTableByTableIdOrTableName(QStringLiteral("T"));
    EXPECT_FALSE(panel.floorMode());
    // In search mode the numbers 2000 and 2001 count through the search list and no longer through
    // the floor, so the second button means table 102.
    EXPECT_EQ(panel.searchList().size(), 2u);
    EXPECT_EQ(ids(panel.tableButtons()), (std::vector<int>{2000, 2001}));
    EXPECT_TRUE(ids(panel.floorButtons()).empty());
    // Search mode: the page buttons move to the row inside both margins.
    EXPECT_EQ(panel.pageUpButton()->y(), ((780 - 40) / 120 - 1) * 120 + 20);
    QTest::mouseClick(panel.tableButtons()[1], Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_host.chosen, (std::vector<quintptr>{102}));

    // Typed texts only ever match as name prefixes.
    for (const char* text : {"ZZ", "%", "_", "' OR '1'='1", "H0%"}) {
        // Percent and underscore are wildcards in an SQL LIKE pattern and the quote ends a string.
        // Taken as such, H0% would find H01 to H09; taken as plain text, none of these begins a
        // table name.
        SCOPED_TRACE(text);
        panel.ShowTableByTableIdOrTableName(QString::fromLatin1(text));
        EXPECT_TRUE(panel.tableButtons().empty());
        EXPECT_TRUE(panel.pageUpButton()->isHidden());
        EXPECT_TRUE(panel.pageDownButton()->isHidden());
        EXPECT_TRUE(ids(panel.floorButtons()).empty());
    }
    // An empty picker could also come from a statement that failed, so the list of database
    // messages has to be empty as well.
    EXPECT_TRUE(m_dbMessages.isEmpty());

    panel.FloorSwitch(0);
    EXPECT_TRUE(panel.floorMode());
    EXPECT_EQ(ids(panel.floorButtons()).size(), 4u);
    EXPECT_EQ(panel.tableButtons().size(), 68u);
    // With the floor buttons back, the band at the bottom is reserved again and the page buttons
    // return from y = 620 to y = 500.
    EXPECT_EQ(panel.pageUpButton()->y(), 4 * 120 + 20);
}

// A search whose reading failed leaves the floor on screen, and its clicks mean the floor's
// tables, not those of an earlier search.
TEST_F(PickerTest, AFailedSearchKeepsTheFloorsClicks)
{
    restaurant();
    CStaticTable& panel = open();
    panel.ShowTableByTableIdOrTableName(QStringLiteral("T"));
    // The earlier search has to have found something, otherwise there would be no old records that
    // a later click could wrongly use.
    ASSERT_EQ(panel.searchList().size(), 2u);
    panel.FloorSwitch(0);
    ASSERT_TRUE(panel.floorMode());
    // With the table renamed, the next search fails while reading. The name is put back before the
    // checks, which need only what the panel already holds.
    db().exec(QStringLiteral("RENAME TABLE `tables` TO tables_away"));
    panel.ShowTableByTableIdOrTableName(QStringLiteral("H"));
    db().exec(QStringLiteral("RENAME TABLE tables_away TO `tables`"));
    EXPECT_TRUE(panel.floorMode());
    EXPECT_EQ(panel.tableButtons().size(), 68u);
    QTest::mouseClick(panel.tableButtons()[0], Qt::LeftButton);
    QCoreApplication::processEvents();
    // Button 2000 is index 0 in both lists: table 1 on the floor, table 101 in the old search. The
    // id received shows which list the click used.
    EXPECT_EQ(m_host.chosen, (std::vector<quintptr>{1})) << "the floor's first table, H01";
}

TEST_F(PickerTest, NoCentreOneOpensWithFloorsButNoTables)
{
    // The panel opens on floor 0, which is centre 1. Without that centre nothing is shown,
    // although centre 2 has three tables; it does not move on to the first floor that exists.
    db().exec(QStringLiteral("INSERT INTO rvc_center VALUES (2, 'Terrace', '', 0, 0)"));
    addTables(2, 1, 3, QStringLiteral("T"));
    CStaticTable& panel = open();
    EXPECT_EQ(ids(panel.floorButtons()), (std::vector<int>{5010}));
    EXPECT_TRUE(panel.tableButtons().empty());
    EXPECT_TRUE(panel.pageUpButton()->isHidden());
    EXPECT_TRUE(panel.pageDownButton()->isHidden());
}

TEST_F(PickerTest, FailedCentreReadLeavesAnEmptyPanel)
{
    db().exec(QStringLiteral("DROP TABLE rvc_center"));
    CStaticTable& panel = open();
    EXPECT_TRUE(panel.floorButtons().empty());
    // The page buttons are not even created when the centres could not be read, unlike on an empty
    // floor, where they exist and are hidden. Callers must allow for null.
    EXPECT_EQ(panel.pageUpButton(), nullptr);
    EXPECT_TRUE(panel.tableButtons().empty());
    // The page handlers still run on an empty panel.
    panel.OnBnClickedButtonPageDown();
    panel.OnTableSwitch(2000);
    // Runs the queue so that a message posted by mistake would have arrived before the check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_host.chosen.empty());
}
