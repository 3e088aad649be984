// Data the POS should not hold but sometimes does: text in numeric columns, very long
// texts, characters outside the Basic Multilingual Plane.
#include "db/DBSelect.h"
#include "tests/db/DbTestFixture.h"

namespace {

// Stores values in the test server that a well-kept POS would not hold, reads them back through
// CDBSelect and checks which rows survive and with what text. Each test prepares its tables with
// db(), runs one or more selects and compares the records with a list of expected results. Number
// rules decide whether a line or table is kept, while ids, quantities and descriptions must come
// back as they were stored.
class BadInputTest : public DbTest {};

// All rows go in before a single read, so kept and dropped lines are judged from the same result.
// A text counts by its leading number: "lots" is 0 and drops the line, " 1.5kg" is above 0 and
// keeps it.
TEST_F(BadInputTest, NonNumericTextInNumericColumnsCountsAsZero)
{
    // A POS that keeps these columns as text.
    ASSERT_TRUE(db().exec("ALTER TABLE order_detail MODIFY menu_item_id VARCHAR(16), MODIFY quantity VARCHAR(16), "
                          "MODIFY is_send VARCHAR(16)"));
    struct Case {
        int id;
        const char* menuItem;
        const char* quantity;
        const char* isSend;
        bool accepted;
        const char* isSendText;  // as the record keeps it
    };
    // Row 5 has a quantity and a send flag that would each drop an ordinary line; the negative
    // item number alone keeps it. Row 7 shows that an empty is_send counts as not sent, just like
    // "yes".
    const Case cases[] = {
        {1, "101", "2", "1", true, "1"},
        {2, "abc", "2", "1", false, ""},      // item 0
        {3, "101", "lots", "1", false, ""},   // quantity 0
        {4, "101", "2", "yes", false, ""},    // not sent
        {5, "-3x", "none", "no", true, "0"},  // a marker (-3) whatever the rest says
        {6, " 7", " 1.5kg", "1", true, "1"},  // numeric prefixes count
        {7, "101", "2", "", false, ""},
    };
    for (const Case& c : cases)
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO order_detail (order_detail_id, menu_item_id, quantity, is_send, "
                                             "order_time) VALUES (%1, '%2', '%3', '%4', NOW())")
                                  .arg(c.id)
                                  .arg(QLatin1String(c.menuItem), QLatin1String(c.quantity), QLatin1String(c.isSend))));
    CDBSelect dbs;
    OrderDetailList out;
    ASSERT_TRUE(dbs.SelectOpenOrderLines(windowStart(), 0, out));
    for (const Case& c : cases) {
        // Found by id, because the order of the lines is not part of this test.
        const auto it = std::find_if(out.begin(), out.end(),
                                     [&](const OrderDetailInfo& l) { return l.order_detail_id == QString::number(c.id); });
        ASSERT_EQ(it != out.end(), c.accepted) << c.id;
        // A rejected case leaves the iterator at end(), which must not be dereferenced.
        if (it != out.end()) {
            // Unlike the two texts below, the send flag comes back as a number: "no" was stored
            // and "0" is expected.
            EXPECT_EQ(it->is_send, c.isSendText) << c.id;
            EXPECT_EQ(it->menu_item_id, QLatin1String(c.menuItem)) << c.id;  // texts stay as stored
            EXPECT_EQ(it->quantity, QLatin1String(c.quantity)) << c.id;
        }
    }
}

// 'A6' has a name that fits the prefix but an id without a leading number, so it must go. '07'
// keeps its zero, and it comes before '5' because the expected order is that of the ids as text;
// by number or by name, 5 would be first.
TEST_F(BadInputTest, TableIdThatIsNotANumberDropsTheRow)
{
    // The column has to become text first, or the server could not hold ids such as 'A6'.
    ASSERT_TRUE(db().exec("ALTER TABLE `tables` MODIFY table_id VARCHAR(16) NOT NULL;\n"
                          "INSERT INTO `tables` (table_id, table_name, rvc_center_id) VALUES ('5', 'A05', 1), "
                          "('A6', 'A06', 1), ('', 'none', 1), ('07', 'A07', 1), ('-1', 'all', 1)"));
    CDBSelect dbs;
    std::deque<TableInfo> out;
    ASSERT_TRUE(dbs.SelectTablesByName("A", out));
    QStringList got;
    for (const TableInfo& t : out)
        got << t.table_id;
    EXPECT_EQ(got, (QStringList{"07", "5"}));
}

// Each text is read by two different selects, since both have to carry long and four-byte text
// whole.
TEST_F(BadInputTest, LongTextsAndEmojiSurviveUnchanged)
{
    const QString emoji = QString::fromUtf8("🍜🍣🥟");  // outside the BMP: four bytes each in UTF-8
    // The column limit counts characters, but QString counts UTF-16 units, two for each of these,
    // so size() is 510 here.
    const QString full255 = QString(emoji).repeated(85);                          // 255 characters, 1020 bytes
    const QString mixed = QString::fromUtf8("宫保鸡丁 🌶️ \"x\" 'y' \\ % _ ") + emoji;
    struct Case {
        const char* what;
        const char* alter;  // nullptr: the schema as it is
        QString description;
    };
    // The third text repeats about 26 characters 4000 times, which takes it past 100,000. The last
    // is a null QString, which has size 0 and equals an empty one.
    const Case cases[] = {
        {"full VARCHAR(255) of emoji", nullptr, full255},
        {"quotes, backslash, wildcards and CJK", nullptr, mixed},
        {"100,000 characters in a MEDIUMTEXT column", "ALTER TABLE order_detail MODIFY description MEDIUMTEXT",
         (mixed + QString::fromUtf8("長")).repeated(4000)},
        {"empty", nullptr, QString()},
    };
    for (const Case& c : cases) {
        // Every case inserts order_detail_id 1 and expects exactly one line, so the row and any
        // altered column of the case before must be gone.
        db().reset();
        if (c.alter)
            ASSERT_TRUE(db().exec(QString::fromLatin1(c.alter)));
        QString literal = c.description;
        literal.replace(QLatin1String("\\"), QLatin1String("\\\\")).replace(QLatin1String("'"), QLatin1String("''"));
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO order_detail (order_detail_id, order_head_id, menu_item_id, "
                                             "quantity, order_time, description, menu_item_name) VALUES (1, 501, 101, 1, "
                                             "NOW(), '%1', '%2')")
                                  .arg(literal, emoji)));
        CDBSelect dbs;
        OrderDetailList open, ofOrder;
        ASSERT_TRUE(dbs.SelectOpenOrderLines(windowStart(), 0, open)) << c.what;
        ASSERT_TRUE(dbs.SelectOrderLinesOfOrder("501", windowStart(), ofOrder)) << c.what;
        for (const OrderDetailList* list : {&open, &ofOrder}) {
            ASSERT_EQ(list->size(), 1u) << c.what;
            EXPECT_EQ(list->front().description.size(), c.description.size()) << c.what;
            // Compared inside EXPECT_TRUE so that a mismatch does not print both texts, which may
            // be very long.
            EXPECT_TRUE(list->front().description == c.description) << c.what;
            EXPECT_EQ(list->front().menu_item_name, emoji) << c.what;
        }
    }
}

TEST_F(BadInputTest, SearchTextsWithQuotesAndWildcardsChangeNothing)
{
    // Two layers of escaping apply: four backslashes in the source are two in the SQL and one in
    // the stored value.
    ASSERT_TRUE(db().exec("INSERT INTO menu_item (item_id, nlu, item_name1) VALUES (1, 'a''b', 'quote'), "
                          "(2, 'a\\\\b', 'backslash'), (3, 'a%b', 'percent'), (4, 'a_b', 'underscore'), (5, 'axb', 'x'), "
                          "(6, '🍜1', 'emoji')"));
    struct Case {
        const char* search;
        QStringList expected;
    };
    // As a wildcard, "a%" or "a_" would find all five items starting with a; taken literally, each
    // finds one.
    const Case cases[] = {
        {"a'", {"1"}},  {"a\\", {"2"}}, {"a%", {"3"}},  {"a_", {"4"}},   {"a", {"1", "2", "3", "4", "5"}},
        {"🍜", {"6"}},  {"'; DELETE FROM menu_item; --", {}}, {"\\'", {}},
    };
    for (const Case& c : cases) {
        CDBSelect dbs;
        MenuItemSet out;
        ASSERT_TRUE(dbs.SelectInfoFromMenuItem(out, QString::fromUtf8(c.search), "")) << c.search;
        QStringList got;
        for (const auto& [key, item] : out)
            got << key;
        EXPECT_EQ(got, c.expected) << c.search;
    }
    // Six rows went in, so the DELETE typed as a search must have stayed plain text.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM menu_item"), "6");
    EXPECT_TRUE(m_shown.isEmpty());
}

}  // namespace
