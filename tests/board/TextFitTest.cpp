// Every text fits the box it is shown in, measured with the font the widget really has: the
// message box and the batch serving dialog with each delivered language file, and the page
// numbers of the board in both skins.
#include "app/BuiltinStrings.h"
#include "app/LanguageTable.h"
#include "board/BatchServingDlg.h"
#include "board/ControlIds.h"
#include "controls/MessageBox.h"
#include "controls/RoundButton2.h"
#include "controls/ScreenDpi.h"
#include "controls/TextFit.h"
#include "controls/ControlFonts.h"
#include "controls/HeaderCtrlCl.h"
#include "controls/ListCtrlCl.h"
#include "tables/StaticTable.h"
#include "tables/TableDlg.h"
#include "tests/board/BoardRig.h"
#include "tests/support/TestPosDb.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QHeaderView>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Gives a rectangle as "(x,y widthxheight)" for the failure messages: left 3, top 3, width 94,
// height 40 reads "(3,3 94x40)". It returns a std::string because the gtest messages are standard
// streams, which cannot take a QString.
std::string show(const QRect& r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// Wrapped text of a label or caption inside `area`.
void expectWrappedFits(const QFont& font, const QString& text, int alignment, const QRect& area, const QString& what)
{
    // The width of `area` decides where lines break, but the result is not clipped to it. Too many
    // lines, or one word wider than the area, therefore give a rectangle that sticks out, and
    // contains() then fails. Touching the edges still counts as inside.
    const QRect need = QFontMetrics(font).boundingRect(area, alignment | Qt::TextWordWrap, text);
    EXPECT_TRUE(area.contains(need)) << what.toStdString() << ": needs " << show(need) << " in " << show(area);
}

// One line of a push button: its width within the style's contents rectangle, its glyphs
// within the button's height.
void expectButtonFits(const QPushButton* button, const QString& what)
{
    // initFrom() copies the widget's general state, such as its rectangle and font metrics, but
    // knows nothing of a caption, so the text is set by hand before the style is asked for the
    // contents rectangle.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    const QFontMetrics metrics(button->font());
    // The ink is the box around the drawn glyphs, while metrics.height() is the font's full ascent
    // and descent. The ink has to fit the smaller contents rectangle, the full cell just the whole
    // button.
    const QRect ink = metrics.tightBoundingRect(button->text());
    EXPECT_LE(metrics.horizontalAdvance(button->text()), contents.width()) << what.toStdString();
    EXPECT_LE(ink.height(), contents.height()) << what.toStdString();
    EXPECT_LE(metrics.height(), button->height()) << what.toStdString() << ": the character cell";
}

// Runs each test with one language file loaded; the parameter is the language's name in UTF-8. The
// language table and the DPI override outlive a single test, so SetUp changes both and TearDown
// puts both back. TearDown also runs when an assertion in SetUp has failed.
class LanguageFiles : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        // Fixes the DPI so that sizes derived from it do not depend on the screen of the machine
        // running the tests.
        controls::SetDpiOverride(96);
        const QString previous = QDir::currentPath();
        // The file is loaded with the station folder as the working directory. The old directory
        // is put back before the check on the table, so a language that failed to load does not
        // leave later tests in the wrong folder.
        ASSERT_TRUE(QDir::setCurrent(QStringLiteral(QV_STATION_DIR_DEFAULT)));
        LanguageTable().LoadLanguage(QString::fromUtf8(GetParam()));
        QDir::setCurrent(previous);
        // Without this check a file that could not be read would go unnoticed, and the tests would
        // measure the built-in texts instead of the delivered ones.
        ASSERT_FALSE(LanguageTable().IsBuiltIn()) << GetParam();
    }
    void TearDown() override
    {
        // Assigning a fresh table drops the loaded language, which would otherwise carry over into
        // the next test.
        LanguageTable() = CLanguageTable();
        controls::SetDpiOverride(std::nullopt);
    }
};

TEST_P(LanguageFiles, EveryTextFitsTheMessageBox)
{
    // Counts the texts really measured, so that the test cannot pass on a table whose entries are
    // nearly all empty.
    int texts = 0;
    // Every text of the program, the later ones (up to the settings prompts) included.
    for (int id : qv::lang::builtinIds()) {
        const QString text = LanguageTable().GetText(id);
        if (text.isEmpty()) continue;
        ++texts;
        // Builds the box in both forms. With 1 the Cancel button is measured too; with 0 it is
        // left out, and INT_MAX in the minimum below leaves the OK button's top as the limit for
        // the label.
        for (int buttons : {0, 1}) {
            MSGBoxDlg box(text, buttons);
            // The box is not shown, so the geometry read here is what its constructor laid out for
            // this text.
            const QLabel* label = box.messageLabel();
            // The text may not run under the buttons either.
            const int buttonsTop = std::min(box.okButton()->geometry().top(),
                                            buttons ? box.cancelButton()->geometry().top() : INT_MAX);
            ASSERT_LE(label->geometry().bottom(), buttonsTop);
            expectWrappedFits(label->font(), label->text(), static_cast<int>(label->alignment()), label->contentsRect(),
                              QStringLiteral("text %1").arg(id));
            expectButtonFits(box.okButton(), QStringLiteral("OK of text %1").arg(id));
            if (buttons) expectButtonFits(box.cancelButton(), QStringLiteral("Cancel of text %1").arg(id));
        }
    }
    // Ids with an empty text are skipped above, hence a lower bound instead of the exact number of
    // ids.
    EXPECT_GT(texts, 80);
}

TEST_P(LanguageFiles, TheBatchDialogsTextsFit)
{
    // The dialog's pictures are in the station folder; it dresses its controls when it opens.
    QStringList plain;
    // Collects messages raised while the dialog opens, for instance over a missing picture, so
    // that they can fail the test below. The hook refers to a local list and therefore has to be
    // removed before this function returns.
    setPlainMessageHook([&](const QString& text) { plain << text; });
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QStringLiteral(QV_STATION_DIR_DEFAULT)));
    CBatchServingDlg dialog;
    dialog.show();
    QDir::setCurrent(previous);
    setPlainMessageHook({});
    EXPECT_TRUE(plain.isEmpty()) << plain.join('|').toStdString();
    // The controls are looked up by object name, which here is the control's number written as
    // text.
    const CRoundButton2* caption = dialog.findChild<CRoundButton2*>(QStringLiteral("1039"));
    ASSERT_NE(caption, nullptr);
    // The font is optional and is dereferenced in the checks below, so a caption without one has
    // to end the test here.
    ASSERT_TRUE(caption->buttonFont().has_value());
    EXPECT_EQ(caption->text(), LanguageTable().GetText(205));
    expectWrappedFits(*caption->buttonFont(), caption->text(), Qt::AlignHCenter, caption->rect(),
                      QStringLiteral("caption"));
    // On one line.
    const QFontMetrics captionMetrics(*caption->buttonFont());
    // Wrapped text grows by at least one font height per line, so staying under two heights means
    // a single line. With a height of 30, one line gives about 30 and passes, while two give about
    // 60 and fail.
    EXPECT_LT(captionMetrics.boundingRect(caption->rect(), Qt::AlignHCenter | Qt::TextWordWrap, caption->text()).height(),
              2 * captionMetrics.height());
    for (const char* id : {"1", "2"}) {
        const QPushButton* button = dialog.findChild<QPushButton*>(QString::fromLatin1(id));
        ASSERT_NE(button, nullptr);
        expectButtonFits(button, QStringLiteral("button %1").arg(QString::fromLatin1(id)));
    }
    const QLineEdit* edit = dialog.findChild<QLineEdit*>(QStringLiteral("1026"));
    ASSERT_NE(edit, nullptr);
    // A line edit shows one line, so the font's full height is compared with the height of the
    // control.
    EXPECT_LE(QFontMetrics(edit->font()).height(), edit->height());
    dialog.reject();
}

INSTANTIATE_TEST_SUITE_P(Delivered, LanguageFiles, ::testing::Values("English", "简体中文", "繁體中文"),
                         [](const auto& info) {
                             // gtest accepts just ASCII letters, digits and underscores in these
                             // names, so the Chinese language names cannot be used directly. The
                             // suffix is chosen by position: index 0, 1 and 2 have to stay in step
                             // with the order of the values above.
                             return std::string(info.index == 0 ? "English" : info.index == 1 ? "Simplified"
                                                                                              : "Traditional");
                         });

// The page numbers of the four areas fit their statics, in both skins, up to two digits.
struct SkinCase {
    // Becomes the suffix of the test's name, so it has to be unique and made of ASCII letters and
    // digits.
    const char* name;
    int width, height;
};

class PageNumbers : public ::testing::TestWithParam<SkinCase> {};

TEST_P(PageNumbers, FitTheirStatics)
{
    TestPosDb::instance().reset();
    posdata::printClasses();
    // Enough dishes to overflow the first page; with fewer, the click on the next button below
    // would have no second page to open and the page text would not become "2".
    posdata::dishesWithOneLineEach(31);
    BoardRig rig;
    // The same size goes into the settings and into the screen description, so that the board lays
    // itself out for the skin under test.
    rig.settings[QStringLiteral("CXSCREEN")] = QString::number(GetParam().width);
    rig.settings[QStringLiteral("CYSCREEN")] = QString::number(GetParam().height);
    rig.screen = board::ScreenInfo{GetParam().width, GetParam().height, GetParam().height - 40, 30, 4};
    CQuorvelDlg& dlg = rig.open();
    dlg.show();
    rig.tick();
    // Turning a page makes the dish area show its number, which gives the loop below a real text
    // to measure and not just the sample.
    QTest::mouseClick(rig.button(board::ids::kDishNext), Qt::LeftButton);
    QLabel* dishPage = rig.label(board::ids::kDishPage);
    ASSERT_TRUE(dishPage->isVisible());
    EXPECT_EQ(dishPage->text(), QStringLiteral("2"));
    for (int id : {board::ids::kDishPage, board::ids::kTablePage, board::ids::kOrderHeadPage,
                   board::ids::kTableDishPage}) {
        QLabel* label = rig.label(id);
        // Measures the number now shown and also "88", a wide two-digit sample that is not put
        // into the label. An area without a page number has an empty text, so for it the sample
        // alone is measured.
        for (const QString& number : {label->text(), QStringLiteral("88")}) {
            if (number.isEmpty()) continue;
            const QRect need = QFontMetrics(label->font()).boundingRect(label->contentsRect(),
                                                                         static_cast<int>(label->alignment()), number);
            EXPECT_TRUE(label->contentsRect().contains(need))
                << id << " \"" << number.toStdString() << "\" needs " << show(need) << " in "
                << show(label->contentsRect());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Skins, PageNumbers,
                         ::testing::Values(SkinCase{"Skin1366", 1366, 768}, SkinCase{"Skin1920", 1920, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every board text in each delivered language at both layouts, with the demo restaurant: the
// dish buttons' lines inside their border (cut with "…" where too long), the fixed buttons'
// captions, the search label beside (not under) its edit.
struct LanguageLayout {
    // Used both to load the language and to build the name of its dish attribute file, so it has
    // to match the delivered files' spelling exactly.
    const char* language;
    int width, height;
};

std::string nameOf(const LanguageLayout& c)
{
    // Comparing with a std::string compares the characters and not the pointers. A name that is
    // neither of the first two counts as "Traditional". The Simplified entry with width 1366
    // becomes "Simplified1366", which is valid as a gtest name.
    const std::string language = c.language == std::string("English")    ? "English"
                                 : c.language == std::string("简体中文") ? "Simplified"
                                                                         : "Traditional";
    return language + std::to_string(c.width);
}

// The font sizes a button text may have: at least the readable size, or cut with "…".
void expectReadableOrMarked(const QFont& font, const QString& text, const QString& original, const std::string& what)
{
    // Together the two checks allow two outcomes: the whole text at whatever size, or a text cut
    // with "…" at a readable size or larger. A text that is both cut and too small fails the
    // second check.
    EXPECT_TRUE(text == original || text.contains(QStringLiteral("…"))) << what << ": cut without a mark";
    EXPECT_TRUE(controls::PixelSizeOf(font) >= controls::kMinReadablePixels || text == original) << what;
}

// Loads the demo data and one language for each combination of language and layout. A test then
// calls open() with its own rig, which must outlive the dialog reference it gets back. The table
// dialog's tests build on this fixture for the same set-up but do not use the board.
class BoardTexts : public ::testing::TestWithParam<LanguageLayout> {
protected:
    void SetUp() override
    {
        controls::SetDpiOverride(96);
        ASSERT_TRUE(TestPosDb::instance().loadDemoData());
        const QString previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(QStringLiteral(QV_STATION_DIR_DEFAULT)));
        // Starting from a fresh table makes the IsBuiltIn() check below speak for this load, and
        // not for a language left by an earlier test.
        LanguageTable() = CLanguageTable();
        LanguageTable().LoadLanguage(QString::fromUtf8(GetParam().language));
        QDir::setCurrent(previous);
        ASSERT_FALSE(LanguageTable().IsBuiltIn());
    }
    void TearDown() override
    {
        LanguageTable() = CLanguageTable();
        controls::SetDpiOverride(std::nullopt);
    }
    // Opens the board in stages, because the language's attribute file has to be in the rig's
    // folder before OnInitDialog() runs. The settings and the screen come first, then the dialog,
    // the file, the initialisation, and last the tick that fills the board.
    CQuorvelDlg& open(BoardRig& rig)
    {
        rig.skinSource = QStringLiteral(QV_STATION_DIR_DEFAULT);
        rig.settings[QStringLiteral("CXSCREEN")] = QString::number(GetParam().width);
        rig.settings[QStringLiteral("CYSCREEN")] = QString::number(GetParam().height);
        rig.settings[QStringLiteral("TimeOut")] = QStringLiteral("20");
        // The screen is larger than both layouts, so a client width of 1366 or 1920 has to come
        // from the settings above and not from the screen.
        rig.screen = board::ScreenInfo{2560, 1440, 1400, 30, 4};
        CQuorvelDlg& dlg = rig.open(false);
        // The language's own dish attribute file, as delivered.
        const QString attributes =
            QStringLiteral("DishAttributeEntry%1.ini").arg(QString::fromUtf8(GetParam().language));
        // QFile::copy() does not overwrite: it returns false when the target exists, which fails
        // this check as a missing source does. For English the file is
        // "DishAttributeEntryEnglish.ini".
        EXPECT_TRUE(QFile::copy(QDir(QStringLiteral(QV_STATION_DIR_DEFAULT)).filePath(attributes),
                                QDir(rig.folder()).filePath(attributes)));
        dlg.OnInitDialog();
        dlg.show();
        rig.tick();
        return dlg;
    }
};

TEST_P(BoardTexts, DishButtonsFixedButtonsAndTheSearchLabelFit)
{
    BoardRig rig;
    CQuorvelDlg& dlg = open(rig);
    // Confirms that the layout under test is really in use; otherwise all the measurements below
    // would be taken on the wrong one.
    ASSERT_EQ(dlg.m_nClientWidth, GetParam().width);
    int lines = 0;
    for (int slot = 0; slot < 30; ++slot) {
        CRoundButton2* button = dlg.dishButton(slot);
        // Slots without a button or with a hidden one are passed over, so the number of lines
        // checked depends on what the board shows. The count after the loop guards against
        // measuring next to nothing.
        if (!button || button->isHidden())
            continue;
        // Leaves out a border of 3 pixels on every side: a button of 100 by 60 has a work area of
        // 94 by 54 starting at (3,3).
        const QRect work = button->rect().adjusted(3, 3, -3, -3);
        const auto laid = button->LaidOutTextLines();
        // The laid-out lines are matched with the original ones by index, which needs both lists
        // to be equally long.
        ASSERT_EQ(laid.size(), button->textLines().size());
        for (size_t i = 0; i < laid.size(); ++i) {
            const QFontMetrics metrics(laid[i].font);
            const std::string what =
                "dish " + std::to_string(slot) + " \"" + button->textLines()[i].text.toStdString() + "\"";
            // Inside the border, whole glyph cells (descenders included), never past the box.
            EXPECT_TRUE(
                work.contains(QRect(laid[i].box.left(), laid[i].box.top(), laid[i].box.width(), metrics.height())))
                << what << " at " << show(laid[i].box) << " in " << show(work);
            // Measures the text as laid out, possibly already cut, in the font chosen for it. The
            // original text is used for comparison in the next check.
            EXPECT_LE(metrics.horizontalAdvance(laid[i].text), laid[i].box.width()) << what;
            expectReadableOrMarked(laid[i].font, laid[i].text, button->textLines()[i].text, what);
            ++lines;
        }
    }
    EXPECT_GT(lines, 60);  // the demo's dishes fill the grid

    for (int id : {board::ids::kViewAll, board::ids::kViewTimeout, board::ids::kViewAddDish, board::ids::kViewTakeout,
                   board::ids::kRefresh, board::ids::kSettings, board::ids::kClose, board::ids::kSelectAllTables,
                   board::ids::kBatchServing, board::ids::kCompleteTables, board::ids::kSelectAllTableDishes,
                   board::ids::kCompleteTableDishes}) {
        const CRoundButton2* button = rig.button(id);
        ASSERT_NE(button, nullptr) << id;
        const auto caption = button->LaidOutCaption();
        const std::string what = "button " + std::to_string(id) + " \"" + button->text().toStdString() + "\"";
        EXPECT_TRUE(button->rect().contains(caption.box)) << what;
        // WrappedHeight() breaks the caption at the width of its box, so a caption that needs more
        // lines than the button is high fails even if the box itself lies inside.
        EXPECT_LE(controls::WrappedHeight(caption.font, caption.text, caption.box.width()), button->height()) << what;
        EXPECT_EQ(caption.text, button->text()) << what << ": the fixed buttons show their whole caption";
        EXPECT_GE(controls::PixelSizeOf(caption.font), controls::kMinReadablePixels) << what;
    }

    QLabel* label = rig.label(board::ids::kSearchLabel);
    const QWidget* edit = dlg.findChild<QWidget*>(board::ids::name(board::ids::kSearchEdit));
    ASSERT_NE(edit, nullptr);
    // QRect::right() is the last column inside the rectangle, so a strict "less than" means no
    // shared column: a label at x 10 with width 50 ends at 59, and the edit may begin at 60.
    EXPECT_LT(label->geometry().right(), edit->geometry().left()) << "the label runs under the edit";
    EXPECT_EQ(label->text(), LanguageTable().GetText(136));
    // Measured without wrapping, so the label has to hold its text on one line.
    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->contentsRect().width())
        << label->text().toStdString();
    EXPECT_GE(controls::PixelSizeOf(label->font()), controls::kMinReadablePixels);
}

// Three languages times two layouts give six runs. The language alone would give duplicate names,
// which gtest refuses, so nameOf() adds the width.
INSTANTIATE_TEST_SUITE_P(Delivered, BoardTexts,
                         ::testing::Values(LanguageLayout{"English", 1366, 768}, LanguageLayout{"English", 1920, 1080},
                                           LanguageLayout{"简体中文", 1366, 768},
                                           LanguageLayout{"简体中文", 1920, 1080},
                                           LanguageLayout{"繁體中文", 1366, 768},
                                           LanguageLayout{"繁體中文", 1920, 1080}),
                         [](const auto& info) { return nameOf(info.param); });

// The table dialog in each language at both layouts: every table and floor button's text
// inside its button (a long name and a seven-figure amount included), the condiments'
// column there to see, its title and the others' within their columns.
class TableDialogTexts : public BoardTexts {};

TEST_P(TableDialogTexts, PickerButtonsAndListColumnsFit)
{
    TestPosDb& db = TestPosDb::instance();
    // The order of the statements matters. The amounts of all orders are computed first, and the
    // large amount for table 2 is set afterwards, or the sum would overwrite it. The last
    // statement gives tables 1 and 2 status 3 even if they have no order and the first one passed
    // them by.
    for (const char* statement :
         {"UPDATE `tables` t JOIN order_head h ON h.table_id = t.table_id SET t.table_status = 3",
          "UPDATE order_head h SET should_amount = (SELECT COALESCE(SUM(quantity * product_price), 0) "
          "FROM order_detail d WHERE d.order_head_id = h.order_head_id)",
          "UPDATE `tables` SET table_name = 'A01 Garden Terrace Long Table' WHERE table_id = 1",
          "UPDATE order_head SET should_amount = 1999999.99 WHERE table_id = 2",
          "UPDATE `tables` SET table_status = 3 WHERE table_id IN (1, 2)"})
        ASSERT_TRUE(db.exec(QString::fromUtf8(statement))) << statement;
    const QString previous = QDir::currentPath();
    // The folder stays current through construction, showing and the first round of events, and is
    // put back after that.
    ASSERT_TRUE(QDir::setCurrent(QStringLiteral(QV_STATION_DIR_DEFAULT)));  // the dialog's pictures
    CTableDlg dlg;
    // Puts the start of the window 6 * 3600 = 21600 seconds before now. It is taken from the clock
    // at run time, not fixed, and is set before the dialog is shown.
    dlg.m_strWindowStart =
        QDateTime::currentDateTime().addSecs(-6 * 3600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    dlg.resize(GetParam().width, GetParam().height);
    dlg.show();
    // Delivers the events queued by resizing and showing, so that the sizes read below are the
    // final ones.
    QApplication::processEvents();
    QDir::setCurrent(previous);
    CStaticTable* picker = dlg.picker();
    ASSERT_NE(picker, nullptr);
    // The loops below would pass without checking anything if the picker had no tables or no
    // floors.
    ASSERT_FALSE(picker->tableButtons().empty());
    ASSERT_FALSE(picker->floorButtons().empty());
    for (const CRoundButton2* button : picker->tableButtons()) {
        const QRect work = button->rect().adjusted(3, 3, -3, -3);
        const auto laid = button->LaidOutTextLines();
        for (size_t i = 0; i < laid.size(); ++i) {
            const QFontMetrics metrics(laid[i].font);
            const std::string what = "table line \"" + button->textLines()[i].text.toStdString() + "\"";
            // Unlike on the board, the box is first trimmed to the work area sideways: in a button
            // 100 wide, a box from 0 with width 100 becomes one from 3 with width 94. The vertical
            // position is still checked in full, and the width of the text is checked against the
            // untrimmed box next.
            EXPECT_TRUE(work.contains(QRect(std::max(laid[i].box.left(), work.left()), laid[i].box.top(),
                                            std::min(laid[i].box.width(), work.width()), metrics.height())))
                << what << " at " << show(laid[i].box);
            EXPECT_LE(metrics.horizontalAdvance(laid[i].text), laid[i].box.width()) << what;
            expectReadableOrMarked(laid[i].font, laid[i].text, button->textLines()[i].text, what);
            // Lines are not made smaller than readable to fit: they are cut instead.
            EXPECT_GE(controls::PixelSizeOf(laid[i].font), controls::kMinReadablePixels) << what;
        }
    }
    for (const CRoundButton2* button : picker->floorButtons()) {
        const auto caption = button->LaidOutCaption();
        const std::string what = "floor \"" + button->text().toStdString() + "\"";
        EXPECT_TRUE(button->rect().contains(caption.box)) << what;
        EXPECT_LE(controls::WrappedHeight(caption.font, caption.text, caption.box.width()), button->height()) << what;
        EXPECT_EQ(caption.text, button->text()) << what << ": the whole floor name shows";
        EXPECT_GE(controls::PixelSizeOf(caption.font), controls::kMinReadablePixels) << what;
    }
    for (CListCtrlCl* list : {dlg.servedList(), dlg.unservedList()}) {
        // Column 4 is read directly and the loop below runs over five columns, so another number
        // of columns has to stop the test here.
        ASSERT_EQ(list->columnCount(), 5);
        // The header draws its titles in a font of its own height.
        const QFontMetrics header(
            controls::MakeYaHeiFont(list->header()->fontHeight(), QFont::Normal, list->header()->fontWidth()));
        EXPECT_GE(list->columnWidth(4), header.horizontalAdvance(list->GetColumnTitle(4)))
            << "the condiments' column is there to see";
        int total = 0;
        for (int column = 0; column < 5; ++column) {
            total += list->columnWidth(column);
            // Asks for 4 pixels beyond the title's own width: a title 60 wide needs a column of at
            // least 64.
            EXPECT_LE(header.horizontalAdvance(list->GetColumnTitle(column)) + 4, list->columnWidth(column))
                << list->GetColumnTitle(column).toStdString();
        }
        // The five widths together may exceed the viewport by at most 2 pixels: with a viewport of
        // 800, a total of 802 passes and 803 fails.
        EXPECT_LE(total, list->viewport()->width() + 2) << "no horizontal scrolling";
    }
    dlg.hide();
}

// gtest instantiates parameters per suite, so the values given to BoardTexts do not reach this
// derived one and have to be listed again.
INSTANTIATE_TEST_SUITE_P(Delivered, TableDialogTexts,
                         ::testing::Values(LanguageLayout{"English", 1366, 768}, LanguageLayout{"English", 1920, 1080},
                                           LanguageLayout{"简体中文", 1366, 768},
                                           LanguageLayout{"简体中文", 1920, 1080},
                                           LanguageLayout{"繁體中文", 1366, 768},
                                           LanguageLayout{"繁體中文", 1920, 1080}),
                         [](const auto& info) { return nameOf(info.param); });

// The outage mark over the table strip, the database server really stopped: its text in each
// language at both layouts within its band, smaller first and "…" only below a readable size.
TEST(OutageMarkText, FitsItsBandInEveryLanguageAtBothLayouts)
{
    // This is a plain test without a fixture, so it has to undo its own changes to the DPI, the
    // language table and the server at the end.
    controls::SetDpiOverride(96);
    TestPosDb& db = TestPosDb::instance();
    // The switch to the separate server comes before the reset and the data, because the boards
    // have to read from the server that is stopped later.
    db.useOwnServer();
    db.reset();
    posdata::printClasses();
    posdata::dishesWithOneLineEach(3);
    // All six boards are opened and filled while the server runs and are then kept alive, so a
    // single stop covers every case. Holding them by pointer keeps each rig at its address when
    // the vector grows.
    std::vector<std::unique_ptr<BoardRig>> rigs;
    const LanguageLayout cases[] = {{"English", 1366, 768},   {"English", 1920, 1080}, {"简体中文", 1366, 768},
                                    {"简体中文", 1920, 1080}, {"繁體中文", 1366, 768}, {"繁體中文", 1920, 1080}};
    for (const LanguageLayout& c : cases) {
        auto rig = std::make_unique<BoardRig>();
        rig->settings[QStringLiteral("CXSCREEN")] = QString::number(c.width);
        rig->settings[QStringLiteral("CYSCREEN")] = QString::number(c.height);
        rig->screen = board::ScreenInfo{2560, 1440, 1400, 30, 4};
        rig->open().show();
        rig->tick();
        // Shows that this board has read its data, so that the mark seen later comes from losing
        // the server and not from a board that had not loaded.
        ASSERT_FALSE(rig->board().m_d_DishButton.empty());
        rigs.push_back(std::move(rig));
    }
    db.stopOwnServer();
    // rigs[i] was built from cases[i], so the same index gives the language to load for that
    // board.
    for (size_t i = 0; i < rigs.size(); ++i) {
        const QString previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(QStringLiteral(QV_STATION_DIR_DEFAULT)));
        LanguageTable() = CLanguageTable();
        LanguageTable().LoadLanguage(QString::fromUtf8(cases[i].language));
        QDir::setCurrent(previous);
        // This tick is the board's first after the stop. It has to follow the loading of the
        // language, since the mark's text is expected in that language.
        rigs[i]->tick();
        const QLabel* mark = rigs[i]->board().outageMark();
        ASSERT_NE(mark, nullptr) << nameOf(cases[i]);
        // isVisibleTo() asks whether the mark would be visible whenever the board is, so the
        // answer does not depend on the state of the windows above it.
        ASSERT_TRUE(mark->isVisibleTo(&rigs[i]->board())) << nameOf(cases[i]);
        const std::string what = nameOf(cases[i]) + " \"" + mark->text().toStdString() + "\"";
        // Within the band less its padding and border (8 and 2 pixels a side).
        EXPECT_LE(QFontMetrics(mark->font()).horizontalAdvance(mark->text()), mark->width() - 20) << what;
        EXPECT_LE(QFontMetrics(mark->font()).height(), mark->height()) << what;
        // The tooltip holds the full text, so it serves as the original with which the possibly
        // cut text is compared.
        expectReadableOrMarked(mark->font(), mark->text(), mark->toolTip(), what);
        EXPECT_GE(controls::PixelSizeOf(mark->font()), controls::kMinReadablePixels) << what;
        // At these layouts the whole text shows.
        EXPECT_EQ(mark->text(), mark->toolTip()) << what;
    }
    // The boards are destroyed while the server is still down, so none of them is left to refresh
    // once it is back. After that the state shared with other tests is restored.
    rigs.clear();
    db.restartOwnServerIfStopped();
    LanguageTable() = CLanguageTable();
    controls::SetDpiOverride(std::nullopt);
}

}  // namespace
