// Serving ticket composition: the item pairs, the head, and what reaches the queue.
#include "tickets/TicketComposer.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Quantity is fixed at 3 with none served. The served amount goes to the composer as a separate
// argument, so a ticket that shows 2 cannot have taken it from the line.
OrderDetailInfo makeLine(const QString& id, const QString& head, const QString& menuItem, const QString& name,
                         const QString& price, const QString& description = {}, const QString& unit = QStringLiteral("份"))
{
    OrderDetailInfo line;
    line.order_detail_id = id;
    line.order_head_id = head;
    line.menu_item_id = menuItem;
    line.menu_item_name = name;
    line.product_price = price;
    line.description = description;
    line.unit = unit;
    line.quantity = QStringLiteral("3");
    line.ready_qty = QStringLiteral("0");
    return line;
}

// A condiment is an order line too, tied to its dish by the owner's order_detail_id. Its order is
// fixed at "1" while the dish lines here use "77" or "78", so a match in these tests rests on the
// owner id alone.
OrderDetailInfo makeCondiment(const QString& id, const QString& owner, const QString& name)
{
    OrderDetailInfo c = makeLine(id, QStringLiteral("1"), QStringLiteral("900"), name, QStringLiteral("0"));
    c.condiment_belong_item = owner;
    return c;
}

// The fallback text keeps a pair that is absent apart from one whose value is empty. Tests that
// expect an empty second name would otherwise pass even if the pair were dropped.
QString valueOf(const TicketItem& item, const QString& label)
{
    for (const auto& [l, v] : item)
        if (l == label)
            return v;
    return QStringLiteral("<missing>");
}

class TicketComposerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OrderHeadInfo order;
        order.order_head_id = QStringLiteral("77");
        order.table_name = QStringLiteral("A12");
        order.open_employee_name = QStringLiteral("Lin");
        order.customer_num = QStringLiteral("4");
        order.check_number = QStringLiteral("1005");
        order.check_name = QStringLiteral("Birthday");
        orders.emplace(order.order_head_id, order);

        condiments.push_back(makeCondiment(QStringLiteral("11"), QStringLiteral("10"), QStringLiteral("Spicy")));
        condiments.push_back(makeCondiment(QStringLiteral("12"), QStringLiteral("99"), QStringLiteral("Other")));
        condiments.push_back(makeCondiment(QStringLiteral("13"), QStringLiteral("10"), QStringLiteral("NoOnion")));
        // "100" must not match the line "10": the owner comparison is on the whole text.
        condiments.push_back(makeCondiment(QStringLiteral("14"), QStringLiteral("100"), QStringLiteral("Wrong")));

        // The key is a number while a line carries its menu_item_id as text, so the composer has
        // to read "501" as 501 before it can find the second name.
        names.emplace(501, std::make_pair(QStringLiteral("宫保鸡丁"), QStringLiteral("Kung Pao")));
        // The sources point at the fixture's own members, so an entry that a test adds to `names`
        // later is seen by the composer without setting the pointer again.
        sources.orders = &orders;
        sources.condiments = &condiments;
        sources.itemNames = &names;
    }

    OrderHeadMap orders;
    OrderDetailList condiments;
    ItemNameTable names;
    TicketSources sources;
    PrintQueue queue;
};

TEST_F(TicketComposerTest, ItemHoldsThePairsInOrder)
{
    const OrderDetailInfo line = makeLine(QStringLiteral("10"), QStringLiteral("77"), QStringLiteral("501"),
                                          QStringLiteral("宫保鸡丁"), QStringLiteral("12.50"), QStringLiteral("Fast"));
    const TicketItem item = qv::tickets::MakeServingTicketItem(line, 2.0f, sources);

    const std::vector<std::pair<QString, QString>> expected{
        {QStringLiteral("菜品名称"), QStringLiteral("宫保鸡丁")},
        {QStringLiteral("菜品名称2"), QStringLiteral("Kung Pao")},
        {QStringLiteral("规格"), QStringLiteral("份")},
        {QStringLiteral("上菜数量"), QStringLiteral("2.000000")},
        {QStringLiteral("描述"), QStringLiteral("Spicy NoOnion Fast")},
        {QStringLiteral("order_detail_id"), QStringLiteral("10")},
        {QStringLiteral("menu_item_id"), QStringLiteral("501")},
        {QStringLiteral("price"), QStringLiteral("12.50")},
        {QStringLiteral("total"), QStringLiteral("25.000000")},
    };
    // Has to stop the test on a mismatch, because the loop below indexes `item` by the expected
    // size and would run past the end of a shorter one.
    ASSERT_EQ(item.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(item[i].first, expected[i].first) << "pair " << i;
        EXPECT_EQ(item[i].second, expected[i].second) << "pair " << i;
    }
}

// The served amounts used below, such as 1.5 and 0.25, are exact in binary, so the six-decimal
// texts can be compared without a tolerance.
struct AmountCase {
    const char* price;
    float served;
    const char* quantityText;
    const char* totalText;
};

// Adds the parameter through WithParamInterface, since TicketComposerTest already derives from
// ::testing::Test and TestWithParam would bring in that base a second time. SetUp() still runs for
// each case.
class TicketAmounts : public TicketComposerTest, public ::testing::WithParamInterface<AmountCase> {};

TEST_P(TicketAmounts, QuantityAndTotalAreSixDecimalTexts)
{
    const AmountCase& c = GetParam();
    const OrderDetailInfo line = makeLine(QStringLiteral("10"), QStringLiteral("77"), QStringLiteral("501"),
                                          QStringLiteral("x"), QString::fromUtf8(c.price));
    const TicketItem item = qv::tickets::MakeServingTicketItem(line, c.served, sources);
    EXPECT_EQ(valueOf(item, QStringLiteral("上菜数量")), QString::fromUtf8(c.quantityText));
    EXPECT_EQ(valueOf(item, QStringLiteral("total")), QString::fromUtf8(c.totalText));
    EXPECT_EQ(valueOf(item, QStringLiteral("price")), QString::fromUtf8(c.price)) << "price travels as read";
}

// The price is read from the front of the text: "  7x" skips the blanks and stops at x, so 7 times
// 2 gives 14. "abc" and the empty text hold no number and count as 0. A negative price is kept, so
// -4 times 0.5 gives -2.
INSTANTIATE_TEST_SUITE_P(Amounts, TicketAmounts,
                         ::testing::Values(AmountCase{"12.5", 1.5f, "1.500000", "18.750000"},
                                           AmountCase{"12.50", 1.0f, "1.000000", "12.500000"},
                                           AmountCase{"0", 3.0f, "3.000000", "0.000000"},
                                           AmountCase{"abc", 2.0f, "2.000000", "0.000000"},
                                           AmountCase{"  7x", 2.0f, "2.000000", "14.000000"},
                                           AmountCase{"-4", 0.5f, "0.500000", "-2.000000"},
                                           AmountCase{"", 0.25f, "0.250000", "0.000000"}));

// The ticket reads the line's numbers as the rest of the station does (app/TextNumbers.h):
// "inf" and "nan" are no prices, an id beyond int is clamped rather than wrapped onto
// another dish, and a price too large for a double is the reader's infinity.
struct ReadingCase {
    const char* menuItemId;
    const char* price;
    // Tells which id the text was read as, because each entry of the name table has a different
    // second name. Empty means that no entry was found.
    const char* secondName;
    const char* totalText;  // for 2 units
};

TEST_F(TicketComposerTest, NumbersAreReadAsTheStationReadsThem)
{
    // These entries make a wrong reading visible. Without the two limits, a clamped id would find
    // no name and look just like id 0. With -501 present, reading "+-501" as either 501 or -501
    // would produce a name, whereas the case expects none.
    names.emplace(INT_MAX, std::make_pair(QStringLiteral("max"), QStringLiteral("Highest id")));
    names.emplace(INT_MIN, std::make_pair(QStringLiteral("min"), QStringLiteral("Lowest id")));
    names.emplace(-501, std::make_pair(QStringLiteral("neg"), QStringLiteral("Negative id")));
    // " +501x" and " +3.25kg" show that one leading sign is accepted and that reading stops at the
    // first foreign character: 3.25 times 2 is 6.5. The written word "inf" counts as 0, but 1e999
    // overflows to infinity and doubling leaves it there, hence the total "inf". In the other
    // direction 1e-999 is too small for a double and ends as 0.
    const ReadingCase cases[] = {
        {"501", "12.5", "Kung Pao", "25.000000"},
        {" +501x", " +3.25kg", "Kung Pao", "6.500000"},
        {"4294967797", "1", "Highest id", "2.000000"},  // 2^32 + 501: cut to int, dish 501
        {"99999999999999999999", "1", "Highest id", "2.000000"},
        {"-99999999999", "1", "Lowest id", "2.000000"},
        {"501", "inf", "Kung Pao", "0.000000"},
        {"501", "-infinity", "Kung Pao", "0.000000"},
        {"501", "nan", "Kung Pao", "0.000000"},
        {"501", "1e999", "Kung Pao", "inf"},
        {"501", "-1e999", "Kung Pao", "-inf"},
        {"501", "1e-999", "Kung Pao", "0.000000"},
        {"501", "+-4", "Kung Pao", "0.000000"},
        {"+-501", "1", "", "2.000000"},  // one sign only: no number, id 0
    };
    // The rows share one test, so the checks are EXPECT and print the id and price: a failing row
    // is named and the rest still run.
    for (const ReadingCase& c : cases) {
        const OrderDetailInfo line =
            makeLine(QStringLiteral("10"), QStringLiteral("77"), QString::fromUtf8(c.menuItemId), QStringLiteral("x"),
                     QString::fromUtf8(c.price));
        const TicketItem item = qv::tickets::MakeServingTicketItem(line, 2.0f, sources);
        EXPECT_EQ(valueOf(item, QStringLiteral("菜品名称2")), QString::fromUtf8(c.secondName))
            << c.menuItemId << " / " << c.price;
        EXPECT_EQ(valueOf(item, QStringLiteral("total")), QString::fromUtf8(c.totalText))
            << c.menuItemId << " / " << c.price;
        EXPECT_EQ(valueOf(item, QStringLiteral("menu_item_id")), QString::fromUtf8(c.menuItemId))
            << "the id travels as read";
        EXPECT_EQ(valueOf(item, QStringLiteral("price")), QString::fromUtf8(c.price)) << "the price travels as read";
    }
}

TEST_F(TicketComposerTest, DescriptionWithoutCondimentsIsTheLinesOwn)
{
    OrderDetailInfo line = makeLine(QStringLiteral("20"), QStringLiteral("77"), QStringLiteral("501"),
                                    QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("少盐"));
    EXPECT_EQ(qv::tickets::ServingDescription(line, &condiments), QStringLiteral("少盐"));
    line.description.clear();
    EXPECT_EQ(qv::tickets::ServingDescription(line, &condiments), QString());
    line.order_detail_id = QStringLiteral("99");
    EXPECT_EQ(qv::tickets::ServingDescription(line, &condiments), QStringLiteral("Other "));
    // Without a condiment list only the line's own description is left, and that was cleared
    // above.
    EXPECT_EQ(qv::tickets::ServingDescription(line, nullptr), QString());
}

TEST_F(TicketComposerTest, DishWithoutItemNameEntryHasEmptySecondName)
{
    // "502" is a proper id with no entry, while "abc" and the empty text are no numbers at all.
    // All three must still yield the pair, with an empty value.
    for (const char* id : {"502", "abc", ""}) {
        const OrderDetailInfo line = makeLine(QStringLiteral("10"), QStringLiteral("77"), QString::fromUtf8(id),
                                              QStringLiteral("x"), QStringLiteral("1"));
        const TicketItem item = qv::tickets::MakeServingTicketItem(line, 1.0f, sources);
        EXPECT_EQ(valueOf(item, QStringLiteral("菜品名称2")), QString()) << id;
    }
    // A copy, so clearing the pointer leaves the fixture's sources as they were. Id 501 has a name
    // in the table, so the empty result below comes from the missing table alone.
    TicketSources noNames = sources;
    noNames.itemNames = nullptr;
    const OrderDetailInfo line = makeLine(QStringLiteral("10"), QStringLiteral("77"), QStringLiteral("501"),
                                          QStringLiteral("x"), QStringLiteral("1"));
    EXPECT_EQ(valueOf(qv::tickets::MakeServingTicketItem(line, 1.0f, noNames), QStringLiteral("菜品名称2")), QString());
}

TEST_F(TicketComposerTest, PrintServingDishQueuesOneTicketPerCallInOrder)
{
    const OrderDetailInfo first = makeLine(QStringLiteral("10"), QStringLiteral("77"), QStringLiteral("501"),
                                           QStringLiteral("A"), QStringLiteral("5"));
    // Neither order 78 nor dish 502 is known to the sources. The call must still queue a ticket,
    // since the item comes from the line itself.
    const OrderDetailInfo second = makeLine(QStringLiteral("30"), QStringLiteral("78"), QStringLiteral("502"),
                                            QStringLiteral("B"), QStringLiteral("6"));
    ASSERT_TRUE(PrintServingDish(first, 3.0f, sources, QStringLiteral("上菜信息"), queue));
    ASSERT_TRUE(PrintServingDish(second, 1.0f, sources, QStringLiteral("上菜信息"), queue));

    const auto tickets = queue.snapshot();
    ASSERT_EQ(tickets.size(), 2u);

    const ServingTicket& a = tickets[0];
    // The serial is the line's order_head_id, and the remaining head fields come from the order
    // found under that text.
    EXPECT_EQ(a.serial, QStringLiteral("77"));
    EXPECT_EQ(a.tableName, QStringLiteral("A12"));
    EXPECT_EQ(a.employee, QStringLiteral("Lin"));
    EXPECT_EQ(a.guests, QStringLiteral("4"));
    EXPECT_EQ(a.checkNumber, QStringLiteral("1005"));
    EXPECT_EQ(a.checkName, QStringLiteral("Birthday"));
    EXPECT_EQ(a.title, QStringLiteral("上菜信息"));
    ASSERT_EQ(a.items.size(), 1u);
    EXPECT_EQ(valueOf(a.items[0], QStringLiteral("order_detail_id")), QStringLiteral("10"));
    EXPECT_EQ(valueOf(a.items[0], QStringLiteral("上菜数量")), QStringLiteral("3.000000"));

    // Order 78 is not in the map: the head keeps only its serial.
    const ServingTicket& b = tickets[1];
    EXPECT_EQ(b.serial, QStringLiteral("78"));
    EXPECT_TRUE(b.tableName.isEmpty());
    EXPECT_TRUE(b.employee.isEmpty());
    EXPECT_TRUE(b.guests.isEmpty());
    EXPECT_TRUE(b.checkNumber.isEmpty());
    EXPECT_TRUE(b.checkName.isEmpty());
    ASSERT_EQ(b.items.size(), 1u);
    EXPECT_EQ(valueOf(b.items[0], QStringLiteral("菜品名称")), QStringLiteral("B"));
}

TEST_F(TicketComposerTest, AddToOneTableAppendsItemsAndLeavesTheHead)
{
    // The caller owns this ticket and passes it to each call, so the items gather in call order.
    // Order 77 is in the map, so the table name that stays empty below shows that adding an item
    // does not look up the head.
    ServingTicket ticket;
    ticket.title = QStringLiteral("T");
    ticket.serial = QStringLiteral("77");
    const OrderDetailInfo a = makeLine(QStringLiteral("10"), QStringLiteral("77"), QStringLiteral("501"),
                                       QStringLiteral("A"), QStringLiteral("5"));
    const OrderDetailInfo b = makeLine(QStringLiteral("15"), QStringLiteral("77"), QStringLiteral("502"),
                                       QStringLiteral("B"), QStringLiteral("2"));
    ASSERT_TRUE(Add2OneTablePrintServingDish(a, 1.0f, sources, ticket));
    ASSERT_TRUE(Add2OneTablePrintServingDish(b, 2.5f, sources, ticket));

    ASSERT_EQ(ticket.items.size(), 2u);
    EXPECT_EQ(valueOf(ticket.items[0], QStringLiteral("order_detail_id")), QStringLiteral("10"));
    EXPECT_EQ(valueOf(ticket.items[1], QStringLiteral("order_detail_id")), QStringLiteral("15"));
    // Price 2 times 2.5 served is 5: each item is totalled on its own, with nothing carried over
    // from the first.
    EXPECT_EQ(valueOf(ticket.items[1], QStringLiteral("total")), QStringLiteral("5.000000"));
    EXPECT_EQ(ticket.title, QStringLiteral("T"));
    EXPECT_TRUE(ticket.tableName.isEmpty()) << "the caller fills the head";
    EXPECT_TRUE(queue.snapshot().empty()) << "the caller queues the combined ticket";
}

TEST_F(TicketComposerTest, FillTicketHeadCopiesTheOrderFields)
{
    ServingTicket ticket;
    qv::tickets::FillTicketHead(ticket, QStringLiteral("77"), &orders);
    EXPECT_EQ(ticket.serial, QStringLiteral("77"));
    EXPECT_EQ(ticket.tableName, QStringLiteral("A12"));
    EXPECT_EQ(ticket.checkName, QStringLiteral("Birthday"));

    // A fresh ticket, so the empty table name below does not depend on whether the call clears
    // fields filled earlier. The serial is set even though no order is found.
    ServingTicket unknown;
    qv::tickets::FillTicketHead(unknown, QStringLiteral("7"), &orders);  // text key: "7" is not "77"
    EXPECT_EQ(unknown.serial, QStringLiteral("7"));
    EXPECT_TRUE(unknown.tableName.isEmpty());
}

}  // namespace
