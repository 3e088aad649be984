// The report lists: the painted header band, the selected-row colour, cell colours and
// their reset, column titles and formats, row height, and the check-box list.
#include "controls/ListCtrlCl.h"

#include "PixelHelpers.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives the report list and its header through their public calls, then checks both the stored
// state and the pixels they paint. The fixture gives each test a new list with three columns of
// 120 pixels; tests add rows and colours, show the list and grab its viewport as an image. Looks
// and colours are set before the grab, since the image does not follow later changes. The
// check-box list is tested at the end without the fixture.
class ListFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        list = std::make_unique<CListCtrlCl>();
        list->resize(600, 300);
        for (int c = 0; c < 3; ++c) list->InsertColumn(c, QStringLiteral("Col%1").arg(c), 120);
    }

    void addRows(int n)
    {
        for (int r = 0; r < n; ++r) {
            const int row = list->InsertItem(list->GetItemCount(), QStringLiteral("Dish %1").arg(r));
            list->SetItemText(row, 1, QStringLiteral("%1").arg(100 + r));
            list->SetItemText(row, 2, QStringLiteral("2.00"));
        }
    }

    // The window must be exposed before the grab, so that layout and sizes are final. Converting
    // to RGB32 makes each pixel opaque and directly comparable with qRgb values.
    QImage shownList()
    {
        list->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(list.get()));
        return list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // A pixel of a cell away from its text (the cell's right end) and off the grid lines.
    QRgb cellPixel(const QImage& viewport, int row, int column)
    {
        const QRect r = list->visualRect(list->model()->index(row, column));
        return viewport.pixel(r.right() - 3, r.top() + 2);
    }

    std::unique_ptr<CListCtrlCl> list;
};

TEST_F(ListFixture, InitListLookGivesAFlatHeaderBandWithEdgeLinesAndTwiceTheHeight)
{
    // The height a plain header of the same columns and font takes.
    QTableWidget plain;
    // The expected height is measured, not fixed, because it depends on the font and style in use;
    // the plain table therefore gets the same titles and font as the list.
    plain.setColumnCount(3);
    plain.setHorizontalHeaderLabels({QStringLiteral("Col0"), QStringLiteral("Col1"), QStringLiteral("Col2")});
    plain.setFont(list->font());
    const int defaultHeight = plain.horizontalHeader()->sizeHint().height();

    list->InitListLook(46);
    list->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    CHeaderCtrlCl* header = list->header();
    EXPECT_EQ(header->height(), static_cast<int>(defaultHeight * 2.0f));

    const QImage band = header->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int column = 0; column < 3; ++column) {
        const int left = header->sectionViewportPosition(column);
        const int right = left + header->sectionSize(column) - 1;
        for (int y = 0; y < band.height(); ++y) {
            // Only the first pixel of a column carries the edge colour, 15 below the band's 232 in
            // each channel; the next pixel and the column's last one already have the band colour.
            ASSERT_EQ(band.pixel(left, y), qRgb(217, 217, 217)) << "edge of column " << column << " row " << y;
            ASSERT_EQ(band.pixel(left + 1, y), qRgb(232, 232, 232)) << "column " << column << " row " << y;
            ASSERT_EQ(band.pixel(right, y), qRgb(232, 232, 232)) << "column " << column << " row " << y;
        }
    }
    // Past the last column the band goes on, flat too.
    const int pastLast = header->sectionViewportPosition(2) + header->sectionSize(2) + 5;
    // Three columns of 120 pixels fill 360 of the list's 600, so there is a stretch without
    // columns to sample.
    ASSERT_LT(pastLast, band.width());
    for (int y = 0; y < band.height(); ++y) ASSERT_EQ(band.pixel(pastLast, y), qRgb(232, 232, 232)) << y;
    // The titles are there, in black.
    EXPECT_GT(pixels::InkCount(band, band.rect(), pixels::Dark), 10);
}

TEST_F(ListFixture, DefaultHeaderIsGradedRowByRowAndFlooredAtZero)
{
    list->header()->SetHeight(3.0f);
    list->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    CHeaderCtrlCl* header = list->header();
    const QImage band = header->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Blue, the brightest channel, is the last to reach zero, at row 30 (235 - 240), while red
    // gets there at row 22. More than 30 rows therefore show the floor in all three channels.
    ASSERT_GT(band.height(), 30) << "tall enough to reach the floor of red";
    const int x = header->sectionViewportPosition(1) + header->sectionSize(1) - 2;
    for (int y = 0; y < band.height(); ++y) {
        // Each row is 8 darker than the one above. The floor matters because qRgb keeps only the
        // low eight bits, so a negative value would wrap round to a bright one.
        const QRgb expected = qRgb(std::max(0, 171 - 8 * y), std::max(0, 199 - 8 * y), std::max(0, 235 - 8 * y));
        ASSERT_EQ(band.pixel(x, y), expected) << "row " << y;
    }
    EXPECT_EQ(band.pixel(header->sectionViewportPosition(1), 0), qRgb(156, 184, 220)) << "edge: base less 15";
}

TEST_F(ListFixture, SelectedRowIsPaintedTheSelectionColourBehindEveryCell)
{
    list->InitListLook(40);
    addRows(3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            list->SetItemColor(r, c, 0x20A020);
            list->SetItemTextColor(r, c, 0x343434);
        }
    // Row 1 has its own cell colours as well, so this shows that the selection overrides them
    // while rows 0 and 2 keep theirs.
    list->selectRow(1);
    const QImage img = shownList();
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(cellPixel(img, 1, c), pixels::Opaque(CListCtrlCl::kSelectedRowColour)) << "column " << c;
        EXPECT_EQ(cellPixel(img, 0, c), qRgb(0x20, 0xA0, 0x20)) << "column " << c;
        EXPECT_EQ(cellPixel(img, 2, c), qRgb(0x20, 0xA0, 0x20)) << "column " << c;
    }
    EXPECT_EQ(list->GetSelectedRows(), std::vector<int>{1});
}

TEST_F(ListFixture, FirstColourEntryForACellWins)
{
    list->InitListLook(40);
    addRows(1);
    // Colours are written as 0xRRGGBB, so this is red. The second call for the same cell does not
    // replace it: to change a colour, the earlier entry has to go first.
    list->SetItemColor(0, 1, 0xFF0000);
    list->SetItemColor(0, 1, 0x0000FF);
    list->SetItemTextColor(0, 2, 0x00FF00);
    list->SetItemTextColor(0, 2, 0xFF00FF);
    EXPECT_EQ(list->cellTextColour(0, 2), 0x00FF00u);
    EXPECT_EQ(list->cellTextColour(0, 0), 0x000000u) << "the list's text colour";
    const QImage img = shownList();
    EXPECT_EQ(cellPixel(img, 0, 1), qRgb(255, 0, 0));
    EXPECT_EQ(cellPixel(img, 0, 0), qRgb(0xE9, 0xE9, 0xE9)) << "no entry: the list background";
    const QRect textCell = list->visualRect(list->model()->index(0, 2));
    // The limits are loose because antialiasing blends the text colour with the background at the
    // glyph edges.
    EXPECT_GT(pixels::InkCount(img, textCell, [](QRgb p) { return qGreen(p) > 180 && qRed(p) < 120; }), 3)
        << "green text from the first entry";
    // The rejected second colour, magenta, is the one that would match here, so not a single pixel
    // may.
    EXPECT_EQ(pixels::InkCount(img, textCell, [](QRgb p) { return qRed(p) > 180 && qGreen(p) < 120; }), 0);
}

TEST_F(ListFixture, RowsAddedAfterDeleteAllRowsShowTheDefaults)
{
    list->InitListLook(40);
    addRows(2);
    list->SetItemColor(0, 0, 0xFF0000);
    list->SetItemColor(1, 2, 0xFF0000);
    list->SetItemTextColor(0, 1, 0xFF0000);
    // Deleting the rows must drop their colour entries too. Since the first entry for a cell wins,
    // a leftover red would come back on the new row at that position and could not be overridden.
    list->DeleteAllRows();
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(list->colourEntryCount(), 0u);
    addRows(2);
    const QImage img = shownList();
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(cellPixel(img, r, c), qRgb(0xE9, 0xE9, 0xE9)) << r << "," << c;
    EXPECT_EQ(list->cellTextColour(0, 1), 0x000000u);
}

// The height is remembered by the list: it changes the rows already there and is given to rows
// inserted later, as the third row shows.
TEST_F(ListFixture, RowHeightAppliesToExistingAndNewRows)
{
    addRows(2);
    list->SetRowHeight(46);
    addRows(1);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(list->rowHeight(r), 46) << r;
    list->SetRowHeight(60);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(list->rowHeight(r), 60) << r;
}

TEST_F(ListFixture, ColumnsCarryTitlesFormatsAndItemData)
{
    CHeaderCtrlCl* header = list->header();
    EXPECT_EQ(header->m_HChar, (QStringList{QStringLiteral("Col0"), QStringLiteral("Col1"), QStringLiteral("Col2")}));
    // One format character per column, added as the columns are inserted; '0' means left aligned.
    EXPECT_EQ(header->m_Format, QStringLiteral("000"));
    EXPECT_EQ(list->GetColumnTitle(1), QStringLiteral("Col1"));
    list->InsertColumn(3, QStringLiteral("描述"), 0);
    // A width of 0 must stay 0, so a column can hold data without being seen.
    EXPECT_EQ(list->columnWidth(3), 0);
    addRows(2);
    list->SetItemData(1, 58);
    EXPECT_EQ(list->GetItemData(1), 58);
    EXPECT_EQ(list->GetItemText(1, 1), QStringLiteral("101"));
    list->DeleteAllRowsAndColumns();
    EXPECT_EQ(list->GetColumnCount(), 0);
    EXPECT_EQ(list->GetItemCount(), 0);
}

// '0' aligns left, '1' centres and '2' aligns right. Any other character centres, and so does a
// column beyond the end of the format, such as column 3 of "0".
struct FormatCase {
    const char* format;
    int column;
    Qt::Alignment align;
};

class HeaderFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(HeaderFormat, CharacterGivesTheAlignment)
{
    EXPECT_EQ(CHeaderCtrlCl::FormatAlignment(QString::fromLatin1(GetParam().format), GetParam().column),
              GetParam().align);
}

INSTANTIATE_TEST_SUITE_P(Formats, HeaderFormat,
                         ::testing::Values(FormatCase{"012", 0, Qt::AlignLeft}, FormatCase{"012", 1, Qt::AlignHCenter},
                                           FormatCase{"012", 2, Qt::AlignRight}, FormatCase{"01x", 2, Qt::AlignHCenter},
                                           FormatCase{"0", 3, Qt::AlignHCenter}, FormatCase{"", 0, Qt::AlignHCenter}));

TEST_F(ListFixture, TextIsAlignedByTheFormatAndCentredVertically)
{
    list->InitListLook(60);
    list->SetFontWidth(0);
    list->SetFontHeight(20);
    // Replaces the format made by InsertColumn: column 0 is left aligned, column 1 right aligned,
    // and column 2 has no character and falls back to centred.
    list->header()->m_Format = QStringLiteral("02");
    addRows(1);
    const QImage img = shownList();
    const QRect left = list->visualRect(list->model()->index(0, 0));
    const QRect right = list->visualRect(list->model()->index(0, 1));
    // The cell is shrunk by one pixel on each side to keep grid lines out of the measured ink.
    const QRect leftInk = pixels::InkBox(img, left.adjusted(1, 1, -1, -1), pixels::Dark);
    const QRect rightInk = pixels::InkBox(img, right.adjusted(1, 1, -1, -1), pixels::Dark);
    ASSERT_FALSE(leftInk.isEmpty());
    ASSERT_FALSE(rightInk.isEmpty());
    EXPECT_LT(leftInk.left() - left.left(), 8);
    EXPECT_LT(right.right() - rightInk.right(), 8);
    // The tolerance is needed because the middle of the ink depends on the shapes of the letters,
    // not just on where the text line is placed.
    EXPECT_NEAR((leftInk.top() + leftInk.bottom()) / 2.0, left.center().y(), 8);
}

TEST(CheckList, InitCheckListGivesCheckBoxesAndClearListEmptiesIt)
{
    CListCtrlApplication list;
    list.InitCheckList(1);
    list.InsertColumn(0, QStringLiteral("Printer"), 200);
    list.InsertColumn(1, QStringLiteral("Id"), 50);
    for (int r = 0; r < 3; ++r) list.InsertItem(r, QStringLiteral("P%1").arg(r));
    EXPECT_TRUE(list.hasCheckBoxes());
    EXPECT_TRUE(list.showGrid());
    EXPECT_EQ(list.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(list.GetTextColor(), 0x000000u);
    // Boxes start unchecked, and checking row 1 must leave row 0 alone.
    EXPECT_FALSE(list.GetCheck(1));
    list.SetCheck(1, true);
    EXPECT_TRUE(list.GetCheck(1));
    EXPECT_FALSE(list.GetCheck(0));
    EXPECT_TRUE(list.item(2, 0)->flags() & Qt::ItemIsUserCheckable);
    list.ClearList();
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.GetColumnCount(), 0);
}

// Sends a real mouse click to the viewport instead of calling SetCheck, so the list has to be
// shown first for the cell to have its final position.
TEST(CheckList, ClickOnTheCheckBoxTogglesIt)
{
    CListCtrlApplication list;
    list.InitCheckList(1);
    list.InsertColumn(0, QStringLiteral("Class"), 200);
    list.InsertItem(0, QStringLiteral("Hot kitchen"));
    list.resize(300, 200);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    const QRect cell = list.visualRect(list.model()->index(0, 0));
    // The indicator sits at the left of the cell, vertically centred.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 10, cell.center().y()));
    EXPECT_TRUE(list.GetCheck(0));
}

}  // namespace
