#pragma once
// The plain rules of the floor and table picker: the grid it lays table buttons on, the
// control ids of its floor buttons, and what one table button shows. No widgets here, so
// tests call them directly.

#include "board/rules/ButtonInfo.h"
#include "db/Records.h"

#include <QString>
#include <optional>

namespace qv::tables {

// Control ids of the picker's own buttons.
inline constexpr int kFirstTableButtonId = 2000;
inline constexpr int kLastTableButtonId = 2999;
inline constexpr int kFirstFloorButtonId = 5002;
inline constexpr int kLastFloorButtonId = 5020;
inline constexpr int kPageUpId = 6000;
inline constexpr int kPageDownId = 6001;
inline constexpr int kPickerId = 3100;

// Table and page buttons are 100 x 100 pixels, floor buttons 160 x 50; none is scaled.
inline constexpr int kTableSize = 100;
inline constexpr int kFloorWidth = 160;
inline constexpr int kFloorHeight = 50;
// Room left for the floor buttons under the grid in floor mode.
inline constexpr int kFloorBand = 50;

// The panel's size and its margins, gap and page reserve scaled to the screen.
struct PickerMetrics {
    int width = 0;
    int height = 0;
    int leftMargin = 20;
    int rightMargin = 20;
    int topMargin = 20;
    int gap = 20;
    int pageReserve = 100;

    static PickerMetrics Scaled(int width, int height, double sx, double sy);

    int cell() const { return kTableSize + gap; }
    // Grid columns, and table rows with `reserve` pixels kept under the grid. A panel too
    // small for a grid still gets one column and one row.
    int columns() const;
    int rows(int reserve) const;
    // Tables per page: the grid less its last two cells, which the page buttons take; at
    // least one, so a tiny panel pages through its tables one by one.
    int perPage(int reserve) const;
    // The row of the page buttons (counted from 0): floor mode counts rows above the page
    // reserve, search mode rows inside the top and bottom margins.
    int pageButtonRow(bool floorMode) const;
};

// Places the records on pages of the grid: left, top, 100 x 100 and the page number.
void LayoutTableButtons(ButtonList& list, const PickerMetrics& metrics, int reserve);

// The table state 1..4 from `table_status` (non-numeric reads as 0, then clamped).
int TableState(const QString& tableStatus);
QString TablePicturePath(int state);  // "./Icon/Table<state>.png"

// The time of an order's start as a table button shows it: from the first blank up to the
// last ':' (exclusive), so "2024-05-15 18:42:07" gives " 18:42".
QString ShortStartTime(const QString& orderStartTime);

// The text lines of one table button; `newest` is the table's newest order in the window,
// null when it has none; `seatsWord` is text 186.
ButtonTextLines TableTextLines(const TableInfo& table, const OrderHeadInfo* newest, const QString& seatsWord);
// The whole record of one table button (id, picture, text lines); its place comes later.
ButtonInfo MakeTableButton(const TableInfo& table, const OrderHeadInfo* newest, const QString& seatsWord);

// The floor button of a revenue centre: 5002 for centre 1, 5008 + id for the others, none
// for a negative id.
std::optional<int> FloorButtonId(const QString& rvcCenterId);
// The floor a floor button switches to: 0 for 5002, id - 5009 for 5003..5020, none for
// ids outside the handler's range.
std::optional<int> FloorForButton(int controlId);
// A revenue centre with rvc_center_id n is floor n - 1.
int FloorOfCentre(const QString& rvcCenterId);

}  // namespace qv::tables
