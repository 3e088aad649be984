// Start-up of the real board window: geometry on pretend screens, the layout of the fixed
// controls, the skin, the picture test, the database check and the refresh timer.
#include "app/LanguageTable.h"
#include "board/BoardLayout.h"
#include "board/ControlIds.h"
#include "controls/RoundButton2.h"
#include "settings/SettingsStore.h"
#include "tests/board/BoardRig.h"
#include "tests/support/TestPosDb.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

using namespace board;

namespace {

// Common ground for the start-up tests: a reset database that holds only the print classes, and
// one rig with default settings. googletest makes a new fixture object, and so a new rig, for each
// test. Tests that loop over cases build a separate BoardRig per pass instead, because settings,
// screen and fonts take effect only when open() writes the files and builds the board.
class BoardStartup : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests put nothing back, neither rows nor a dropped column, so each one depends on
        // this call for its starting state. The rig is already constructed here but not opened;
        // the board first meets the database in the test body.
        TestPosDb::instance().reset();
        posdata::printClasses();
    }
    BoardRig rig;
};

// One station set-up and the window it must give. The two strings go into the settings file as
// they stand, and skin1920 says which of the two picture folders must be in use.
struct ScreenCase {
    const char* name;
    ScreenInfo screen;
    const char* cxScreen;
    const char* fullScreen;
    QSize client;
    bool skin1920;
};

TEST_F(BoardStartup, WindowSizeAndSkinOnPretendScreens)
{
    // In the second case the height is 1040 - 30 = 1010, below the layout's 1080. In the third,
    // 1400 - 30 = 1370 is more than enough, so the full 1080 is used. A CXSCREEN of 1600 gives the
    // 1366x768 layout. Full screen takes the screen's own 1600x900 even with CXSCREEN 1920, and
    // then uses the smaller skin.
    const ScreenCase cases[] = {
        {"1366 layout, 1920x1080 screen", {1920, 1080, 1040, 30, 4}, "1366", "0", {1366, 768}, false},
        {"1920 layout, 1920x1080 screen with task bar", {1920, 1080, 1040, 30, 4}, "1920", "0", {1920, 1010}, true},
        {"1920 layout, 2560x1440 screen", {2560, 1440, 1400, 30, 4}, "1920", "0", {1920, 1080}, true},
        {"CXSCREEN 1600", {1600, 900, 860, 30, 4}, "1600", "0", {1366, 768}, false},
        {"full screen 1600x900", {1600, 900, 860, 30, 4}, "1920", "1", {1600, 900}, false},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        BoardRig one;
        one.screen = c.screen;
        one.settings[QStringLiteral("CXSCREEN")] = QString::fromLatin1(c.cxScreen);
        one.settings[QStringLiteral("FullScreen")] = QString::fromLatin1(c.fullScreen);
        CQuorvelDlg& dlg = one.open();
        EXPECT_EQ(QSize(dlg.m_nClientWidth, dlg.m_nClientHeight), c.client);
        // QWidget::size() excludes the window frame, so it must equal the client size exactly.
        EXPECT_EQ(dlg.size(), c.client);
        EXPECT_EQ(dlg.m_bSkin1920, c.skin1920);
        EXPECT_TRUE(dlg.skinFolder().endsWith(c.skin1920 ? "1920x1080" : "1366x768"));
        // The pictures come from that folder: the test skins mark the 1920 set white.
        ASSERT_NE(dlg.background(), nullptr);
        // The values are 0xAARRGGBB, opaque white or opaque black. This shows which folder the
        // picture was really loaded from, which the folder name alone does not.
        EXPECT_EQ(dlg.background()->pixel(0, 0), c.skin1920 ? 0xffffffffu : 0xff000000u);
        // The cell is computed from the actual client size, so in the 1010-high case the dish grid
        // must have shrunk with the window.
        EXPECT_EQ(dlg.dishButton(0)->geometry(),
                  layout::CellRect(layout::Area::Dish, 0, c.client.width(), c.client.height()));
    }
}

// Recomputes every fixed control's rectangle from the layout table and compares it with the live
// widget, with looser rules for the page numbers and the search label, which adapt to their text
// or neighbour.
TEST_F(BoardStartup, FixedControlsSitAtTheirScaledRectanglesInBothSkins)
{
    for (const char* cx : {"1920", "1366"}) {
        BoardRig one;
        one.settings[QStringLiteral("CXSCREEN")] = QString::fromLatin1(cx);
        one.screen = {2560, 1440, 1400, 30, 4};  // larger than either layout: the full layout height
        CQuorvelDlg& dlg = one.open();
        const int W = dlg.m_nClientWidth;
        const int H = dlg.m_nClientHeight;
        for (const layout::FixedControl& c : layout::FixedControls()) {
            const QWidget* w = dlg.findChild<QWidget*>(ids::name(c.id));
            ASSERT_NE(w, nullptr) << c.id;
            const layout::DesignRect& r = dlg.m_bSkin1920 ? c.skin1920 : c.skin1366;
            // Both skins' rectangles are in 1920x1080 units. Multiplying before the integer
            // division matters, and each part is cut off separately: at W = 1366 a left of 100
            // becomes 136600 / 1920 = 71. Scaling the right edge instead of the width could differ
            // by a pixel.
            const QRect design(W * r.left / 1920, H * r.top / 1080, W * r.width / 1920, H * r.height / 1080);
            if (c.id == ids::kDishPage || c.id == ids::kTablePage || c.id == ids::kOrderHeadPage ||
                c.id == ids::kTableDishPage) {
                // The page numbers grow around their rectangle's centre to hold their text.
                EXPECT_TRUE(w->geometry().contains(design)) << "control " << c.id << " layout " << cx;
                // QRect::center() rounds to whole pixels, so a box that grew by an odd amount can
                // sit slightly off centre. The horizontal and vertical offsets together may reach
                // 2.
                EXPECT_LE((w->geometry().center() - design.center()).manhattanLength(), 2) << c.id;
                continue;
            }
            if (c.id == ids::kSearchLabel) {
                // The search label's box runs under the edit in the design: it ends before it.
                const QWidget* edit = dlg.findChild<QWidget*>(ids::name(ids::kSearchEdit));
                EXPECT_EQ(w->geometry().topLeft(), design.topLeft()) << cx;
                EXPECT_EQ(w->height(), design.height()) << cx;
                // QRect::right() is the last pixel inside the box, so being less than the edit's
                // left means no overlap. The next check keeps the gap from growing beyond 10
                // pixels.
                EXPECT_LT(w->geometry().right(), edit->geometry().left()) << cx;
                EXPECT_GE(w->geometry().right(), edit->geometry().left() - 10) << cx;
                continue;
            }
            EXPECT_EQ(w->geometry(), design) << "control " << c.id << " layout " << cx;
        }
        // The table button exists but is never placed or shown.
        ASSERT_NE(one.button(ids::kShowAllDesk), nullptr);
        // isVisible() also depends on the parent window, which this test does not show, so it
        // could not tell this button from the others. isHidden() reads the control's own state.
        EXPECT_TRUE(one.button(ids::kShowAllDesk)->isHidden());
    }
}

TEST_F(BoardStartup, CaptionsTitleAndStaticTexts)
{
    CQuorvelDlg& dlg = rig.open();
    EXPECT_EQ(dlg.windowTitle(), GetText(204) + " Version " + QUORVEL_VERSION);
    EXPECT_EQ(rig.label(ids::kTablesLabel)->text(), GetText(139));
    EXPECT_EQ(rig.label(ids::kSearchLabel)->text(), GetText(136));
    // Pairs of control id and text number; 213 and 214 serve both the table strip and the
    // table-dish column. No rebuild has run yet, so the view buttons still carry the bare text
    // without a record count.
    const std::pair<int, int> captions[] = {{ids::kViewAll, 220},
                                            {ids::kViewTimeout, 137},
                                            {ids::kViewAddDish, 138},
                                            {ids::kViewTakeout, 140},
                                            {ids::kRefresh, 131},
                                            {ids::kSettings, 130},
                                            {ids::kClose, 134},
                                            {ids::kSelectAllTables, 213},
                                            {ids::kBatchServing, 132},
                                            {ids::kCompleteTables, 214},
                                            {ids::kSelectAllTableDishes, 213},
                                            {ids::kCompleteTableDishes, 214},
                                            {ids::kReport, 341}};
    for (const auto& [id, textId] : captions) EXPECT_EQ(rig.caption(id), GetText(textId)) << id;
    // Fixed buttons use the operate size unscaled; dish buttons scale the dish size with H.
    EXPECT_EQ(rig.button(ids::kRefresh)->buttonFont()->pixelSize(), 20);
    // The integer division cuts off: at a client height of 1010 this is 20 * 1010 / 1080 = 18.
    EXPECT_EQ(dlg.dishButton(0)->buttonFont()->pixelSize(), 20 * dlg.m_nClientHeight / 1080);
    EXPECT_EQ(rig.button(ids::kRefresh)->textColors()[0], 0xFFFFFFu);
}

TEST_F(BoardStartup, FontSizesFromConfig)
{
    // The 1366 layout makes the client 768 high, so a scaled and an unscaled font size can be told
    // apart below.
    rig.settings[QStringLiteral("CXSCREEN")] = QStringLiteral("1366");
    rig.fonts = {{QStringLiteral("operate_button_textsize"), QStringLiteral("26")},
                 {QStringLiteral("dish_button_textsize"), QStringLiteral("27")}};
    CQuorvelDlg& dlg = rig.open();
    EXPECT_EQ(dlg.m_fontSizes.operate, 26);
    EXPECT_EQ(dlg.m_fontSizes.dish, 27);
    // No table size was written to the file, so the default of 20 must remain while the other two
    // change.
    EXPECT_EQ(dlg.m_fontSizes.table, 20);
    EXPECT_EQ(rig.button(ids::kClose)->buttonFont()->pixelSize(), 26);
    // 27 * 768 / 1080 is 19 after truncation, whereas the close button above keeps its configured
    // 26.
    EXPECT_EQ(dlg.dishButton(5)->buttonFont()->pixelSize(), 27 * 768 / 1080);
}

struct PictureCase {
    const char* name;
    QStringList missing;
    int messages;
};

TEST_F(BoardStartup, OneMessagePerBadPicture)
{
    // Messages are counted per picture, not per start: two missing files give two boxes. A missing
    // background gives none and leaves only the background pointer null.
    const PictureCase cases[] = {
        {"complete skin", {}, 0},
        {"pressed up picture gone", {"btn_up_.png"}, 1},
        {"two pictures gone", {"btn_up_.png", "DishImage.png"}, 2},
        {"background alone is not a button picture", {"backgroud.png"}, 0},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        BoardRig one;
        one.missingPictures = c.missing;
        CQuorvelDlg& dlg = one.open();
        EXPECT_EQ(one.plainMessages.size(), c.messages);
        for (const QString& m : one.plainMessages)
            EXPECT_EQ(m, "Failed on loading pirctures, please check whether the pictures are damaged.");
        EXPECT_EQ(dlg.background() == nullptr, c.missing.contains("backgroud.png"));
        // The page buttons still have both looks: a missing pressed picture is derived.
        EXPECT_NE(one.button(ids::kDishPrev)->normalImage(), nullptr);
        EXPECT_NE(one.button(ids::kDishPrev)->pressedImage(), nullptr);
    }
    // A damaged file (not a PNG) counts like a missing one.
    BoardRig damaged;
    // Writes the station's files and builds the board without running start-up, which leaves room
    // to damage a picture before OnInitDialog() loads it. With a normal open() the pictures would
    // already have been read.
    damaged.open(false);
    QFile file(QDir(damaged.folder()).filePath("1920x1080/btn_f5.png"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("not a picture");
    file.close();
    damaged.board().OnInitDialog();
    EXPECT_EQ(damaged.plainMessages.size(), 1);
}

TEST_F(BoardStartup, GoodDatabaseStartsTheFirstRebuildAfter200ms)
{
    // The stored number counts steps of two seconds: 15 becomes an interval of 2 * 15 * 1000 =
    // 30000 ms after the first rebuild.
    rig.settings[QStringLiteral("RefreshTime")] = QStringLiteral("15");
    posdata::dishesWithOneLineEach(3);
    CQuorvelDlg& dlg = rig.open();
    EXPECT_TRUE(rig.messages.isEmpty()) << rig.messages.join('|').toStdString();
    EXPECT_EQ(dlg.m_bDBConnected, 1);
    EXPECT_TRUE(dlg.m_bRunning);
    QTimer* timer = dlg.boardTimer(1);
    ASSERT_TRUE(timer->isActive());
    // The short first interval belongs to start-up only. The timer handler itself changes it to
    // the regular one, which is why the interval is checked again after each tick.
    EXPECT_EQ(timer->interval(), 200);
    EXPECT_TRUE(dlg.m_d_DishButton.empty());  // nothing is read before the timer fires
    rig.tick();
    EXPECT_EQ(dlg.m_d_DishButton.size(), 3u);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 2 * 15 * 1000);
    // A second rebuild must leave the interval at 30000 and not double it again.
    rig.tick();
    EXPECT_EQ(timer->interval(), 30000);
    // The order window start replaced the hours: 24 hours before the start.
    const QDateTime start = QDateTime::fromString(dlg.m_SetingIniInfo.DetailTime, "yyyy-MM-dd HH:mm:ss");
    // Asserted because secsTo() returns 0 for an invalid time, which would hide the real cause.
    // The text is also a failure if it still holds a plain number of hours.
    ASSERT_TRUE(start.isValid()) << dlg.m_SetingIniInfo.DetailTime.toStdString();
    // secsTo() is positive when the start lies in the past. The 60 seconds of slack cover the time
    // between opening the board and this line.
    EXPECT_NEAR(start.secsTo(QDateTime::currentDateTime()), 24 * 3600, 60);
    EXPECT_TRUE(board::DatabaseAvailable());
}

TEST_F(BoardStartup, StationClassesMakeTheClassList)
{
    struct Case {
        const char* classes;
        const char* expected;
    };
    // The setting separates classes with a dash, the board's list with a comma. A selection that
    // contains class 0 gives an empty list, not "0,3".
    for (const Case& c : {Case{"0-3", ""}, Case{"3-5", "3,5"}, Case{"5", "5"}}) {
        BoardRig one;
        one.settings[QStringLiteral("ClassListChecked")] = QString::fromLatin1(c.classes);
        CQuorvelDlg& dlg = one.open();
        EXPECT_EQ(dlg.m_strPrintClassList, QString::fromLatin1(c.expected)) << c.classes;
    }
}

TEST_F(BoardStartup, SchemaWithoutReadyQtyShowsText158AndStaysEmpty)
{
    // Has to happen before open(), since the schema check is part of start-up. Exactly one message
    // is expected, and with timer 1 stopped no periodic rebuild follows.
    TestPosDb::instance().exec("ALTER TABLE order_detail DROP COLUMN ready_qty");
    CQuorvelDlg& dlg = rig.open();
    EXPECT_EQ(rig.messages, QStringList{GetText(158)});
    EXPECT_EQ(dlg.m_bDBConnected, 0);
    EXPECT_FALSE(dlg.m_bRunning);
    EXPECT_FALSE(dlg.boardTimer(1)->isActive());
}

}  // namespace

namespace {
// After the database settings tool that start-up offers, the station's stored choices stay
// as they were (screen size, full screen, classes, printers); only a list that holds no
// entry yet is filled with everything the database has. A count never stands without its
// entries, so the next start has no printer with id 0.
TEST_F(BoardStartup, AfterTheSettingsToolTheStoredChoicesStay)
{
    TestPosDb::instance().exec("INSERT INTO print_devices (print_device_id, print_device_name) VALUES (1, 'Pass'), (4, 'Bar')");
    // The stored keys are laid over the rig's defaults; the two lists are what the settings file
    // must hold afterwards.
    struct Case {
        const char* name;
        std::map<QString, QString> stored;
        std::deque<int> classes, printers;
    };
    // In the first case class 5 stays alone while the empty printer list takes both devices, 1 and
    // 4. In the second, printer 4 stays alone although device 1 exists too, and class 0 counts as
    // a stored entry like any other.
    const Case cases[] = {
        {"classes stored, no printers yet", {{"ClassListChecked", "5"}, {"ClassListCount", "1"}}, {5}, {1, 4}},
        {"both stored",
         {{"ClassListChecked", "0-3"}, {"ClassListCount", "2"}, {"PrintListCount", "1"}, {"PrinterListChecked0", "4"}},
         {0, 3},
         {4}},
        {"nothing stored", {{"ClassListChecked", ""}, {"ClassListCount", "0"}}, {3, 5}, {1, 4}},
    };
    for (const Case& c : cases) {
        BoardRig one;
        one.settings[QStringLiteral("FullScreen")] = QStringLiteral("1");
        for (const auto& [key, value] : c.stored)
            one.settings[key] = value;
        // Start-up is skipped; only the files and the board are needed, and the step that follows
        // the settings tool is called directly.
        one.open(false);
        board::AfterDatabaseSettingsTool();
        SetingIniInfo after;
        // Loads the settings into a fresh structure, so the checks see what was stored and not
        // what the board has in memory.
        LoadSetingIniInfo(after, false);
        EXPECT_EQ(after.ClassListChecked, c.classes) << c.name;
        EXPECT_EQ(after.PrinterListChecked, c.printers) << c.name;
        EXPECT_EQ(after.CXSCREEN, 1920) << c.name << ": no first-run dialog at the next start";
        EXPECT_EQ(after.CYSCREEN, 1080) << c.name;
        EXPECT_EQ(after.FullScreen, 1) << c.name;
        EXPECT_EQ(after.TimeOut, QStringLiteral("30")) << c.name;
        EXPECT_EQ(after.d_DishAttributeList, (std::deque<int>{0, 1, 2})) << c.name;
    }
}
}  // namespace

namespace {
TEST_F(BoardStartup, DisplayFlagsFromTheSwitchedOnAttributes)
{
    struct Case {
        const char* name;
        QStringList fields;
        QString checked;  // DishListChecked rows, comma-separated
        bool name1, name2, quantity;
    };
    // Each checked number is a row in the list of fields, counted from 0, so "1" picks item_name2.
    // In the last case the file has one entry: rows 4 and -1 match nothing and are passed over,
    // and row 0 still switches the quantity on.
    const Case cases[] = {
        {"all three", {"item_name1", "item_name2", "quantity"}, "0,1,2", true, true, true},
        {"only the second name", {"item_name1", "item_name2", "quantity"}, "1", false, true, false},
        {"field names compare exactly", {"Quantity", "ITEM_NAME1", "item_name2"}, "0,1,2", false, true, false},
        {"rows outside the file", {"quantity"}, "4,-1,0", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardRig one;
        one.attributeFields = c.fields;
        const QStringList rows = c.checked.split(',');
        // The rows are stored as a count plus one numbered key each, so "0,1,2" becomes a count of
        // 3 and the keys DishListChecked0 to DishListChecked2.
        one.settings[QStringLiteral("DishListCount")] = QString::number(rows.size());
        for (int i = 0; i < rows.size(); ++i) one.settings[QStringLiteral("DishListChecked%1").arg(i)] = rows[i];
        CQuorvelDlg& dlg = one.open();
        EXPECT_EQ(dlg.m_bShowItemName1, c.name1);
        EXPECT_EQ(dlg.m_bShowItemName2, c.name2);
        EXPECT_EQ(dlg.m_bShowQuantity, c.quantity);
    }
}
}  // namespace

namespace {
TEST_F(BoardStartup, BackgroundIsStretchedOverTheClientArea)
{
    CQuorvelDlg& dlg = rig.open();
    dlg.show();
    const QImage shot = dlg.grab().toImage();
    // Guards the pixel positions below, which are taken from the client size. grab() delivers
    // device pixels, so the sizes agree at a pixel ratio of 1.
    ASSERT_EQ(shot.size(), QSize(dlg.m_nClientWidth, dlg.m_nClientHeight));
    // An empty place of the table strip and the bottom-right corner show the picture's colour.
    EXPECT_EQ(QColor(shot.pixel(dlg.m_nClientWidth / 2, dlg.m_nClientHeight * 900 / 1080)), QColor(0x1d, 0x2b, 0x3a));
    // The last pixel in both directions is coloured only if the picture reaches the full client
    // size.
    EXPECT_EQ(QColor(shot.pixel(dlg.m_nClientWidth - 1, dlg.m_nClientHeight - 1)), QColor(0x1d, 0x2b, 0x3a));

    // The counter-check: without the background picture the same spot must have another colour,
    // otherwise the checks above could pass on the window's own colour.
    BoardRig bare;
    bare.missingPictures = QStringList{"backgroud.png"};
    CQuorvelDlg& plain = bare.open();
    plain.show();
    const QImage plainShot = plain.grab().toImage();
    EXPECT_NE(QColor(plainShot.pixel(plain.m_nClientWidth / 2, plain.m_nClientHeight * 900 / 1080)), QColor(0x1d, 0x2b, 0x3a));
}
}  // namespace

namespace {
TEST_F(BoardStartup, TheWindowHasAnIconWithoutAnIconFile)
{
    CQuorvelDlg& dlg = rig.open();
    EXPECT_FALSE(dlg.windowIcon().isNull());
    // An icon that is not null can still deliver an empty pixmap, so one is actually requested at
    // 32x32.
    EXPECT_FALSE(dlg.windowIcon().pixmap(32, 32).isNull());
}
}  // namespace
