#include "report/ReportStatements.h"

#include <QStringList>

namespace qv::report::sql {

namespace {
// The lines the board leaves out: returned lines, marker lines (negative menu item ids),
// lines not sent to the kitchen or without quantity, condiments (a line that belongs to
// another line, or a condiment item).
const char* const kCountedLine =
    " AND d.is_return_item = 0 AND d.menu_item_id > 0 AND d.quantity <> 0 AND d.is_send = 1"
    " AND d.condiment_belong_item < 1 AND m.item_type <> 1";

QString classFilter(int classCount)
{
    if (classCount <= 0)
        return {};
    QStringList marks;
    for (int i = 0; i < classCount; ++i)
        marks << QStringLiteral("?");
    return QStringLiteral(" AND m.print_class IN (%1)").arg(marks.join(QLatin1Char(',')));
}

QString servedSelect(const char* lines, int classCount)
{
    return QStringLiteral(
               "SELECT d.order_detail_id, d.end_time, TIMESTAMPDIFF(SECOND, d.order_time, d.end_time) AS wait_s,"
               " HOUR(d.end_time) AS served_hour, d.ready_qty, d.menu_item_id, m.print_class"
               " FROM %1 d JOIN menu_item m ON m.item_id = d.menu_item_id"
               " WHERE d.end_time >= ? AND d.end_time < ? AND d.order_time IS NOT NULL")
               .arg(QLatin1String(lines)) +
           QLatin1String(kCountedLine) + classFilter(classCount);
}

QString openSelect(const char* lines, const char* heads, int classCount)
{
    return QStringLiteral("SELECT d.order_detail_id, d.order_time, d.quantity, d.ready_qty, d.menu_item_id,"
                          " m.print_class, h.table_name"
                          " FROM %1 d JOIN menu_item m ON m.item_id = d.menu_item_id"
                          " LEFT JOIN %2 h ON h.order_head_id = d.order_head_id"
                          " WHERE d.end_time IS NULL AND d.order_time >= ? AND d.order_time < ?")
               .arg(QLatin1String(lines), QLatin1String(heads)) +
           QLatin1String(kCountedLine) + classFilter(classCount);
}
}  // namespace

QString servedLines(int classCount)
{
    return servedSelect("order_detail", classCount) + QStringLiteral(" UNION ALL ") +
           servedSelect("history_order_detail", classCount);
}

QString openLines(int classCount)
{
    return openSelect("order_detail", "order_head", classCount) + QStringLiteral(" UNION ALL ") +
           openSelect("history_order_detail", "history_order_head", classCount);
}

QString dishNames() { return QStringLiteral("SELECT item_id, item_name1, item_name2, print_class FROM menu_item"); }

QString stationNames() { return QStringLiteral("SELECT print_class_id, print_class_name FROM print_class"); }

}  // namespace qv::report::sql
