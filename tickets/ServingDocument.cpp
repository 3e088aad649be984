/*
 * Builds the JSON document of a serving ticket for one printer and stores it as a print task. Both
 * send functions end in DeliverServingTicket, which builds the document with the current time and
 * passes it to StorePrintTask. The ticket's labels decide which member a label and value pair of
 * an item fills. Splitting works on a finished document and cuts its items into parts of limited
 * length. No state is kept between calls.
 */
#include "tickets/ServingDocument.h"

#include "app/TextNumbers.h"
#include "tickets/PrintChannel.h"

namespace {
// Member of one item pair, by the first label it matches.
void addItemMember(JsonValue& object, const QString& label, const QString& value, const TicketLabels& labels)
{
    // The order of the tests counts: when two labels have the same text, the earlier branch takes
    // the pair. A pair that matches nothing is dropped.
    if (label == labels.name) {
        object["name"].SetString(value);
    } else if (label == labels.name2) {
        if (!value.isEmpty())
            object["name2"].SetString(value);
    } else if (label == labels.quantity || label == labels.quantity2) {
        // Both quantity labels write the same member, so the later pair of an item wins.
        object["num"].SetDouble(qv::ToDouble(value));
    } else if (label == labels.unit) {
        object["unit"].SetString(value);
    } else if (label == labels.desc) {
        if (!value.isEmpty())
            object["desc"].SetString(value);
    } else if (label == QLatin1String("order_detail_id")) {
        object["print_id"].SetInt(qv::ToInt(value));
    } else if (label == QLatin1String("menu_item_id")) {
        object["id"].SetInt(qv::ToInt(value));
    } else if (label == QLatin1String("price")) {
        object["price"].SetInt(qv::ToInt(value));  // whole part: 12.50 gives 12
    } else if (label == QLatin1String("total")) {
        object["total"].SetInt(qv::ToInt(value));
    }
}
}  // namespace

TicketLabels BoardTicketLabels()
{
    // The texts go by position: name, name2, quantity, quantity2, unit, desc. The fourth is empty
    // because the board has one quantity label.
    return {QStringLiteral("菜品名称"), QStringLiteral("菜品名称2"), QStringLiteral("上菜数量"), QString(),
            QStringLiteral("规格"),     QStringLiteral("描述")};
}

TicketLabels qv::tickets::LabelsOf(const ServingTicket& ticket)
{
    return ticket.reprint ? ticket.labels : BoardTicketLabels();
}

JsonValue qv::tickets::BuildServingDocument(const PrinterInfo& printer, const ServingTicket& ticket,
                                            const QDateTime& now)
{
    JsonValue doc;
    doc["template"].SetString(QStringLiteral("send_order"));
    doc["printer_type"].SetInt(printer.connectionType);
    doc["paper_width"].SetInt(printer.paperWidth);
    doc["printer"].SetString(printer.name);
    // Only type 0 carries the line settings; for other types the members are absent, not zero.
    if (printer.connectionType == 0) {
        doc["baud_rate"].SetInt(printer.baudRate);
        doc["parity_type"].SetInt(printer.parity);
        doc["num_data_bit"].SetInt(printer.dataBits);
        doc["num_stop_bits"].SetInt(printer.stopBits);
        doc["flow_control"].SetInt(printer.flowControl);
    }
    if (printer.tableNumber != 0)
        doc["cut_paper"].SetInt(printer.tableNumber);
    doc["head"].SetString(ticket.title);
    doc["serial"].SetInt(qv::ToInt(ticket.serial));
    doc["tbl_name"].SetString(ticket.tableName);
    doc["emp_name"].SetString(ticket.employee);
    if (!ticket.checkName.isEmpty())
        doc["chk_name"].SetString(ticket.checkName);
    doc["chk_num"].SetInt(qv::ToInt(ticket.checkNumber));
    doc["gst_num"].SetInt(qv::ToInt(ticket.guests));
    doc["time"].SetString(now.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    const TicketLabels labels = LabelsOf(ticket);
    JsonValue& array = doc["items"];
    // Made an array before the loop, so a ticket without items still has an empty list.
    array.MakeArray();
    for (const TicketItem& item : ticket.items) {
        JsonValue object;
        for (const auto& [label, value] : item)
            addItemMember(object, label, value, labels);
        // An item whose labels all went unmatched, or with just an empty name2, has no member and
        // is left out.
        if (object.kind() == kJsonObject && object.size() > 0)
            array.Append(object);
    }
    return doc;
}

bool SendServingTicket(const PrinterInfo& printer, const std::deque<TicketItem>& items, const QString& tableName,
                       const QString& serial, const QString& employee, const QString& checkNumber,
                       const QString& checkName, const QString& guests, const QString& title, const QString& nameLabel,
                       const QString& name2Label, const QString& quantityLabel, const QString& quantityLabel2,
                       const QString& unitLabel, const QString& descLabel, bool last)
{
    // Marked as a reprint so that LabelsOf takes the labels given here; otherwise the board's own
    // would be used.
    const ServingTicket ticket{.items = items,
                               .serial = serial,
                               .tableName = tableName,
                               .employee = employee,
                               .guests = guests,
                               .checkNumber = checkNumber,
                               .checkName = checkName,
                               .title = title,
                               .reprint = true,
                               .labels = {nameLabel, name2Label, quantityLabel, quantityLabel2, unitLabel, descLabel},
                               .printer = printer,
                               .last = last};
    return SendServingTicket(printer, ticket, last);
}

bool SendServingTicket(const PrinterInfo& printer, const ServingTicket& ticket, bool last)
{
    // Refused and Failed both become false; a caller that must tell them apart uses
    // DeliverServingTicket.
    return DeliverServingTicket(printer, ticket, last) == PrintTaskResult::Stored;
}

int qv::tickets::DocumentItemCount(const JsonValue& document)
{
    const JsonValue* items = document.find(QStringLiteral("items"));
    return items && items->kind() == kJsonArray ? static_cast<int>(items->size()) : 0;
}

// Fills a part with items in order until the next would pass maxChars. With an empty-items text of
// 100, three items of 40 and a limit of 190, the first two reach 100 + 40 + 41 = 181; the third
// would make 222 and opens a second part of 140.
QStringList qv::tickets::SplitServingDocument(const JsonValue& document, int maxChars)
{
    const QString whole = document.ToText();
    const int count = DocumentItemCount(document);
    if (whole.size() <= maxChars || count < 2)
        return {whole};
    const JsonValue& items = *document.find(QStringLiteral("items"));
    // The copy keeps the other members, so each part repeats the ticket's head.
    JsonValue part = document;
    part[QStringLiteral("items")].MakeArray();
    // The text of a part is the empty-items text with the items and their commas inside.
    const qsizetype frame = part.ToText().size();
    QStringList parts;
    qsizetype length = frame;
    int inPart = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype itemLength = items.at(static_cast<size_t>(i)).ToText().size();
        const qsizetype added = itemLength + (inPart > 0 ? 1 : 0);
        // A part takes its first item whatever its length, so one long item can give a part above
        // maxChars, but no part is empty.
        if (inPart > 0 && length + added > maxChars) {
            parts << part.ToText();
            part[QStringLiteral("items")].MakeArray();
            length = frame;
            inPart = 0;
        }
        part[QStringLiteral("items")].Append(items.at(static_cast<size_t>(i)));
        // The comma is counted anew, because an item that opened a new part has none.
        length += itemLength + (inPart > 0 ? 1 : 0);
        ++inPart;
    }
    parts << part.ToText();
    return parts;
}

PrintTaskResult DeliverServingTicket(const PrinterInfo& printer, const ServingTicket& ticket, bool last)
{
    // The time is taken at each call, so a retried delivery carries the time of its own attempt.
    return StorePrintTask(qv::tickets::BuildServingDocument(printer, ticket, QDateTime::currentDateTime()), last);
}
