#pragma once
// The "send_order" document of one serving ticket for one printer, and SendServingTicket,
// which builds it and hands it to the print channel.
#include "db/Records.h"
#include "tickets/JsonValue.h"
#include "tickets/PrintChannel.h"
#include "tickets/ServingTicket.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <deque>

namespace qv::tickets {
// The labels `ticket`'s items are matched by: a reprint's own, else the board's.
TicketLabels LabelsOf(const ServingTicket& ticket);
// The document of `ticket` for `printer` with "time" taken from `now`.
JsonValue BuildServingDocument(const PrinterInfo& printer, const ServingTicket& ticket, const QDateTime& now);

// The texts to store for `document`: the whole text when it has at most maxChars
// characters, else several complete documents (every member as in the whole one) whose item
// arrays split the items in order, each part as many whole items as fit in maxChars (at
// least one, so an item longer than that alone makes a part of its own).
QStringList SplitServingDocument(const JsonValue& document, int maxChars);
// Elements of the document's "items" array.
int DocumentItemCount(const JsonValue& document);
}  // namespace qv::tickets

// A reprint ticket for one printer with the given labels, through SendServingTicket below.
bool SendServingTicket(const PrinterInfo& printer, const std::deque<TicketItem>& items, const QString& tableName,
                       const QString& serial, const QString& employee, const QString& checkNumber,
                       const QString& checkName, const QString& guests, const QString& title, const QString& nameLabel,
                       const QString& name2Label, const QString& quantityLabel, const QString& quantityLabel2,
                       const QString& unitLabel, const QString& descLabel, bool last);

// Builds the document of `ticket` for one printer (time: now, labels: LabelsOf) and stores it
// with WritePrintTask(document, last). Returns what WritePrintTask returned.
bool SendServingTicket(const PrinterInfo& printer, const ServingTicket& ticket, bool last);

// The same with the reason of a failure (the print worker's delivery).
PrintTaskResult DeliverServingTicket(const PrinterInfo& printer, const ServingTicket& ticket, bool last);
