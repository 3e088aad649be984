#pragma once
// The report's statements: read-only, every value bound as a parameter ('?'), and each
// driven by the index order_detail_open (end_time, order_time) of both order line tables.
#include <QString>

namespace qv::report::sql {

// Lines whose last serving lies in [from, to): per table the parameters from, to and then
// the `classCount` print class ids (classCount 0: every class), first for order_detail,
// then for history_order_detail. Columns: order_detail_id, end_time, wait_s, served_hour,
// ready_qty, menu_item_id, print_class.
QString servedLines(int classCount);

// Lines ordered in [from, to) without an end time, with the same parameters. Columns:
// order_detail_id, order_time, quantity, ready_qty, menu_item_id, print_class, table_name.
QString openLines(int classCount);

// The dish and station names (no parameters).
QString dishNames();
QString stationNames();

}  // namespace qv::report::sql
