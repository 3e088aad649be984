/*
 * Turns a table's order lines into list rows, ticket items, undo id lists and a reprint plan;
 * these are free functions that keep no state between calls. Condiments must be attached before
 * their lines are erased, because attaching reads them from the same list. ServingRows then gives
 * each row the integer form of order_detail_id, and ListRowItem and UndoBatches use that number to
 * find the line behind a selected row. ReprintPlan only describes steps, so the caller has to
 * carry them out in order.
 */
#include "tables/TableServing.h"

#include "app/TextNumbers.h"
#include "tickets/JsonValue.h"
#include "tickets/TicketComposer.h"

#include <algorithm>
#include <set>

namespace qv::tables {

OrderHeadTexts HeadTextsOf(const OrderHeadInfo& head)
{
    return {head.table_name,   head.order_head_id, head.open_employee_name,
            head.check_number, head.check_name,    head.customer_num};
}

namespace {
bool isCondiment(const OrderDetailInfo& line, const std::set<QString>& ids)
{
    return ids.count(line.menu_item_id) != 0;
}
}  // namespace

void AttachCondiments(OrderDetailList& lines, const std::deque<QString>& condimentIds)
{
    // Ids are compared as text, so "07" and "7" count as different items.
    const std::set<QString> ids(condimentIds.begin(), condimentIds.end());
    OrderDetailList condiments;
    // Copies are collected first because the second loop rewrites descriptions in the same list.
    // ServingDescription gets the whole collection for each line.
    for (const OrderDetailInfo& line : lines)
        if (isCondiment(line, ids))
            condiments.push_back(line);
    if (condiments.empty())
        return;
    for (OrderDetailInfo& line : lines)
        if (!isCondiment(line, ids))
            line.description = qv::tickets::ServingDescription(line, &condiments);
}

void EraseCondimentLines(OrderDetailList& lines, const std::deque<QString>& condimentIds)
{
    const std::set<QString> ids(condimentIds.begin(), condimentIds.end());
    lines.erase(
        std::remove_if(lines.begin(), lines.end(), [&](const OrderDetailInfo& line) { return isCondiment(line, ids); }),
        lines.end());
}

std::vector<ServingRow> ServingRows(const OrderDetailList& lines)
{
    std::vector<ServingRow> rows;
    for (const OrderDetailInfo& line : lines) {
        // A line with id "-3" gets no row, so row numbers can differ from positions in `lines`.
        if (qv::ToInt(line.menu_item_id) < 0)
            continue;
        ServingRow row;
        row.served = !line.end_time.isEmpty();
        // With quantity 3 and ready_qty 1, a served row shows the stored "1", an unserved one
        // "2.00".
        const QString quantity = row.served
                                     ? (line.ready_qty.isEmpty() ? QStringLiteral("0") : line.ready_qty)
                                     : PrintfFixed(qv::ToDouble(line.quantity) - qv::ToDouble(line.ready_qty), 2);
        row.cells = {line.menu_item_name, line.menu_item_id, quantity, line.unit, line.description};
        row.itemData = qv::ToInt(line.order_detail_id);
        rows.push_back(std::move(row));
    }
    return rows;
}

TicketItem ListRowItem(const QStringList& titles, const QStringList& cells, qint64 itemData,
                       const OrderDetailList& lines, const ItemNameTable& itemNames)
{
    TicketItem item;
    // The titles decide how many pairs there are: a missing cell becomes empty text, and a surplus
    // cell is dropped.
    for (qsizetype column = 0; column < titles.size(); ++column)
        item.emplace_back(titles[column].left(255), column < cells.size() ? cells[column] : QString());
    const auto line = std::find_if(lines.begin(), lines.end(),
                                   [&](const OrderDetailInfo& l) { return qv::ToInt(l.order_detail_id) == itemData; });
    if (line == lines.end())
        return item;
    const auto names = itemNames.find(qv::ToInt(line->menu_item_id));
    // Column 2 is the quantity, as ServingRows lays the cells out. A cell of "2.00" at price 12.5
    // gives the total "25.000000".
    const QString quantityText = cells.size() > 2 ? cells[2] : QString();
    const double total = qv::ToDouble(quantityText) * qv::ToDouble(line->product_price);
    item.emplace_back(QStringLiteral("order_detail_id"), line->order_detail_id);
    item.emplace_back(QStringLiteral("menu_item_id"), line->menu_item_id);
    item.emplace_back(BoardTicketLabels().name2, names != itemNames.end() ? names->second.second : QString());
    item.emplace_back(QStringLiteral("price"), line->product_price);
    item.emplace_back(QStringLiteral("total"), PrintfFixed(total, 6));
    return item;
}

std::vector<UndoBatch> UndoBatches(const std::vector<qint64>& selectedIds, const OrderDetailList& lines)
{
    UndoBatch current{false, {}};
    UndoBatch history{true, {}};
    for (qint64 id : selectedIds) {
        const auto line = std::find_if(lines.begin(), lines.end(),
                                       [&](const OrderDetailInfo& l) { return qv::ToInt(l.order_detail_id) == id; });
        if (line == lines.end())
            continue;
        // Each id is appended with a comma, so 57 and 58 give "57,58,"; the loop below removes the
        // trailing comma.
        QString& ids = line->fromHistory ? history.ids : current.ids;
        ids += QString::asprintf("%lld,", static_cast<long long>(id));
    }
    std::vector<UndoBatch> batches;
    for (UndoBatch* batch : {&current, &history}) {
        while (batch->ids.endsWith(QLatin1Char(',')))
            batch->ids.chop(1);
        if (!batch->ids.isEmpty())
            batches.push_back(*batch);
    }
    return batches;
}

std::vector<ReprintStep> ReprintPlan(int printers, int printCount, bool hasServed, bool hasUnserved)
{
    std::vector<ReprintStep> steps;
    for (int p = 0; p < printers; ++p) {
        if (printCount <= 0) {
            steps.push_back({ReprintStep::NoCopies, p, 0, false});
            continue;
        }
        for (int k = 0; k < printCount; ++k) {
            if (hasServed)
                steps.push_back({ReprintStep::Served, p, k, false});
            // The pause is planned even when one of the copy's two tickets is absent.
            steps.push_back({ReprintStep::Pause, p, k, false});
            if (hasUnserved)
                steps.push_back({ReprintStep::Unserved, p, k, false});
        }
    }
    // The search runs backwards because a plan without unserved items ends in a pause, which is no
    // document. If no ticket is planned, no step is marked.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        if (it->kind == ReprintStep::Served || it->kind == ReprintStep::Unserved) {
            it->last = true;
            break;
        }
    }
    return steps;
}

}  // namespace qv::tables
