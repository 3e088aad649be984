/*
 * Turns table records into button records, places them on a paged grid, and maps revenue centres
 * to floor buttons and floor numbers. MakeTableButton fills a record's id, picture and text first;
 * LayoutTableButtons then gives it its place and page from PickerMetrics. Nothing here keeps state
 * between calls, and a new layout overwrites the old places, so the same list can be laid out
 * again.
 */
#include "tables/PickerRules.h"

#include "app/TextNumbers.h"

#include <algorithm>

namespace qv::tables {

PickerMetrics PickerMetrics::Scaled(int width, int height, double sx, double sy)
{
    PickerMetrics m;
    m.width = width;
    m.height = height;
    // The casts drop the fraction: with sx 1.28 the margin is 25, not 25.6. The gap follows sx
    // alone and, through cell(), spaces the rows as well as the columns.
    m.leftMargin = static_cast<int>(20 * sx);
    m.rightMargin = static_cast<int>(20 * sx);
    m.topMargin = static_cast<int>(20 * sy);
    m.gap = static_cast<int>(20 * sx);
    m.pageReserve = static_cast<int>(100 * sy);
    return m;
}

int PickerMetrics::columns() const { return std::max(1, (width - rightMargin - leftMargin) / cell()); }

int PickerMetrics::rows(int reserve) const { return std::max(1, (height - 2 * topMargin - reserve) / cell()); }

// An unscaled 1024 x 768 panel has 8 columns and, with 50 pixels reserved, 5 rows, so a page holds
// 38 tables.
int PickerMetrics::perPage(int reserve) const { return std::max(1, rows(reserve) * columns() - 2); }

int PickerMetrics::pageButtonRow(bool floorMode) const
{
    const int pageRows = floorMode ? (height - pageReserve) / cell() : (height - 2 * topMargin) / cell();
    return std::max(0, pageRows - 1);
}

void LayoutTableButtons(ButtonList& list, const PickerMetrics& metrics, int reserve)
{
    const int cols = metrics.columns();
    const int perPage = metrics.perPage(reserve);
    for (size_t k = 0; k < list.size(); ++k) {
        ButtonInfo& record = list[k];
        const int index = static_cast<int>(k);
        const int page = index / perPage;
        // The position restarts at 0 on each page: with 38 per page and 8 columns, index 47 is
        // position 9 of page 1, so column 1 of row 1.
        const int p = index - page * perPage;
        record.left = (p % cols) * metrics.cell() + metrics.leftMargin;
        record.top = (p / cols) * metrics.cell() + metrics.topMargin;
        record.width = kTableSize;
        record.height = kTableSize;
        record.page = page;
    }
}

int TableState(const QString& tableStatus) { return std::clamp(qv::ToInt(tableStatus), 1, 4); }

QString TablePicturePath(int state) { return QStringLiteral("./Icon/Table%1.png").arg(state); }

QString ShortStartTime(const QString& orderStartTime)
{
    const qsizetype blank = orderStartTime.indexOf(QLatin1Char(' '));
    const qsizetype colon = orderStartTime.lastIndexOf(QLatin1Char(':'));
    // Also catches a text without any colon, where colon is -1. The seconds must be present:
    // "2024-05-15 18:42" would give " 18".
    if (blank < 0 || colon <= blank)
        return {};
    return orderStartTime.mid(blank, colon - blank);
}

namespace {
ButtonTextLine textLine(int left, int top, int size, const QString& text)
{
    ButtonTextLine line;
    line.left = left;
    line.top = top;
    line.fontSize = size;
    line.tag = -1;
    line.text = text;
    return line;
}
}  // namespace

ButtonTextLines TableTextLines(const TableInfo& table, const OrderHeadInfo* newest, const QString& seatsWord)
{
    const int state = TableState(table.table_status);
    ButtonTextLines lines;
    lines.push_back(textLine(-1, state <= 1 ? 36 : 26, 24, table.table_name));
    // An occupied state without an order in the window falls back to the seats line, so newest is
    // never read when null.
    if (state >= 3 && newest) {
        lines.push_back(textLine(26, 50, 24, newest->should_amount + QStringLiteral("$")));
        lines.push_back(textLine(10, 76, 18, ShortStartTime(newest->order_start_time)));
        lines.push_back(textLine(60, 76, 18, newest->customer_num + QLatin1Char('/') + table.seat_num));
    } else {
        lines.push_back(textLine(36, 76, 18, table.seat_num + seatsWord));
    }
    return lines;
}

ButtonInfo MakeTableButton(const TableInfo& table, const OrderHeadInfo* newest, const QString& seatsWord)
{
    ButtonInfo record;
    record.id = qv::ToInt(table.table_id);
    record.picture = TablePicturePath(TableState(table.table_status));
    record.lines = TableTextLines(table, newest, seatsWord);
    return record;
}

std::optional<int> FloorButtonId(const QString& rvcCenterId)
{
    const int id = qv::ToInt(rvcCenterId);
    if (id < 0)
        return std::nullopt;
    return id == 1 ? kFirstFloorButtonId : 5008 + id;
}

std::optional<int> FloorForButton(int controlId)
{
    if (controlId < kFirstFloorButtonId || controlId > kLastFloorButtonId)
        return std::nullopt;
    // Undoes FloorButtonId so that the result agrees with FloorOfCentre: centre 3 has button 5011,
    // which gives floor 2. Centre 12, with button 5020, is the last in range.
    return controlId == kFirstFloorButtonId ? 0 : controlId - 5009;
}

int FloorOfCentre(const QString& rvcCenterId) { return qv::ToInt(rvcCenterId) - 1; }

}  // namespace qv::tables
