#pragma once
// The plain rules of the table serving dialog: which lines of a table's order it lists and
// how, the ticket items of selected rows, how an undo is split by order line table, and
// the order of the documents a reprint writes. No widgets here, so tests call them directly.
#include "db/Records.h"
#include "tickets/ServingTicket.h"

#include <QString>
#include <QStringList>
#include <array>
#include <deque>
#include <vector>

namespace qv::tables {

// The order head texts a reprinted ticket carries.
struct OrderHeadTexts {
    QString tableName;
    QString orderId;
    QString employee;
    QString checkNumber;
    QString checkName;
    QString guests;
};
OrderHeadTexts HeadTextsOf(const OrderHeadInfo& head);

// Puts the names of each line's condiment lines (those whose menu_item_id is one of
// `condimentIds`), each followed by a blank, ahead of the line's own description.
void AttachCondiments(OrderDetailList& lines, const std::deque<QString>& condimentIds);
// Drops the condiment lines (menu_item_id equal, as text, to one of `condimentIds`).
void EraseCondimentLines(OrderDetailList& lines, const std::deque<QString>& condimentIds);

// One row of the served or the unserved list.
struct ServingRow {
    bool served = false;  // the line has an end_time
    std::array<QString, 5> cells;  // name, item id, quantity, unit, description
    qint64 itemData = 0;  // order_detail_id as an integer
};
// The rows of the lines in order; marker lines (negative menu_item_id) are left out. A
// served row shows ready_qty ("0" when empty), an unserved one quantity - ready_qty "%.2f".
std::vector<ServingRow> ServingRows(const OrderDetailList& lines);

// The ticket item of one selected row: (column title, cell text) for every column, then,
// when a line has the row's id, its ids, its second name, price and the row's total.
TicketItem ListRowItem(const QStringList& titles, const QStringList& cells, qint64 itemData,
                       const OrderDetailList& lines, const ItemNameTable& itemNames);

// One undo statement: the ids of one order line table, "57,58".
struct UndoBatch {
    bool fromHistory = false;
    QString ids;
};
// The selected served rows' ids grouped by the table each line came from (current table
// first); rows whose line is not in `lines` are left out, since their table is unknown.
std::vector<UndoBatch> UndoBatches(const std::vector<qint64>& selectedIds, const OrderDetailList& lines);

// One step of a reprint, in the order they run.
struct ReprintStep {
    enum Kind { Served, Pause, Unserved, NoCopies } kind = Served;
    int printer = 0;
    int copy = 0;
    bool last = false;  // the reprint's final document: the print channel checks the printers
};
// For every printer in order: NoCopies when printCount is 0 or less, else per copy the
// served ticket (when there are served items), a pause, the unserved ticket (when there
// are unserved items). Only the very last document is marked last.
std::vector<ReprintStep> ReprintPlan(int printers, int printCount, bool hasServed, bool hasUnserved);

}  // namespace qv::tables
