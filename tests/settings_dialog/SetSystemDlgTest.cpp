// The settings dialog offscreen against the private POS database: opening, the station
// list's rule, the checks of OK, the save read back by the settings store, the database
// settings tool and the layout in every language.
#include "SetSystemDlgRig.h"

#include "app/LanguageTable.h"
#include "controls/ListCtrlCl.h"
#include "settings/SettingsStore.h"
#include "tests/support/TestPosDb.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

namespace {
using D = CSetSystemDlg;
using Checks = std::vector<bool>;

// The ids differ from the row numbers on purpose: printer 4 sits in row 0 and station 5 in row 2,
// so code that mixes up ids and rows fails the tests. The dish entries are row numbers themselves,
// here 0 and 2.
const QByteArray kStored =
    "Language=1\nTimeOut=25\nRefreshTime=15\nPrintCount=2\nServingPrint=1\nDetailTime=48\nFullScreen=1\n"
    "CXSCREEN=1920\nCYSCREEN=1080\nDishListCount=2\nDishListChecked0=0\nDishListChecked1=2\n"
    "ClassListChecked=5\nClassListCount=1\nPrintListCount=1\nPrinterListChecked0=4\n";

TEST(SetSystemDlg, OpeningFillsEveryControlFromTheFilesAndTheDatabase)
{
    SetSystemDlgRig rig;
    rig.writeSettings(kStored);
    CSetSystemDlg& dlg = rig.open();
    EXPECT_EQ(dlg.windowTitle(), GetText(184));
    EXPECT_EQ(rig.edit(D::IDC_EDIT_TIMEOUT)->text(), QStringLiteral("25"));
    EXPECT_EQ(rig.edit(D::IDC_EDIT_REFRESH)->text(), QStringLiteral("15"));
    EXPECT_EQ(rig.edit(D::IDC_EDIT_DETAIL)->text(), QStringLiteral("48"));
    EXPECT_EQ(rig.edit(D::IDC_EDIT_PRINTCOUNT)->text(), QStringLiteral("2"));
    // The print count is loaded into its edit field although the field and its label are hidden,
    // because saving takes the value back from there.
    EXPECT_TRUE(rig.edit(D::IDC_EDIT_PRINTCOUNT)->isHidden());
    EXPECT_TRUE(rig.control<QLabel>(D::IDC_STATIC_PRINTCOUNT)->isHidden());
    EXPECT_TRUE(rig.control<QLabel>(D::IDC_STATIC_PRINTER_HIDDEN)->isHidden());
    EXPECT_TRUE(rig.control<QCheckBox>(D::IDC_CHECK_SERVINGPRINT)->isChecked());
    EXPECT_TRUE(rig.control<QCheckBox>(D::IDC_CHECK_FULLSCREEN)->isChecked());
    EXPECT_EQ(rig.control<QComboBox>(D::IDC_COMBO_RESOLUTION)->currentText(), QStringLiteral("1920 * 1080"));
    EXPECT_TRUE(rig.control<QRadioButton>(D::IDC_RADIO_SIMPLIFIED)->isChecked());

    // Printers and stations in query order (by id), the station ids in the hidden column.
    EXPECT_EQ(rig.texts(dlg.printerList()),
              (QStringList{QStringLiteral("Pass printer"), QStringLiteral("出品打印机")}));
    // Stored printer id 4 is the lower of the ids 4 and 12, so it comes first although it was
    // inserted second.
    EXPECT_EQ(rig.checks(dlg.printerList()), (Checks{true, false}));
    EXPECT_EQ(rig.texts(dlg.classList()), (QStringList{QStringLiteral("所有"), QStringLiteral("热菜"),
                                                       QStringLiteral("凉菜"), QStringLiteral("Bar")}));
    // Row 0 is the entry for all stations and carries id 0, which is no row of print_class. The
    // other ids come from the database.
    EXPECT_EQ(rig.texts(dlg.classList(), 1), (QStringList{"0", "3", "5", "7"}));
    EXPECT_TRUE(dlg.classList()->isColumnHidden(1));
    // Stored id 5 checks row 2 alone. The row for all stations stays off, since 0 is not among the
    // stored ids.
    EXPECT_EQ(rig.checks(dlg.classList()), (Checks{false, false, true, false}));
    EXPECT_EQ(rig.texts(dlg.dishList()),
              (QStringList{QStringLiteral("菜品名称"), QStringLiteral("菜品简称"), QStringLiteral("数量")}));
    // The dish list has no ids: 0 and 2 name the first and third attribute of the ini file.
    EXPECT_EQ(rig.checks(dlg.dishList()), (Checks{true, false, true}));
    EXPECT_EQ(dlg.printerList()->GetColumnTitle(0), GetText(185));
    EXPECT_EQ(dlg.classList()->GetColumnTitle(0), GetText(210));
    EXPECT_EQ(dlg.dishList()->GetColumnTitle(0), GetText(168));
}

// Each case leaves out some keys and expects the dialog's own values for them. An absent screen
// size gives 1366 * 768, while 1600 by 900 is present but not offered, so the combo box shows no
// text at all. An empty Language counts as Simplified Chinese.
TEST(SetSystemDlg, OpeningWithoutSettingsShowsTheDialogsDefaults)
{
    struct Case {
        const char* name;
        QByteArray body;  // empty: no SetSystem.ini
        const char* resolution;
        int language;
    };
    const Case cases[] = {
        {"no file", QByteArray(), "1366 * 768", D::IDC_RADIO_SIMPLIFIED},
        {"empty Language", "Language=\nCXSCREEN=1600\nCYSCREEN=900\n", "", D::IDC_RADIO_SIMPLIFIED},
        {"English", "Language=0\nCXSCREEN=1920\nCYSCREEN=1080\n", "1920 * 1080", D::IDC_RADIO_ENGLISH},
        {"Traditional", "Language=2\n", "1366 * 768", D::IDC_RADIO_TRADITIONAL},
    };
    for (const Case& c : cases) {
        SetSystemDlgRig rig;
        // Writing an empty body would still create a file holding the section line, which is a
        // different case from having no file.
        if (!c.body.isEmpty())
            rig.writeSettings(c.body);
        rig.open();
        EXPECT_EQ(rig.edit(D::IDC_EDIT_TIMEOUT)->text(), QStringLiteral("0")) << c.name;
        EXPECT_EQ(rig.edit(D::IDC_EDIT_REFRESH)->text(), QStringLiteral("10")) << c.name;
        EXPECT_EQ(rig.edit(D::IDC_EDIT_DETAIL)->text(), QStringLiteral("24")) << c.name;
        EXPECT_EQ(rig.control<QComboBox>(D::IDC_COMBO_RESOLUTION)->currentText(), QString::fromLatin1(c.resolution))
            << c.name;
        EXPECT_TRUE(rig.control<QRadioButton>(c.language)->isChecked()) << c.name;
    }
}

// Changes nearly every control, presses OK and reads the file through the settings store, so the
// dialog's writing and the store's reading are tested against each other.
TEST(SetSystemDlg, SavedFileReadsBackAsTheControlsShowedIt)
{
    SetSystemDlgRig rig;
    // A key the program does not know is added to show that a save writes the file anew instead of
    // merging into it. The key is gone afterwards.
    rig.writeSettings(kStored + "HandAdded=1\n");
    CSetSystemDlg& dlg = rig.open();
    rig.setEdit(D::IDC_EDIT_TIMEOUT, QStringLiteral("40"));
    rig.setEdit(D::IDC_EDIT_REFRESH, QStringLiteral("20"));
    rig.setEdit(D::IDC_EDIT_DETAIL, QStringLiteral("12"));
    QTest::mouseClick(rig.control<QCheckBox>(D::IDC_CHECK_SERVINGPRINT), Qt::LeftButton);
    // Index 0 is the 1366 * 768 entry, so both stored numbers have to change from 1920 and 1080.
    rig.control<QComboBox>(D::IDC_COMBO_RESOLUTION)->setCurrentIndex(0);
    QTest::mouseClick(rig.control<QRadioButton>(D::IDC_RADIO_TRADITIONAL), Qt::LeftButton);
    rig.toggleRow(dlg.printerList(), 1);  // 出品打印机 (id 12) on as well
    rig.toggleRow(dlg.dishList(), 1);
    rig.clickOk();

    EXPECT_EQ(dlg.result(), D::IDOK);
    EXPECT_FALSE(dlg.isVisible());
    // The restart notice is the one message expected. An error box or a second notice would make
    // the list differ.
    EXPECT_EQ(rig.messages, QStringList{GetText(167)});
    const SetingIniInfo r = rig.saved();
    EXPECT_EQ(r.Language, QStringLiteral("2"));
    EXPECT_EQ(r.TimeOut, QStringLiteral("40"));
    EXPECT_EQ(r.RefreshTime, QStringLiteral("20"));
    EXPECT_EQ(r.DetailTime, QStringLiteral("12"));
    EXPECT_EQ(r.PrintCount, QStringLiteral("2"));  // hidden, goes back as loaded
    EXPECT_FALSE(r.ServingPrint);
    EXPECT_EQ(r.FullScreen, 1);
    EXPECT_EQ(r.CXSCREEN, 1366);
    EXPECT_EQ(r.CYSCREEN, 768);
    // The toggle adds to the stored choice: id 4 was checked at opening, row 1 brings id 12, and
    // the ids are saved in row order.
    EXPECT_EQ(r.PrinterListChecked, (std::deque<int>{4, 12}));
    EXPECT_EQ(r.ClassListChecked, std::deque<int>{5});
    EXPECT_EQ(r.d_DishAttributeList, (std::deque<int>{0, 1, 2}));
    EXPECT_FALSE(rig.settingsFile().contains("HandAdded"));
    // The language is kept in two places. Besides Language=2 in SetSystem.ini, the LANGUAGE line
    // of config.ini must change from the Simplified name the rig wrote to the Traditional one.
    EXPECT_TRUE(QString::fromUtf8(rig.folder.read(QStringLiteral("config.ini")))
                    .contains(QStringLiteral("LANGUAGE=繁體中文\r\n")));
}

// The link between the first row and the stations runs mostly one way. Checking the first row
// checks every station, and unchecking a station clears the first row, but checking the last
// missing station does not set it again.
TEST(SetSystemDlg, AllStationsRowFollowsTheStations)
{
    SetSystemDlgRig rig;
    rig.writeSettings("ClassListChecked=3\n");
    CSetSystemDlg& dlg = rig.open();
    CListCtrlApplication* list = dlg.classList();
    // Later steps build on this state, so the test stops here if the stored id 3 did not check row
    // 1.
    ASSERT_EQ(rig.checks(list), (Checks{false, true, false, false}));
    rig.toggleRow(list, 0);  // 所有 on: every station on
    EXPECT_EQ(rig.checks(list), (Checks{true, true, true, true}));
    rig.toggleRow(list, 2);  // one station off: 所有 off
    EXPECT_EQ(rig.checks(list), (Checks{false, true, false, true}));
    rig.toggleRow(list, 2);  // the last station back on: 所有 stays off
    EXPECT_EQ(rig.checks(list), (Checks{false, true, true, true}));
    rig.clickOk();
    // All three stations are checked but the first row is not, so the file gets 3, 5 and 7 without
    // a 0.
    EXPECT_EQ(rig.saved().ClassListChecked, (std::deque<int>{3, 5, 7}));

    // 0 is saved only while 所有 is checked.
    CSetSystemDlg& again = rig.open();
    // This opening loads 3-5-7 with the first row off, so one toggle turns it on and adds the 0.
    rig.toggleRow(again.classList(), 0);
    rig.clickOk();
    EXPECT_EQ(rig.saved().ClassListChecked, (std::deque<int>{0, 3, 5, 7}));
    // The raw bytes are compared as well, because the store could read back another layout just as
    // well. The ids are joined by hyphens, and the count of 4 includes the 0.
    EXPECT_TRUE(rig.settingsFile().contains("ClassListChecked=0-3-5-7\nClassListCount=4\n"));
}

// A stored 0 means all stations wherever it stands in the list and whatever stands beside it. In
// 7-0 it comes last, and in 0-99 the other id belongs to no station, yet all four rows are
// checked.
TEST(SetSystemDlg, StoredAllStationsOpensWithEveryRowChecked)
{
    for (const char* stored : {"0", "7-0", "0-99"}) {
        SetSystemDlgRig rig;
        rig.writeSettings(QByteArray("ClassListChecked=") + stored + "\n");
        rig.open();
        EXPECT_EQ(rig.checks(rig.dialog().classList()), (Checks{true, true, true, true})) << stored;
    }
}

// A value that is no number or lies outside its range is refused with the plain box, which names
// the field and the permitted range. The dialog stays open with the focus in the offending field,
// and no file is created.
TEST(SetSystemDlg, OkRefusesValuesOutsideTheirRanges)
{
    struct Case {
        int edit;
        const char* text;
        int labelText;
        const char* range;
    };
    // The values lie just past the limits, such as 100000 where 99999 is the highest, or are no
    // number at all. A refresh time of 0 fails here, whereas 1 to 9 pass this check and are
    // refused by a later one.
    const Case cases[] = {
        {D::IDC_EDIT_TIMEOUT, "100000", 171, "0 到 99999"}, {D::IDC_EDIT_TIMEOUT, "-1", 171, "0 到 99999"},
        {D::IDC_EDIT_TIMEOUT, "abc", 171, "0 到 99999"},    {D::IDC_EDIT_REFRESH, "0", 200, "1 到 9999"},
        {D::IDC_EDIT_REFRESH, "10000", 200, "1 到 9999"},   {D::IDC_EDIT_DETAIL, "0", 201, "1 到 9999"},
        {D::IDC_EDIT_DETAIL, "", 201, "1 到 9999"},
    };
    for (const Case& c : cases) {
        SetSystemDlgRig rig;
        CSetSystemDlg& dlg = rig.open();
        rig.setEdit(c.edit, QString::fromLatin1(c.text));
        rig.clickOk();
        // This must hold before the first message is read below. One message also shows that
        // checking stops at the first bad field.
        ASSERT_EQ(rig.plainMessages.size(), 1) << c.text;
        EXPECT_TRUE(rig.plainMessages[0].startsWith(GetText(c.labelText).trimmed())) << c.text;
        EXPECT_TRUE(rig.plainMessages[0].contains(QString::fromUtf8(c.range))) << rig.plainMessages[0].toStdString();
        EXPECT_TRUE(dlg.isVisible()) << c.text;
        EXPECT_EQ(dlg.focusWidget(), rig.edit(c.edit)) << c.text;
        EXPECT_FALSE(rig.settingsFileExists()) << c.text;
    }
}

// The refresh time passes two checks. The range check accepts 1 to 9999, then a second rule
// refuses less than 10 with the program's own message box. So 9 and 1 are refused here, while 10
// and 9999 are saved.
TEST(SetSystemDlg, RefreshTimeBelowTenIsRefused)
{
    struct Case {
        const char* refresh;
        bool saved;
    };
    for (const Case& c : {Case{"9", false}, Case{"1", false}, Case{"10", true}, Case{"9999", true}}) {
        SetSystemDlgRig rig;
        rig.writeSettings("TimeOut=5\n");
        // A file exists beforehand, so a refused save can be shown to leave it byte for byte as it
        // was.
        const QByteArray before = rig.settingsFile();
        CSetSystemDlg& dlg = rig.open();
        rig.setEdit(D::IDC_EDIT_REFRESH, QString::fromLatin1(c.refresh));
        rig.clickOk();
        if (c.saved) {
            EXPECT_EQ(rig.messages, QStringList{GetText(167)}) << c.refresh;
            EXPECT_EQ(rig.saved().RefreshTime, QString::fromLatin1(c.refresh));
        } else {
            EXPECT_EQ(rig.messages, QStringList{QStringLiteral("刷新时间不能低于10秒")}) << c.refresh;
            EXPECT_TRUE(dlg.isVisible());
            EXPECT_EQ(rig.settingsFile(), before) << c.refresh;
        }
        // An empty list proves that 9 and 1 got through the range check and were stopped by the
        // second rule, since a range error would use the plain box.
        EXPECT_TRUE(rig.plainMessages.isEmpty()) << c.refresh;
    }
}

// Both runs save the same way and close with IDOK. They differ in the notice alone: on the first
// run the dialog closes without a message.
TEST(SetSystemDlg, RestartNoticeOnlyOutsideTheFirstRun)
{
    for (const bool firstRun : {false, true}) {
        SetSystemDlgRig rig;
        CSetSystemDlg& dlg = rig.open(firstRun);
        EXPECT_EQ(dlg.isFirstRun(), firstRun);
        // Index 1 is the 1920 * 1080 entry, the counterpart of the numbers checked below.
        rig.control<QComboBox>(D::IDC_COMBO_RESOLUTION)->setCurrentIndex(1);
        rig.clickOk();
        EXPECT_EQ(dlg.result(), D::IDOK);
        EXPECT_EQ(rig.messages, firstRun ? QStringList() : QStringList{GetText(167)});
        EXPECT_EQ(rig.saved().CXSCREEN, 1920);
        EXPECT_EQ(rig.saved().CYSCREEN, 1080);
    }
}

// A failed write must not look like success, on the first run either, where a good save would be
// silent. The dialog stays open, its result is not IDOK and one message names the folder.
TEST(SetSystemDlg, ASaveThatCannotBeWrittenSaysWhichFolderAndStaysOpen)
{
    for (const bool firstRun : {true, false}) {
        SetSystemDlgRig rig;
        // Something that is not a file where SetSystem.ini belongs: no user can write it.
        ASSERT_TRUE(QDir(rig.folder.path()).mkpath(QStringLiteral("SetSystem.ini/x")));
        CSetSystemDlg& dlg = rig.open(firstRun);
        rig.control<QComboBox>(D::IDC_COMBO_RESOLUTION)->setCurrentIndex(1);
        rig.clickOk();
        EXPECT_TRUE(dlg.isVisible()) << firstRun;
        EXPECT_NE(dlg.result(), D::IDOK) << firstRun;
        ASSERT_EQ(rig.messages.size(), 1) << firstRun;
        EXPECT_EQ(rig.messages.first(), GetText(302).replace(QStringLiteral("%1"), QDir::currentPath())) << firstRun;
        // The comparison above would also pass if text 302 had no %1 in it, so the path is looked
        // for separately.
        EXPECT_TRUE(rig.messages.first().contains(QDir::currentPath()));
    }
}

// Both ways out must end alike: hidden, with result IDCANCEL, no message, and the typed 77
// dropped.
TEST(SetSystemDlg, CancelAndEscWriteNothing)
{
    for (const bool esc : {false, true}) {
        SetSystemDlgRig rig;
        rig.writeSettings(kStored);
        const QByteArray before = rig.settingsFile();
        CSetSystemDlg& dlg = rig.open();
        rig.setEdit(D::IDC_EDIT_TIMEOUT, QStringLiteral("77"));
        // The key goes to the edit field, where the focus would be while typing, so this also
        // shows that the field lets Esc through to the dialog.
        if (esc)
            QTest::keyClick(rig.edit(D::IDC_EDIT_TIMEOUT), Qt::Key_Escape);
        else
            QTest::mouseClick(rig.control<QPushButton>(D::IDCANCEL), Qt::LeftButton);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), D::IDCANCEL);
        EXPECT_EQ(rig.settingsFile(), before);
        EXPECT_TRUE(rig.messages.isEmpty());
    }
}

// A size the combo box does not offer is not replaced by a default. With index -1 there is nothing
// to take a size from, so OK goes through and 1600 by 900 becomes 0 by 0 in the file.
TEST(SetSystemDlg, UnknownResolutionSelectsNothingAndSavesNoScreenSize)
{
    SetSystemDlgRig rig;
    rig.writeSettings("CXSCREEN=1600\nCYSCREEN=900\n");
    rig.open();
    EXPECT_EQ(rig.control<QComboBox>(D::IDC_COMBO_RESOLUTION)->currentIndex(), -1);
    rig.clickOk();
    EXPECT_EQ(rig.saved().CXSCREEN, 0);
    EXPECT_EQ(rig.saved().CYSCREEN, 0);
}

// Without the database the lists stay empty, and saving keeps the station's choices.
TEST(SetSystemDlg, WithoutTheDatabaseTheStoredChoicesStay)
{
    SetSystemDlgRig rig;
    rig.databaseAvailable = false;
    rig.writeSettings(kStored);
    CSetSystemDlg& dlg = rig.open();
    EXPECT_EQ(dlg.printerList()->GetItemCount(), 0);
    EXPECT_EQ(dlg.classList()->GetItemCount(), 0);
    EXPECT_EQ(dlg.dishList()->GetItemCount(), 3);  // from the file, not the database
    // The changed timeout proves that the file was really written. Otherwise the ids checked below
    // could survive simply because nothing was saved.
    rig.setEdit(D::IDC_EDIT_TIMEOUT, QStringLiteral("31"));
    rig.clickOk();
    const SetingIniInfo r = rig.saved();
    EXPECT_EQ(r.TimeOut, QStringLiteral("31"));
    // An empty list is not taken as "nothing chosen": printer 4 and station 5 come from the loaded
    // settings, since there are no rows to read them from.
    EXPECT_EQ(r.PrinterListChecked, std::deque<int>{4});
    EXPECT_EQ(r.ClassListChecked, std::deque<int>{5});
}

// If the tool runs already, the dialog shows text 203, starts no second one and does not wait for
// it. The lists are emptied all the same.
TEST(SetSystemDlg, ToolAlreadyRunningShows203AndLeavesTheListsEmpty)
{
    SetSystemDlgRig rig;
    rig.writeSettings(kStored);
    CSetSystemDlg& dlg = rig.open();
    // The lists must be filled first, or finding them empty later would prove nothing.
    ASSERT_EQ(dlg.printerList()->GetItemCount(), 2);
    rig.toolRunning = true;
    rig.clickDatabaseSettings();
    EXPECT_EQ(rig.messages, QStringList{GetText(203)});
    EXPECT_EQ(rig.toolStarts.load(), 0);
    EXPECT_FALSE(dlg.isWaitingForHostwick());
    EXPECT_EQ(dlg.printerList()->GetItemCount(), 0);
    EXPECT_EQ(dlg.classList()->GetItemCount(), 0);
    // Nobody waits for this tool, so its end must not fill the lists, even after pending events
    // have run.
    rig.toolRunning = false;
    QApplication::processEvents();
    EXPECT_EQ(dlg.printerList()->GetItemCount(), 0);
    // A save now keeps the stored choices; the next opening fills the lists again.
    rig.clickOk();
    EXPECT_EQ(rig.saved().PrinterListChecked, std::deque<int>{4});
    EXPECT_EQ(rig.saved().ClassListChecked, std::deque<int>{5});
    rig.open();
    EXPECT_EQ(rig.dialog().printerList()->GetItemCount(), 2);
}

// Once the tool ends, the lists are filled afresh with every row checked, and the stored choice of
// printer 4 and station 5 no longer counts. That is a proposal on the screen until OK writes it.
TEST(SetSystemDlg, AfterTheToolEveryRowIsCheckedAndNothingWrittenUntilOk)
{
    SetSystemDlgRig rig;
    rig.databaseAvailable = false;  // the start-up did not find the database
    rig.writeSettings(kStored);
    const QByteArray before = rig.settingsFile();
    CSetSystemDlg& dlg = rig.open();
    rig.clickDatabaseSettings();
    EXPECT_EQ(rig.toolStarts.load(), 1);
    EXPECT_TRUE(dlg.isWaitingForHostwick());
    // The station's database changed meanwhile; the tool then ends.
    TestPosDb::instance().exec(
        QStringLiteral("INSERT INTO print_devices (print_device_id, print_device_name) VALUES (20, 'New printer')"));
    rig.toolRunning = false;
    // The wait runs the event loop, which the dialog needs to receive the end of the tool. Three
    // rows are the two printers of the rig plus the new one, so the list was read after the tool
    // ended. The 30 seconds are a ceiling, not a delay.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.printerList()->GetItemCount() == 3; }, 30000));
    EXPECT_EQ(rig.checks(dlg.printerList()), (Checks{true, true, true}));
    EXPECT_EQ(rig.checks(dlg.classList()), (Checks{true, true, true, true}));
    // Filling the lists must not save anything by itself.
    EXPECT_EQ(rig.settingsFile(), before);
    EXPECT_TRUE(rig.messages.isEmpty());
    rig.clickOk();
    EXPECT_EQ(rig.saved().PrinterListChecked, (std::deque<int>{4, 12, 20}));
    // The first row is checked too, so 0 is saved in front of the three station ids.
    EXPECT_EQ(rig.saved().ClassListChecked, (std::deque<int>{0, 3, 5, 7}));
}

// The tool ends but the connection attempt fails. The dialog stops waiting and leaves both
// database lists empty.
TEST(SetSystemDlg, ToolThatLeavesNoDatabaseLeavesTheListsEmpty)
{
    SetSystemDlgRig rig;
    std::atomic<int> attempts{0};
    // Set before open(), since the dialog receives the environment when it is built.
    rig.env.connectDatabase = [&] {
        ++attempts;
        return false;
    };
    CSetSystemDlg& dlg = rig.open();
    rig.clickDatabaseSettings();
    rig.toolRunning = false;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.isWaitingForHostwick(); }, 30000));
    QApplication::processEvents();
    // Exactly one attempt is made after the tool ends, and a failure is not repeated.
    EXPECT_EQ(attempts.load(), 1);
    EXPECT_EQ(dlg.printerList()->GetItemCount(), 0);
    EXPECT_EQ(dlg.classList()->GetItemCount(), 0);
}

// Closing the dialog does not end the wait for the tool, so its result can arrive when nobody
// wants it any more. It must be dropped both when the dialog is closed and when the same object
// has been opened again.
TEST(SetSystemDlg, LateToolResultIsDroppedOnceTheDialogClosed)
{
    SetSystemDlgRig rig;
    rig.writeSettings(kStored);
    const QByteArray before = rig.settingsFile();
    CSetSystemDlg& dlg = rig.open();
    rig.clickDatabaseSettings();
    QTest::mouseClick(rig.control<QPushButton>(D::IDCANCEL), Qt::LeftButton);
    ASSERT_FALSE(dlg.isOpen());
    rig.toolRunning = false;
    // The wait has to finish and its pending events have to run before the lists are checked, or
    // the test would pass simply by looking too early.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.isWaitingForHostwick(); }, 30000));
    QApplication::processEvents();
    // A result that was not dropped would have put the two printers into the list.
    EXPECT_EQ(dlg.printerList()->GetItemCount(), 0);
    EXPECT_EQ(rig.settingsFile(), before);

    // Also a wait from an earlier opening finds the next opening as it opened.
    rig.open();
    // Written again so that the reopening below loads a known choice, with printer 4 checked and
    // printer 12 not.
    rig.writeSettings(kStored);
    CSetSystemDlg& again = rig.dialog();
    rig.clickDatabaseSettings();
    again.reject();
    // Being open again is not enough for the old result to count, because it belongs to the
    // opening before. Calling OnInitDialog directly keeps the object, whereas rig.open() would
    // build another one.
    again.OnInitDialog();  // the same object opened again
    rig.toolRunning = false;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !again.isWaitingForHostwick(); }, 30000));
    QApplication::processEvents();
    // Applying the late result would check both rows, so the unchecked second row is the proof
    // that it was dropped.
    EXPECT_EQ(rig.checks(again.printerList()), (Checks{true, false}));  // as stored, not all
}

// Every text fits its control at both layouts, in the three languages, and the dialog fits
// the screen.
TEST(SetSystemDlg, ReadableAtBothLayoutsInEveryLanguage)
{
    // The delivered language files, as they go into the station folder.
    const QString station = sourceDir() + QStringLiteral("/res/station");
    // The empty name stands for the built-in texts and needs no file. The others are copied into
    // the rig's folder and loaded from there.
    for (const char* language : {"", "English", "简体中文", "繁體中文"}) {
        SetSystemDlgRig rig;
        if (*language) {
            ASSERT_TRUE(QDir(rig.folder.path()).mkpath(QStringLiteral("Languages")));
            ASSERT_TRUE(QFile::copy(
                station + QStringLiteral("/Languages/") + QString::fromUtf8(language) + QStringLiteral(".lng"),
                rig.folder.file(QStringLiteral("Languages/") + QString::fromUtf8(language) + QStringLiteral(".lng"))));
            // The table is shared by the whole program, so it starts from a fresh one and no text
            // of the previous language can remain.
            LanguageTable() = CLanguageTable();
            LanguageTable().LoadLanguage(QString::fromUtf8(language));
            // Without this check a file that failed to load would go unnoticed, and the built-in
            // texts would be measured again under another name.
            ASSERT_FALSE(LanguageTable().IsBuiltIn()) << language;
        }
        for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080)}) {
            // The layout follows the screen size in the environment, so it is set before the
            // dialog is built. The real size of the offscreen display does not matter.
            rig.env.screen = screen;
            CSetSystemDlg& dlg = rig.open();
            QApplication::processEvents();
            const QString where = QStringLiteral("%1 at %2").arg(QString::fromUtf8(language)).arg(screen.width());
            EXPECT_LE(dlg.frameGeometry().width(), screen.width()) << where.toStdString();
            EXPECT_LE(dlg.frameGeometry().height(), screen.height()) << where.toStdString();
            EXPECT_GE(dlg.x(), 0);
            EXPECT_GE(dlg.y(), 0);
            // The search goes through all levels, so controls inside group boxes are measured too.
            // Hidden ones, such as the print count, are passed over because nobody has to read
            // them.
            for (QWidget* w : dlg.findChildren<QWidget*>()) {
                if (!w->isVisible())
                    continue;
                QString text;
                if (auto* label = qobject_cast<QLabel*>(w))
                    text = label->text();
                else if (auto* button = qobject_cast<QAbstractButton*>(w))
                    text = button->text();
                if (text.isEmpty())
                    continue;
                // The size hint is the width the control itself asks for with its present text and
                // font, so a narrower control would cut the text off.
                EXPECT_GE(w->width(), w->sizeHint().width()) << where.toStdString() << " " << text.toStdString();
                // The height is held against one line of text rather than the size hint, so a
                // control may be lower than the style prefers.
                EXPECT_GE(w->height(), w->fontMetrics().height()) << where.toStdString() << " " << text.toStdString();
            }
            for (CListCtrlApplication* list : {dlg.printerList(), dlg.classList(), dlg.dishList()}) {
                // Column titles are not child widgets with a text of their own, so the loop above
                // misses them and their width is measured here.
                const int wanted = list->fontMetrics().horizontalAdvance(list->GetColumnTitle(0));
                EXPECT_GE(list->columnWidth(0), wanted) << where.toStdString();
            }
        }
        // Back to the built-in texts, so that the next language and the tests after this one do
        // not inherit these.
        LanguageTable() = CLanguageTable();
    }
}
// With more printers than fit, the list must offer a scroll bar that can be seen and dragged at
// both screen sizes. The geometry is asked from the style, because a bar can count as visible
// while its handle has no height.
TEST(SetSystemDlg, LongListsScrollWithAHandleAtBothLayouts)
{
    SetSystemDlgRig rig;
    QString printers;
    // Builds one statement with twenty rows: "(100, 'Printer 100'), (101, 'Printer 101')" and so
    // on up to 119. The separator is left out before the first row, and %2 is filled in at both of
    // its places.
    for (int id = 100; id < 120; ++id)
        printers += QStringLiteral("%1(%2, 'Printer %2')").arg(printers.isEmpty() ? "" : ", ").arg(id);
    ASSERT_TRUE(TestPosDb::instance().exec(
        QStringLiteral("INSERT INTO print_devices (print_device_id, print_device_name) VALUES ") + printers));
    for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080)}) {
        rig.env.screen = screen;
        CSetSystemDlg& dlg = rig.open();
        dlg.show();
        QApplication::processEvents();
        CListCtrlApplication* list = dlg.printerList();
        // Twenty new printers and the two of the rig.
        ASSERT_EQ(list->GetItemCount(), 22);
        QScrollBar* bar = list->verticalScrollBar();
        ASSERT_TRUE(bar->isVisible()) << screen.width();
        ASSERT_GT(bar->maximum(), bar->minimum());
        // The handle is there and can be dragged: it is shorter than the groove it runs in.
        QStyleOptionSlider option;
        // The option is filled by hand, because the scroll bar's own function for it is protected.
        // The range, page step and position decide how long the handle is and where it lies, so
        // leaving one out would measure a different bar.
        option.initFrom(bar);
        option.orientation = Qt::Vertical;
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.pageStep = bar->pageStep();
        option.singleStep = bar->singleStep();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        const QRect handle =
            bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
        const QRect groove =
            bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar);
        EXPECT_GT(handle.height(), 0) << screen.width();
        // A handle as long as its groove would have no room to move.
        EXPECT_LT(handle.height(), groove.height()) << screen.width();
        // Several rows show at once.
        EXPECT_GE(list->viewport()->height(), 4 * list->rowHeight(0)) << screen.width();
        EXPECT_GE(bar->width(), 8) << screen.width();  // wide enough to be seen and dragged
        // Closes this opening before the next screen size is set and another dialog is built.
        dlg.reject();
    }
}
}  // namespace
