// The send_order document of a serving ticket: members, their order and their texts.
#include "tickets/ServingDocument.h"
#include "tickets/TicketComposer.h"

#include "TicketsTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The 59 seconds show that the document's time is cut to the minute: 19:05:59 must come out as
// 19:05, not 19:06.
const QDateTime kNow(QDate(2026, 3, 4), QTime(19, 5, 59));

// Sets only the members a printer of connection type 2 puts into the document; the expected texts
// for it go straight from printer to head, with no port settings.
PrinterInfo byName()
{
    PrinterInfo p;
    p.connectionType = 2;
    p.paperWidth = 80;
    p.name = QStringLiteral("PASS-80");
    return p;
}

// The ids tie in with the fixture: head 15 is the order SetUp() files, and item 301 is the key a
// test uses in names. The ordered quantity of 3 differs from the served amounts passed to
// composed(), so a document that showed the ordered quantity would fail.
OrderDetailInfo line(const QString& id, const QString& name, const QString& price, const QString& description = {})
{
    OrderDetailInfo l;
    l.order_detail_id = id;
    l.order_head_id = QStringLiteral("15");
    l.menu_item_id = QStringLiteral("301");
    l.menu_item_name = name;
    l.product_price = price;
    l.description = description;
    l.unit = QStringLiteral("份");
    l.quantity = QStringLiteral("3");
    l.ready_qty = QStringLiteral("0");
    return l;
}

QString boardDocument(const PrinterInfo& printer, const ServingTicket& t)
{
    return qv::tickets::BuildServingDocument(printer, t, kNow).ToText();
}

// sources holds pointers to the fixture's own containers, so a test may fill condiments or names
// after SetUp() and composed() still sees the entries.
class ServingDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OrderHeadInfo order;
        order.order_head_id = QStringLiteral("15");
        order.table_name = QStringLiteral("A12");
        order.open_employee_name = QStringLiteral("Lin");
        order.customer_num = QStringLiteral("4");
        order.check_number = QStringLiteral("1005");
        orders.emplace(order.order_head_id, order);
        sources.orders = &orders;
        sources.condiments = &condiments;
        sources.itemNames = &names;
    }
    // Takes the ticket the way a served dish makes it: PrintServingDish() must report success and
    // leave exactly one ticket in a queue that was never opened on a folder. An empty queue yields
    // a default ticket, so the test fails on its expectations instead of calling front() on
    // nothing.
    ServingTicket composed(const OrderDetailInfo& l, float served)
    {
        PrintQueue queue;
        EXPECT_TRUE(PrintServingDish(l, served, sources, QStringLiteral("上菜信息"), queue));
        auto tickets = queue.snapshot();
        EXPECT_EQ(tickets.size(), 1u);
        return tickets.empty() ? ServingTicket{} : tickets.front();
    }
    OrderHeadMap orders;
    OrderDetailList condiments;
    ItemNameTable names;
    TicketSources sources;
};

// Amounts lose their fraction while the quantity keeps two decimals: 12.5 becomes 12, 1.5 becomes
// 1.50, and 1.5 x 12.5 = 18.75 becomes 18, not 19.
TEST_F(ServingDocumentTest, OneLineTicketForANamedPrinterExactly)
{
    const ServingTicket t =
        composed(line(QStringLiteral("9001"), QStringLiteral("宫保鸡丁"), QStringLiteral("12.5")), 1.5f);
    EXPECT_EQ(boardDocument(byName(), t),
              QStringLiteral(R"({"template":"send_order","printer_type":2,"paper_width":80,"printer":"PASS-80",)"
                             R"("head":"上菜信息","serial":15,"tbl_name":"A12","emp_name":"Lin","chk_num":1005,)"
                             R"("gst_num":4,"time":"2026-03-04 19:05","items":[{"name":"宫保鸡丁","unit":"份",)"
                             R"("num":1.50,"print_id":9001,"id":301,"price":12,"total":18}]})"));
}

// For connection type 0 the port settings stand between printer and head, and tableNumber goes out
// as cut_paper. The nearly empty ticket also shows the fallbacks: unset texts stay as empty
// strings, unset numbers become 0, and no items give an empty array. chk_name appears here because
// checkName is set, with its quotes escaped.
TEST_F(ServingDocumentTest, SerialPrinterCarriesItsPortSettingsAndCutPaper)
{
    PrinterInfo com;
    com.connectionType = 0;
    com.paperWidth = 58;
    com.name = QStringLiteral("COM2");
    com.baudRate = 9600;
    com.parity = 1;
    com.dataBits = 8;
    com.stopBits = 2;
    com.flowControl = 3;
    com.tableNumber = 7;
    ServingTicket t;
    // Text without a leading number becomes serial 0 rather than a quoted string.
    t.serial = QStringLiteral("x");
    t.checkName = QStringLiteral("Birthday \"A\"");
    t.title = QStringLiteral("T");
    EXPECT_EQ(
        boardDocument(com, t),
        QStringLiteral(R"({"template":"send_order","printer_type":0,"paper_width":58,"printer":"COM2",)"
                       R"("baud_rate":9600,"parity_type":1,"num_data_bit":8,"num_stop_bits":2,"flow_control":3,)"
                       R"("cut_paper":7,"head":"T","serial":0,"tbl_name":"","emp_name":"","chk_name":"Birthday \"A\"",)"
                       R"("chk_num":0,"gst_num":0,"time":"2026-03-04 19:05","items":[]})"));
}

// The desc member joins the condiment names in list order and then the dish's own description,
// separated by spaces: Spicy, NoOnion, Fast.
TEST_F(ServingDocumentTest, CondimentsAndSecondNameReachTheItem)
{
    OrderDetailInfo dish =
        line(QStringLiteral("9001"), QStringLiteral("Noodles"), QStringLiteral("8"), QStringLiteral("Fast"));
    for (const auto& [id, name] : {std::pair{"9002", "Spicy"}, std::pair{"9003", "NoOnion"}}) {
        OrderDetailInfo c = line(QString::fromLatin1(id), QString::fromLatin1(name), QStringLiteral("0"));
        // Links the condiment to the dish through the dish's order_detail_id; both otherwise share
        // the same order head.
        c.condiment_belong_item = QStringLiteral("9001");
        condiments.push_back(c);
    }
    // The key is the dish's menu_item_id as a number, and the second entry becomes name2.
    names[301] = {QStringLiteral("Noodles"), QStringLiteral("面条")};
    const QString text = boardDocument(byName(), composed(dish, 2.0f));
    EXPECT_TRUE(text.endsWith(
        QStringLiteral(R"("items":[{"name":"Noodles","name2":"面条","unit":"份","num":2.00,)"
                       R"("desc":"Spicy NoOnion Fast","print_id":9001,"id":301,"price":8,"total":16}]})")))
        << text.toStdString();
}

TEST_F(ServingDocumentTest, LabelsDecideTheMembersFirstMatchWins)
{
    // The table dialog's captions; a second quantity label; an unknown label is ignored; an
    // item without any known label is left out.
    const TicketLabels labels{QStringLiteral("Dish"),   QStringLiteral("Dish2"), QStringLiteral("Qty"),
                              QStringLiteral("Served"), QStringLiteral("Unit"),  QStringLiteral("Dish")};
    // Built by hand instead of through composed(), because the labels and the odd values must
    // reach the document unchanged.
    ServingTicket reprint;
    reprint.reprint = true;
    reprint.labels = labels;
    // Leading space and trailing letters are dropped, which leaves 42.
    reprint.serial = QStringLiteral(" 42z");
    // Dish is both the first and the sixth label, and its value must land in name. Served fills
    // num, where -2.255 with its stray text becomes -2.25. The empty Dish2 leaves no name2, -3.9
    // is cut towards zero to -3, and the unreadable total stays in as 0. price and total are found
    // although labels doesn't list them.
    reprint.items = {
        {{QStringLiteral("Dish"), QStringLiteral("Soup")},
         {QStringLiteral("Served"), QStringLiteral(" -2.255abc")},
         {QStringLiteral("Dish2"), QString()},
         {QStringLiteral("colour"), QStringLiteral("red")},
         {QStringLiteral("price"), QStringLiteral("-3.9")},
         {QStringLiteral("total"), QStringLiteral("n/a")}},
        {{QStringLiteral("colour"), QStringLiteral("blue")}},
    };
    const QString text = qv::tickets::BuildServingDocument(byName(), reprint, kNow).ToText();
    EXPECT_TRUE(text.contains(QStringLiteral(R"("serial":42,)"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(R"("items":[{"name":"Soup","num":-2.25,"price":-3,"total":0}]})")))
        << text.toStdString();
}

}  // namespace
