#pragma once
// Composition of serving tickets: one item per served order line, a head from the line's
// order, and the queue the print worker takes them from.
#include "db/Records.h"
#include "tickets/ServingTicket.h"

#include <QString>

// What a ticket is composed from; the board hands in its own lists.
struct TicketSources {
    const OrderHeadMap* orders = nullptr;          // order map of the last rebuild
    const OrderDetailList* condiments = nullptr;   // m_d_CondimentDetail
    const ItemNameTable* itemNames = nullptr;      // item id -> (item_name1, item_name2)
};

namespace qv::tickets {
// The item pairs for `served` units of `line`, in the order the print worker reads them.
TicketItem MakeServingTicketItem(const OrderDetailInfo& line, float served, const TicketSources& sources);
// Condiment names of the line (each followed by one blank), then its own description.
QString ServingDescription(const OrderDetailInfo& line, const OrderDetailList* condiments);
// serial = orderHeadId; table, employee, guests and check fields from the order when the
// map has it, else left as they are.
void FillTicketHead(ServingTicket& ticket, const QString& orderHeadId, const OrderHeadMap* orders);
}  // namespace qv::tickets

// A one-line ticket for `served` units of `line`, titled `title`, appended to the queue.
// Returns false (nothing queued) when composing failed.
bool PrintServingDish(const OrderDetailInfo& line, float served, const TicketSources& sources,
                      const QString& title, PrintQueue& queue);
// Appends one item for `line` to `ticket`; the caller fills the head and queues it.
bool Add2OneTablePrintServingDish(const OrderDetailInfo& line, float served, const TicketSources& sources,
                                  ServingTicket& ticket);
