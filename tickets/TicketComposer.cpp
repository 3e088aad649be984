/*
 * Turns a served order line into a print ticket: a head copied from the line's order, and an item
 * made of (label, value) texts. One function composes the item for both entry points, so a
 * single-dish ticket and one gathered over several lines carry the same members. PrintServingDish
 * also fills the head and queues the ticket, while Add2OneTablePrintServingDish only appends to a
 * ticket that its caller finishes. The source lists are borrowed, and a null one costs only the
 * texts it would have supplied.
 */
#include "tickets/TicketComposer.h"

#include "app/Guard.h"
#include "app/ParsedText.h"
#include "app/TextNumbers.h"
#include "tickets/JsonValue.h"

namespace qv::tickets {

QString ServingDescription(const OrderDetailInfo& line, const OrderDetailList* condiments)
{
    QString text;
    if (condiments) {
        for (const OrderDetailInfo& c : *condiments) {
            // A condiment is an order line of its own that names its dish here. Names keep the
            // list's order: "rice", "egg" and the description "hot" give "rice egg hot".
            if (c.condiment_belong_item == line.order_detail_id)
                text += c.menu_item_name + QLatin1Char(' ');
        }
    }
    return text + line.description;
}

TicketItem MakeServingTicketItem(const OrderDetailInfo& line, float served, const TicketSources& sources)
{
    QString name2;
    if (sources.itemNames) {
        const auto it = sources.itemNames->find(qv::ToInt(line.menu_item_id));
        if (it != sources.itemNames->end())
            name2 = it->second.second;
    }
    // The price is stored as text and converted only for this product: 12.50 with 2 served gives
    // 25. The "price" member below still carries the stored text.
    const double total = qv::ToDouble(line.product_price) * static_cast<double>(served);

    // The texts the document matches the members by.
    const TicketLabels labels = BoardTicketLabels();
    TicketItem item;
    item.emplace_back(labels.name, line.menu_item_name);
    item.emplace_back(labels.name2, name2);
    item.emplace_back(labels.unit, line.unit);
    item.emplace_back(labels.quantity, PrintfFixed(static_cast<double>(served), 6));
    item.emplace_back(labels.desc, ServingDescription(line, sources.condiments));
    // These members go under fixed names instead of board labels, so changing the labels leaves
    // them alone.
    item.emplace_back(QStringLiteral("order_detail_id"), line.order_detail_id);
    item.emplace_back(QStringLiteral("menu_item_id"), line.menu_item_id);
    item.emplace_back(QStringLiteral("price"), line.product_price);
    item.emplace_back(QStringLiteral("total"), PrintfFixed(total, 6));
    return item;
}

void FillTicketHead(ServingTicket& ticket, const QString& orderHeadId, const OrderHeadMap* orders)
{
    // Set before the lookup, so a ticket whose order is not in the map still carries its order id.
    ticket.serial = orderHeadId;
    if (!orders)
        return;
    const auto it = orders->find(orderHeadId);
    if (it == orders->end())
        return;
    const OrderHeadInfo& order = it->second;
    ticket.tableName = order.table_name;
    ticket.employee = order.open_employee_name;
    ticket.guests = order.customer_num;
    ticket.checkNumber = order.check_number;
    ticket.checkName = order.check_name;
}

}  // namespace qv::tickets

bool PrintServingDish(const OrderDetailInfo& line, float served, const TicketSources& sources,
                      const QString& title, PrintQueue& queue)
{
    return QV_GUARD("CQuorvelDlg::PrintServingDish", false, [&] {
        ServingTicket ticket;
        qv::tickets::FillTicketHead(ticket, line.order_head_id, sources.orders);
        ticket.items.push_back(qv::tickets::MakeServingTicketItem(line, served, sources));
        ticket.title = title;
        // Queueing comes last, after head, item and title are complete. The ticket's reprint flag
        // keeps its default, false, which makes it a board ticket.
        queue.push(std::move(ticket));
        return true;
    });
}

bool Add2OneTablePrintServingDish(const OrderDetailInfo& line, float served, const TicketSources& sources,
                                  ServingTicket& ticket)
{
    return QV_GUARD("CQuorvelDlg::Add2OneTablePrintServingDish", false, [&] {
        // Composed in full before it is appended, so a failure in composing leaves the caller's
        // items as they were.
        TicketItem item = qv::tickets::MakeServingTicketItem(line, served, sources);
        ticket.items.push_back(std::move(item));
        return true;
    });
}
