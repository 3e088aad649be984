// What the table serving dialog lists, prints and undoes, without any window.
#include "tables/TableServing.h"

#include <gtest/gtest.h>

using namespace qv::tables;

namespace {
// Builds one order line from the fields the tests vary. Unit, price and the other fixed values are
// the same for each line, so an expected total can be worked out from the 12.5 price alone. An
// empty `end` stands for a dish not yet served.
OrderDetailInfo line(const char* id, const char* item, const char* quantity, const char* ready, const char* end,
                     bool history = false)
{
    OrderDetailInfo l;
    l.order_detail_id = QString::fromLatin1(id);
    l.menu_item_id = QString::fromLatin1(item);
    l.quantity = QString::fromLatin1(quantity);
    l.ready_qty = QString::fromLatin1(ready);
    l.end_time = QString::fromLatin1(end);
    // The name is derived from the item id, so a row's name cell shows which line it came from:
    // item 101 gives "dish 101".
    l.menu_item_name = QStringLiteral("dish ") + l.menu_item_id;
    l.unit = QStringLiteral("份");
    l.product_price = QStringLiteral("12.5");
    l.fromHistory = history;
    return l;
}
}  // namespace

TEST(TableServingRows, ServedAndUnservedQuantities)
{
    OrderDetailList lines = {
        line("1", "101", "3", "1", ""),  // 3 ordered, 1 served: 2.00 to serve
        line("2", "102", "2", "2.000000", "2024-05-15 18:00:00"),  // served: its ready_qty
        line("3", "103", "1", "", "2024-05-15 18:00:00"),  // served, empty ready_qty: "0"
        line("4", "-3", "0", "", ""),  // added-dish marker: never listed
        line("5", "104", "1.5", "", ""),
    };
    const std::vector<ServingRow> rows = ServingRows(lines);
    // Fatal on a mismatch, because the loop below indexes `expect`, which has four entries.
    ASSERT_EQ(rows.size(), 4u);
    struct Expect {
        bool served;
        const char* quantity;
        qint64 data;
    } expect[] = {{false, "2.00", 1}, {true, "2.000000", 2}, {true, "0", 3}, {false, "1.50", 5}};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].served, expect[i].served);
        // An unserved row shows quantity minus ready quantity with two decimals, so 1.5 with
        // nothing ready gives "1.50". A served row shows its ready_qty text unchanged, hence the
        // six decimals of "2.000000".
        EXPECT_EQ(rows[i].cells[2], QString::fromLatin1(expect[i].quantity));
        EXPECT_EQ(rows[i].itemData, expect[i].data);
    }
    EXPECT_EQ(rows[0].cells[0], QStringLiteral("dish 101"));
    EXPECT_EQ(rows[0].cells[1], QStringLiteral("101"));
    EXPECT_EQ(rows[0].cells[3], QStringLiteral("份"));
}

TEST(TableServingCondiments, NamesGoAheadOfTheDescriptionAndTheLinesGo)
{
    OrderDetailList lines = {line("10", "101", "1", "", ""), line("11", "901", "1", "", ""),
                             line("12", "902", "1", "", ""), line("13", "102", "1", "", "")};
    lines[0].description = QStringLiteral("快");
    lines[1].condiment_belong_item = QStringLiteral("10");
    lines[1].menu_item_name = QStringLiteral("加辣");
    lines[2].condiment_belong_item = QStringLiteral("10");
    lines[2].menu_item_name = QStringLiteral("走葱");
    const std::deque<QString> condiments = {QStringLiteral("901"), QStringLiteral("902")};
    AttachCondiments(lines, condiments);
    EraseCondimentLines(lines, condiments);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].description, QStringLiteral("加辣 走葱 快"));
    EXPECT_EQ(lines[1].order_detail_id, QStringLiteral("13"));
    // A dish without condiments gets no stray separator in its description.
    EXPECT_EQ(lines[1].description, QString());
}

// Compared as numbers, "0901" and "901" would be equal and both lines would be erased.
TEST(TableServingCondiments, IdsCompareAsText)
{
    OrderDetailList lines = {line("1", "0901", "1", "", ""), line("2", "901", "1", "", "")};
    EraseCondimentLines(lines, {QStringLiteral("901")});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].menu_item_id, QStringLiteral("0901"));
}

TEST(TableServingTickets, RowItemCarriesColumnsIdsSecondNameAndTotal)
{
    const OrderDetailList lines = {line("57", "101", "3", "1", "")};
    // Keyed by the numeric menu item id; the second string of the pair becomes the ticket's second
    // name.
    const ItemNameTable names = {{101, {QStringLiteral("宫保鸡丁"), QStringLiteral("Kung Pao Chicken")}}};
    const QStringList titles = {"菜品名称", "菜品编码", "未上数量", "规格", "描述"};
    const QStringList cells = {"dish 101", "101", "2.00", "份", "加辣 "};
    const TicketItem item = ListRowItem(titles, cells, 57, lines, names);
    // Five column pairs come first, in title order, followed by five added pairs, so the fixed
    // indexes below depend on this size.
    ASSERT_EQ(item.size(), 10u);
    EXPECT_EQ(item[2], std::make_pair(QStringLiteral("未上数量"), QStringLiteral("2.00")));
    EXPECT_EQ(item[5], std::make_pair(QStringLiteral("order_detail_id"), QStringLiteral("57")));
    EXPECT_EQ(item[6], std::make_pair(QStringLiteral("menu_item_id"), QStringLiteral("101")));
    EXPECT_EQ(item[7], std::make_pair(QStringLiteral("菜品名称2"), QStringLiteral("Kung Pao Chicken")));
    EXPECT_EQ(item[8], std::make_pair(QStringLiteral("price"), QStringLiteral("12.5")));
    // The total uses the quantity shown in the row, not the ordered one: 2.00 * 12.5 = 25, where
    // the ordered 3 would give 37.5.
    EXPECT_EQ(item[9], std::make_pair(QStringLiteral("total"), QStringLiteral("25.000000")));

    // A row whose line is gone keeps its column pairs only; a dish without names an empty name 2.
    EXPECT_EQ(ListRowItem(titles, cells, 99, lines, names).size(), 5u);
    EXPECT_EQ(ListRowItem(titles, cells, 57, lines, {})[7].second, QString());
}

// The selected ids are split by each line's fromHistory flag and joined with commas. The batch of
// current lines precedes the history batch, and a side with no ids gives no batch at all.
TEST(TableServingUndo, EachRowGoesBackInItsOwnTable)
{
    const OrderDetailList lines = {line("56", "101", "1", "1", "x"), line("57", "101", "1", "1", "x", true),
                                   line("58", "102", "1", "1", "x"), line("59", "103", "1", "1", "x", true)};
    struct Case {
        std::vector<qint64> selected;
        std::vector<std::pair<bool, QString>> batches;
    } cases[] = {
        {{}, {}},
        {{56, 58}, {{false, "56,58"}}},
        {{57, 59}, {{true, "57,59"}}},
        {{56, 57, 58, 59}, {{false, "56,58"}, {true, "57,59"}}},
        {{57, 77}, {{true, "57"}}},  // a row whose line is not known is left alone
    };
    for (const Case& c : cases) {
        const std::vector<UndoBatch> batches = UndoBatches(c.selected, lines);
        ASSERT_EQ(batches.size(), c.batches.size());
        for (size_t i = 0; i < batches.size(); ++i) {
            EXPECT_EQ(batches[i].fromHistory, c.batches[i].first);
            EXPECT_EQ(batches[i].ids, c.batches[i].second);
        }
    }
}

TEST(TableServingReprint, TwoPrintersTwoCopiesGiveEightTicketsInOrder)
{
    const std::vector<ReprintStep> plan = ReprintPlan(2, 2, true, true);
    std::vector<std::tuple<int, int, ReprintStep::Kind>> documents;
    int pauses = 0;
    for (const ReprintStep& s : plan) {
        // Pauses are only counted, so their position between the documents is not checked here.
        if (s.kind == ReprintStep::Pause)
            ++pauses;
        else
            documents.emplace_back(s.printer, s.copy, s.kind);
    }
    // Printers form the outer loop, copies the inner one, and within a copy the served ticket
    // precedes the unserved one: 2 * 2 * 2 = 8 documents.
    const std::vector<std::tuple<int, int, ReprintStep::Kind>> expected = {
        {0, 0, ReprintStep::Served},   {0, 0, ReprintStep::Unserved}, {0, 1, ReprintStep::Served},
        {0, 1, ReprintStep::Unserved}, {1, 0, ReprintStep::Served},   {1, 0, ReprintStep::Unserved},
        {1, 1, ReprintStep::Served},   {1, 1, ReprintStep::Unserved}};
    EXPECT_EQ(documents, expected);
    // One pause per printer and copy, 2 * 2 = 4, not one per document.
    EXPECT_EQ(pauses, 4);
}

TEST(TableServingReprint, OnlyTheFinalDocumentIsMarkedLast)
{
    struct Case {
        int printers, copies;
        bool served, unserved;
        ReprintStep::Kind lastKind;
    } cases[] = {{2, 2, true, true, ReprintStep::Unserved},
                 {1, 1, true, false, ReprintStep::Served},
                 {3, 1, false, true, ReprintStep::Unserved}};
    for (const Case& c : cases) {
        const std::vector<ReprintStep> plan = ReprintPlan(c.printers, c.copies, c.served, c.unserved);
        int marked = 0;
        for (const ReprintStep& s : plan)
            marked += s.last ? 1 : 0;
        EXPECT_EQ(marked, 1);
        // Searching from the end skips any pause that follows the final document, since the mark
        // belongs on a document.
        const auto last =
            std::find_if(plan.rbegin(), plan.rend(), [](const ReprintStep& s) { return s.kind != ReprintStep::Pause; });
        ASSERT_NE(last, plan.rend());
        EXPECT_TRUE(last->last);
        EXPECT_EQ(last->kind, c.lastKind);
        // Printer indexes start at 0, so with three printers the last document goes to printer 2.
        EXPECT_EQ(last->printer, c.printers - 1);
    }
}

// Zero and negative copy counts act alike: each printer gets a single NoCopies step, with no
// documents or pauses, even though both tickets are requested.
TEST(TableServingReprint, NoCopiesIsReportedOncePerPrinter)
{
    for (int copies : {0, -1}) {
        const std::vector<ReprintStep> plan = ReprintPlan(2, copies, true, true);
        ASSERT_EQ(plan.size(), 2u);
        EXPECT_EQ(plan[0].kind, ReprintStep::NoCopies);
        EXPECT_EQ(plan[1].kind, ReprintStep::NoCopies);
        EXPECT_EQ(plan[1].printer, 1);
    }
    // Nothing selected still pauses per copy but writes nothing.
    for (const ReprintStep& s : ReprintPlan(1, 2, false, false))
        EXPECT_EQ(s.kind, ReprintStep::Pause);
}
