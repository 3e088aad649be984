/*
 * Builds the SQL texts for tables, menu items, orders and servings; nothing is executed here. Time
 * texts from windowStart and filters from classFilter are spliced into other statements, while
 * likePrefix makes the pattern bound to the '?' marks. Order data lives in a current and a history
 * table, so most order queries join both with a union and add 0 or 1 to tell the source. That flag
 * selects the table for servingUpdate and servingUndo, which repeat in their WHERE what the
 * station last read, so a line changed meanwhile is left alone. servingRowState then shows what
 * the line holds.
 */
#include "db/PosStatements.h"

#include <algorithm>
#include <cmath>

#include <QDateTime>

namespace qv::db::sql {

namespace {
// Gives plain digits without group separators, as SQL needs them.
QString n(qlonglong v) { return QString::number(v); }
}  // namespace

// Surrounding blanks are accepted, but a missing part or an impossible date such as "2024-02-30
// 10:00:00" gives nullopt. The result holds only digits, dashes, colons and one blank, so it can
// stand between quotes.
std::optional<QString> windowStart(const QString& text)
{
    static const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    const QDateTime t = QDateTime::fromString(text.trimmed(), format);
    if (!t.isValid())
        return std::nullopt;
    return t.toString(format);
}

// The escape sign must be escaped as well: "5%_a!" becomes "5!%!_a!!%". An empty text gives "%",
// which matches any value that is not NULL.
QString likePrefix(const QString& text)
{
    QString out;
    out.reserve(text.size() + 1);
    for (const QChar c : text) {
        if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('!');
        out += c;
    }
    out += QLatin1Char('%');
    return out;
}

// The second half adds the table names used by order heads. Its WHERE on tables.rvc_center_id
// drops heads without a matching table, and UNION merges a head whose row equals one from the
// first half.
QString tablesOfRvcCenter(qlonglong rvcCenterId)
{
    // The tabs belong to the statement text, so reformatting them breaks a comparison character by
    // character. Both %1 marks are filled by the one arg() call.
    return QStringLiteral(
               "SELECT table_id,table_name,seat_num,table_status,description,rvc_center_id,floor,icon,consumption_limit,"
               "row_menu_printer,party_table\t\t\t\t\t from `tables` where table_id != '-1' and tables.rvc_center_id = %1 "
               "\t\t\t\t\t union \t\t\t\t\t SELECT order_head.table_id as table_id,order_head.table_name as table_name,"
               "seat_num,table_status,description,tables.rvc_center_id,floor,icon,consumption_limit,row_menu_printer,"
               "party_table\t\t\t\t\t from order_head left join tables on raw_talbe=tables.table_id\t\t\t\t\t where "
               "tables.rvc_center_id = %1 \t\t\t\t\t order by table_name")
        .arg(n(rvcCenterId));
}

QString tablesByNamePrefix()
{
    return QStringLiteral("SELECT * from `tables` where table_name like ? escape '!' order by table_id;");
}

QString rvcCenters() { return QStringLiteral("SELECT * from `rvc_center` order by rvc_center_id;"); }
QString printDevices() { return QStringLiteral("SELECT * from `print_devices` order by print_device_id;"); }
QString printDevice(int deviceId) { return QStringLiteral("SELECT * FROM print_devices WHERE print_device_id=%1").arg(deviceId); }
QString allPrintClasses() { return QStringLiteral("select print_class_id,print_class_name from print_class order by print_class_id;"); }

// The ids 3 and 7 give "where print_class_id = 3 or  print_class_id = 7". An empty list gives an
// empty text, which is no statement.
QString printClassesOf(const std::vector<int>& ids)
{
    QString s;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i == 0)
            s = QStringLiteral("select print_class_id,print_class_name from print_class  where print_class_id = %1").arg(ids[i]);
        else
            s += QStringLiteral(" or  print_class_id = %1").arg(ids[i]);
    }
    return s;
}

QString condiments() { return QStringLiteral("SELECT * from `menu_item` where item_type ='1' order by item_id;"); }

// "1,2" gives "and menu_item.print_class in (1,2)". The leading "and" means it fits only behind an
// existing condition. An empty list means no restriction, and avoids the invalid "in ()".
QString classFilter(const QString& integerClassList)
{
    if (integerClassList.isEmpty())
        return {};
    return QStringLiteral("and menu_item.print_class in (%1)").arg(integerClassList);
}

QString menuItems(const QString& classFilterText)
{
    return QStringLiteral("SELECT item_id,slu_id,item_name1,item_name2,price_1,menu_item.print_class  from `menu_item` "
                          "where item_type !='1' %1 order by item_id;")
        .arg(classFilterText);
}

// The line may be in either table, so both are searched, and the same id must be bound to both
// marks. UNION returns the item once even if both halves find it.
QString menuItemsOfOrderLine(const QString& classFilterText)
{
    return QStringLiteral("SELECT item_id,slu_id,item_name1,item_name2,price_1,menu_item.print_class from order_detail "
                          "join menu_item on order_detail.menu_item_id = menu_item.item_id where "
                          "order_detail.order_detail_id = ? %1 union SELECT item_id,slu_id,item_name1,item_name2,price_1,"
                          "menu_item.print_class from history_order_detail join menu_item on "
                          "history_order_detail.menu_item_id = menu_item.item_id where "
                          "history_order_detail.order_detail_id = ? %1 order by item_id;")
        .arg(classFilterText);
}

QString menuItemsByPrefix(const QString& classFilterText)
{
    // The brackets around the two LIKE tests are needed: without them a match on item_id would
    // skip the item type and class conditions.
    return QStringLiteral("SELECT * from `menu_item` where item_type !='1' %1 and (nlu like ? escape '!' or "
                          "item_id like ? escape '!') order by item_id;")
        .arg(classFilterText);
}

QString macros() { return QStringLiteral("SELECT * FROM macros"); }
QString itemNames() { return QStringLiteral("SELECT item_id,item_name1,item_name2 FROM `menu_item`"); }

// Both halves of a union use this list, because columns are matched by position. The source flag
// follows as column 16; inserting a column here moves it.
const char* const kOpenLineColumns =
    "order_detail_id,order_head_id, ready_qty,end_time,check_id,menu_item_id,order_time,eat_type, "
    "description,quantity,menu_item_name, unit,condiment_belong_item,is_send,product_price";
const char* const kOrderHeadColumns =
    "order_head_id,table_name,order_start_time,customer_num,should_amount,open_employee_name,check_number,"
    "check_name,kds_time ";

// The bound is exclusive: 1200 returns lines from 1201 on. The limit stands inside the brackets
// and so caps only the history half at 500 rows.
QString openOrderLines(const QString& windowStartText, int lowerBound)
{
    const QString cols = QString::fromLatin1(kOpenLineColumns);
    return QStringLiteral("SELECT %1 \t\t,0 \t\tfrom order_detail \t\twhere order_time>'%2' AND end_time IS NULL and "
                          "is_return_item=0 \t\tand order_detail_id > %3 \t\tunion all \t\t(SELECT %1 \t\t,1 \t\tfrom "
                          "history_order_detail \t\twhere order_time>'%2' AND end_time IS NULL and is_return_item=0  and "
                          "order_detail_id > %3 \t\tlimit 500);")
        .arg(cols, windowStartText, QString::number(lowerBound));
}

// The time window and the limit apply to the history half only; every current head is returned,
// however old.
QString allOrderHeads(const QString& windowStartText)
{
    const QString cols = QString::fromLatin1(kOrderHeadColumns);
    return QStringLiteral("SELECT %1,0 \t\tfrom order_head \t\tunion all \t\t(SELECT %1,1 \t\tfrom history_order_head "
                          "\t\twhere order_start_time>'%2'  \t\t limit 500);")
        .arg(cols, windowStartText);
}

// Both halves select *, so the two tables must have the same number of columns in the same order.
// The flag differs between them, so UNION never merges a current head with a history one.
QString orderHeadsOfTable(qlonglong tableId, const QString& windowStartText)
{
    return QStringLiteral("SELECT * ,0 \t\t\t\t\t from order_head \t\t\t\t\t where table_id='%1' \t\t\t\t\t UNION "
                          "\t\t\t\t\t SELECT * ,1 \t\t\t\t\t from history_order_head \t\t\t\t\t where table_id='%1' and "
                          "order_start_time>'%2' \t\t\t\t\t order by order_start_time desc ;")
        .arg(n(tableId), windowStartText);
}

// Finished lines are included here, unlike in openOrderLines, and the window limits only the
// history half.
QString orderLinesOfOrder(qlonglong orderHeadId, const QString& windowStartText)
{
    return QStringLiteral("SELECT * ,0\t\t\tfrom order_detail \t\t\twhere order_head_id='%1' and is_return_item=0  "
                          "\t\t\tUNION \t\t\tSELECT * ,1\t\t\tfrom history_order_detail \t\t\twhere order_head_id='%1' and "
                          "order_time>'%2' and is_return_item=0 \t\t\tORDER BY order_detail_id;")
        .arg(n(orderHeadId), windowStartText);
}

namespace {
// The board keeps a partly served amount as "%g" text until its next rebuild (six
// significant digits), and quantities have three decimals: half a thousandth, or the
// rounding of six significant digits for large amounts, tells "unchanged" apart.
QString amountStill(const char* expression, float amount)
{
    const double value = static_cast<double>(amount);
    const double slack = std::max(0.0005, std::abs(value) * 0.00001);
    // asprintf writes a decimal point whatever the system language is; a comma would break the
    // SQL.
    return QString::asprintf(" AND %s BETWEEN %f AND %f", expression, value - slack, value + slack);
}
}  // namespace

// The caller decides whether the serving is complete; the amounts are not compared here. If two
// stations serve the same line, the second finds its end time set or its amount changed, and its
// update touches no row.
QString servingUpdate(bool complete, bool fromHistory, float readyQty, float readQty, float readQuantity,
                      qlonglong orderDetailId)
{
    const QString table = fromHistory ? QStringLiteral("history_order_detail") : QStringLiteral("order_detail");
    // "%f": six decimals, the single-precision value widened to double as printf does.
    const QString qty = QString::asprintf("%f", static_cast<double>(readyQty));
    // Everything the serving was based on: not finished, not returned, the served amount and
    // the ordered quantity this station read.
    const QString guard = QStringLiteral(" AND end_time IS NULL AND is_return_item=0") + amountStill("ABS(ready_qty)", std::abs(readQty)) +
                          amountStill("quantity", readQuantity);
    if (complete)
        return QStringLiteral("UPDATE %1 SET ready_qty = '%2',end_time=NOW() WHERE order_detail_id='%3'%4;")
            .arg(table, qty, n(orderDetailId), guard);
    return QStringLiteral("UPDATE %1 SET ready_qty = '%2' WHERE order_detail_id='%3'%4;")
        .arg(table, qty, n(orderDetailId), guard);
}

// Sets the served amount to 0, not to an earlier partial amount. Afterwards servingUpdate can
// match the line again with a readQty of 0.
QString servingUndo(bool fromHistory, qlonglong orderDetailId, float readQty, const QString& endTimeText)
{
    const QString table = fromHistory ? QStringLiteral("history_order_detail") : QStringLiteral("order_detail");
    // Both forms require an end time, so an unfinished line is never reset.
    const QString ended =
        endTimeText.isEmpty() ? QStringLiteral("end_time IS NOT NULL") : QStringLiteral("end_time='%1'").arg(endTimeText);
    return QStringLiteral("UPDATE %1 SET ready_qty='0',end_time=NULL WHERE order_detail_id=%2 AND %3 AND "
                          "is_return_item=0%4;")
        .arg(table, n(orderDetailId), ended, amountStill("ABS(ready_qty)", std::abs(readQty)));
}

// Gives no row when the line is in neither table, and one row per table that holds it. The column
// names come from the first half of the union.
QString servingRowState(qlonglong orderDetailId)
{
    const QString cols = QStringLiteral("ready_qty, quantity, end_time IS NOT NULL AS ended, is_return_item");
    return QStringLiteral("SELECT 0 AS in_history, %1 FROM order_detail WHERE order_detail_id=%2 UNION ALL "
                          "SELECT 1 AS in_history, %1 FROM history_order_detail WHERE order_detail_id=%2;")
        .arg(cols, n(orderDetailId));
}

// Each probe fails if its column does not exist and succeeds on an empty table, so success and not
// the row count is the answer.
const char* const kProbeOrderDetailReadyQty = "select ready_qty from order_detail limit 1;";
const char* const kProbeOrderDetailEndTime = "select end_time from order_detail limit 1;";
const char* const kProbeHistoryReadyQty = "select ready_qty from history_order_detail  limit 1;";
const char* const kProbeHistoryEndTime = "select end_time from history_order_detail  limit 1;";

}  // namespace qv::db::sql
