/*
 * Puts a small row-and-column interface on QTableWidget and adds a variant that paints its own
 * cells. Writers reach a cell through cell(), which creates a missing item, while readers use
 * item() and fall back to an empty text, 0 or false. Columns have to be inserted before rows,
 * because a row's text, check state and item data all live in its column 0 item. The painted list
 * keeps its cell colours in two vectors beside the table, and its delegate looks them up by row
 * and column at each paint, so changing a colour only needs a viewport update.
 */
#include "controls/ListCtrlCl.h"

#include "controls/ControlFonts.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <set>

// ---- CReportList ---------------------------------------------------------------------------

CReportList::CReportList(QWidget* parent) : QTableWidget(parent)
{
    // Hidden only from view: the vertical header still holds the row heights that
    // CListCtrlCl::SetRowHeight sets.
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setShowGrid(false);
    setWordWrap(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void CReportList::SetExtendedStyle(bool gridLines, bool checkBoxes, bool fullRowSelect)
{
    setShowGrid(gridLines);
    m_bCheckBoxes = checkBoxes;
    setSelectionBehavior(fullRowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    if (checkBoxes) {
        for (int row = 0; row < rowCount(); ++row) {
            QTableWidgetItem* item = cell(row, 0);
            // Only items without the flag are touched, so applying the style again keeps the ticks
            // already set.
            if (item && !(item->flags() & Qt::ItemIsUserCheckable)) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Unchecked);
            }
        }
    }
}

// Returns null outside the table; otherwise the item, created on first use and then owned by the
// table.
QTableWidgetItem* CReportList::cell(int row, int column)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
    QTableWidgetItem* it = item(row, column);
    if (!it) {
        it = new QTableWidgetItem;
        // A default QTableWidgetItem is already user-checkable. With that flag left on,
        // SetExtendedStyle would skip the item and never give it the check state that makes a box
        // appear.
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(row, column, it);
    }
    return it;
}

int CReportList::InsertItem(int row, const QString& text)
{
    // With 5 rows, 99 becomes 5 and -1 becomes 0, so callers should go on with the returned index,
    // not the one they passed.
    row = std::clamp(row, 0, rowCount());
    insertRow(row);
    // Without columns there is no cell to hold the text: the row is added empty and the text is
    // dropped.
    if (columnCount() == 0) return row;
    QTableWidgetItem* first = cell(row, 0);
    first->setText(text);
    if (m_bCheckBoxes) {
        first->setFlags(first->flags() | Qt::ItemIsUserCheckable);
        first->setCheckState(Qt::Unchecked);
    }
    for (int column = 1; column < columnCount(); ++column) cell(row, column);
    return row;
}

void CReportList::SetItemText(int row, int column, const QString& text)
{
    if (QTableWidgetItem* it = cell(row, column)) it->setText(text);
}

QString CReportList::GetItemText(int row, int column) const
{
    const QTableWidgetItem* it = item(row, column);
    return it ? it->text() : QString();
}

// The value sits on the column 0 item, so it moves with its row but is lost when column 0 is
// removed.
void CReportList::SetItemData(int row, qint64 data)
{
    if (QTableWidgetItem* it = cell(row, 0)) it->setData(Qt::UserRole, data);
}

qint64 CReportList::GetItemData(int row) const
{
    const QTableWidgetItem* it = item(row, 0);
    // 0 also stands for a missing item or data never set, so a stored 0 cannot be told apart from
    // none.
    return it ? it->data(Qt::UserRole).toLongLong() : 0;
}

bool CReportList::GetCheck(int row) const
{
    const QTableWidgetItem* it = item(row, 0);
    return it && it->checkState() == Qt::Checked;
}

void CReportList::SetCheck(int row, bool checked)
{
    QTableWidgetItem* it = cell(row, 0);
    if (!it) return;
    // Gives this one row a box even when the list style has none.
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

std::vector<int> CReportList::GetSelectedRows() const
{
    // The set removes repeats and sorts: rows 4 and 1 selected across three columns give six
    // indexes but return {1, 4}.
    std::set<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) rows.insert(index.row());
    return {rows.begin(), rows.end()};
}

void CReportList::DeleteAllItems() { setRowCount(0); }

void CReportList::DeleteColumn(int column)
{
    if (column >= 0 && column < columnCount()) removeColumn(column);
}

int CReportList::InsertColumn(int column, const QString& title, int width)
{
    column = std::clamp(column, 0, columnCount());
    insertColumn(column);
    auto* head = new QTableWidgetItem(title);
    head->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setHorizontalHeaderItem(column, head);
    setColumnWidth(column, std::max(0, width));
    if (width <= 0) horizontalHeader()->resizeSection(column, 0);
    return column;
}

QString CReportList::GetColumnTitle(int column) const
{
    const QTableWidgetItem* head = horizontalHeaderItem(column);
    return head ? head->text() : QString();
}

void CReportList::SetTextColor(QRgb colour)
{
    m_crText = colour;
    QPalette p = palette();
    // QColor built from a QRgb ignores the alpha byte, so values such as 0x000000 come out opaque.
    p.setColor(QPalette::Text, QColor(colour));
    setPalette(p);
}

void CReportList::SetBkColor(QRgb colour)
{
    m_crBack = colour;
    QPalette p = palette();
    p.setColor(QPalette::Base, QColor(colour));
    setPalette(p);
}

// ---- CListCtrlApplication ------------------------------------------------------------------

CListCtrlApplication::CListCtrlApplication(QWidget* parent) : CReportList(parent) {}

void CListCtrlApplication::ClearList()
{
    DeleteAllItems();
    // The remaining columns shift left after each removal, so index 0 stays valid until none is
    // left.
    for (int n = columnCount(); n > 0; --n) DeleteColumn(0);
}

void CListCtrlApplication::InitCheckList(int /*view: report is the only view here*/)
{
    SetExtendedStyle(true, true, true);
    SetTextColor(0x000000);
}

// ---- CListCtrlCl ---------------------------------------------------------------------------

namespace {

// Paints every cell of a CListCtrlCl: the selected colour or the cell's background, then
// the text in the list's font, aligned by the header's format, moved down to the middle.
class ListCellPainter : public QStyledItemDelegate {
public:
    // The list is also the delegate's QObject parent, so m_list outlives every paint.
    explicit ListCellPainter(CListCtrlCl* list) : QStyledItemDelegate(list), m_list(list) {}

    // The base paint is not called, so a cell shows only what is drawn here. Selection hides the
    // cell's own background but keeps its text colour.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int row = index.row();
        const int column = index.column();
        QRect rect = option.rect;
        painter->save();
        // Set before the text rectangle is moved down, so text pushed past the cell's bottom is
        // cut instead of running into the next row.
        painter->setClipRect(option.rect);
        if (option.state & QStyle::State_Selected) {
            painter->fillRect(rect, QColor(CListCtrlCl::kSelectedRowColour));
        } else {
            painter->fillRect(rect, QColor(m_list->GetBkColor()));
            QRgb background = 0;
            if (m_list->cellBackground(row, column, background)) painter->fillRect(rect, QColor(background));
        }
        const Qt::Alignment align = CHeaderCtrlCl::FormatAlignment(m_list->header()->m_Format, column);
        // A cell 40 high with font height 10 moves the text down by 15; a font taller than the
        // cell gives a negative offset and moves it up.
        rect.translate(0, (rect.height() - m_list->fontHeight()) / 2);
        painter->setPen(QColor(m_list->cellTextColour(row, column)));
        painter->setFont(controls::MakeYaHeiFont(m_list->fontHeight(), QFont::Normal, m_list->fontWidth()));
        painter->drawText(rect, static_cast<int>(align | Qt::AlignTop), index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (m_list->GetRowHeight() > 0) size.setHeight(m_list->GetRowHeight());
        return size;
    }

private:
    CListCtrlCl* m_list;
};

}  // namespace

CListCtrlCl::CListCtrlCl(QWidget* parent) : CReportList(parent)
{
    m_Header = new CHeaderCtrlCl(this);
    setHorizontalHeader(m_Header);
    // The new header replaces the one the base constructor set up, so the setting has to be made
    // again.
    m_Header->setStretchLastSection(false);
    setItemDelegate(new ListCellPainter(this));
}

void CListCtrlCl::InitListLook(int rowHeight)
{
    SetExtendedStyle(true, true, true);
    m_Header->SetBkColor(232, 232, 232);
    m_Header->SetGradient(0);
    m_Header->SetHeight(2.0f);
    m_Header->SetFontHeight(12);
    m_Header->SetFontWidth(20);
    m_Header->SetTextColor(0x000000);
    SetRowHeight(rowHeight);
    SetFontHeight(10);
    SetFontWidth(20);
    SetBkColor(0xE9E9E9);
}

// A height of 0 or less is only stored: existing row sizes stay, and sizeHint() goes back to the
// base delegate's height.
void CListCtrlCl::SetRowHeight(int height)
{
    m_nRowHeight = height;
    if (height <= 0) return;
    QHeaderView* rows = verticalHeader();
    // Lets rows be lower than the style's own minimum section size.
    rows->setMinimumSectionSize(1);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(height);
    for (int row = 0; row < rowCount(); ++row) rows->resizeSection(row, height);
}

int CListCtrlCl::InsertColumn(int column, const QString& title, int width)
{
    // The base clamps the position, so the header entries must use the returned index: asking for
    // 9 in a two-column list gives 2.
    const int index = CReportList::InsertColumn(column, title, width);
    // The header keeps the title at the column's index and a left-aligned format for it.
    if (m_Header->m_HChar.size() <= index)
        while (m_Header->m_HChar.size() <= index) m_Header->m_HChar.append(QString());
    m_Header->m_HChar[index] = title;
    m_Header->m_Format.append(QLatin1Char('0'));
    m_Header->viewport()->update();
    return index;
}

void CListCtrlCl::SetItemColor(int row, int column, QRgb colour)
{
    // Entries name positions, not items, and pile up until DeleteAllRows(). Setting a cell red and
    // then blue leaves it red, because find() stops at the older entry.
    m_ItemColor.push_back({row, column, colour});
    viewport()->update();
}

void CListCtrlCl::SetItemTextColor(int row, int column, QRgb colour)
{
    m_ItemTextColor.push_back({row, column, colour});
    viewport()->update();
}

void CListCtrlCl::DeleteAllRows()
{
    // Colours go together with the rows; left behind, they would tint new rows that get the same
    // numbers.
    m_ItemColor.clear();
    m_ItemTextColor.clear();
    if (rowCount() > 0) DeleteAllItems();
}

void CListCtrlCl::DeleteAllRowsAndColumns()
{
    DeleteAllRows();
    for (int n = columnCount(); n > 0; --n) DeleteColumn(0);
}

void CListCtrlCl::SetFontHeight(int height)
{
    // Used both for the font and for centring the text; the row height does not follow it.
    m_nFontHeight = height;
    viewport()->update();
}

void CListCtrlCl::SetFontWidth(int width)
{
    m_nFontWidth = width;
    viewport()->update();
}

// A linear search, run for every painted cell, so its cost grows with the number of entries. The
// pointer is valid only until the vector next changes.
const CListCtrlCl::CellColour* CListCtrlCl::find(const std::vector<CellColour>& entries, int row, int column)
{
    for (const CellColour& entry : entries)
        if (entry.row == row && entry.column == column) return &entry;
    return nullptr;
}

bool CListCtrlCl::cellBackground(int row, int column, QRgb& colour) const
{
    const CellColour* entry = find(m_ItemColor, row, column);
    // Without an entry the caller's colour is left untouched, so the result has to be checked
    // before using it.
    if (entry) colour = entry->colour;
    return entry != nullptr;
}

QRgb CListCtrlCl::cellTextColour(int row, int column) const
{
    const CellColour* entry = find(m_ItemTextColor, row, column);
    return entry ? entry->colour : m_crText;
}
