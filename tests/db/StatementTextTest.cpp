// The statement texts as they go to the server, character for character, and the number
// and pattern helpers that make spliced and bound values safe.
#include "app/TextNumbers.h"
#include "db/DBSelect.h"
#include "db/PosStatements.h"
#include "db/SplicedIntegers.h"

#include <gtest/gtest.h>

namespace sql = qv::db::sql;

namespace {

// The comparison is exact, so the tabs and double spaces count: a change in layout fails here even
// if the server would read the same query. The literal 0 or 1 added as the last column tells a row
// of the live table from one of the history table.
TEST(StatementText, OrderStatements)
{
    // Both halves of the union use this one list, because UNION pairs columns by position and not
    // by name.
    const QString cols = QStringLiteral(
        "order_detail_id,order_head_id, ready_qty,end_time,check_id,menu_item_id,order_time,eat_type, "
        "description,quantity,menu_item_name, unit,condiment_belong_item,is_send,product_price");
    // The parentheses tie the limit of 500 to the history half, so open lines of the live table
    // are not cut off. Both halves keep the time window.
    EXPECT_EQ(sql::openOrderLines("2024-05-15 08:00:00", 0),
              "SELECT " + cols +
                  " \t\t,0 \t\tfrom order_detail \t\twhere order_time>'2024-05-15 08:00:00' AND end_time IS NULL and "
                  "is_return_item=0 \t\tand order_detail_id > 0 \t\tunion all \t\t(SELECT " +
                  cols +
                  " \t\t,1 \t\tfrom history_order_detail \t\twhere order_time>'2024-05-15 08:00:00' AND end_time IS "
                  "NULL and is_return_item=0  and order_detail_id > 0 \t\tlimit 500);");
    const QString headCols = QStringLiteral(
        "order_head_id,table_name,order_start_time,customer_num,should_amount,open_employee_name,check_number,"
        "check_name,kds_time ");
    // Here only the history half is bounded by the window and the limit; every live order head is
    // returned.
    EXPECT_EQ(sql::allOrderHeads("2024-05-15 08:00:00"),
              "SELECT " + headCols + ",0 \t\tfrom order_head \t\tunion all \t\t(SELECT " + headCols +
                  ",1 \t\tfrom history_order_head \t\twhere order_start_time>'2024-05-15 08:00:00'  \t\t limit 500);");
    // UNION without ALL drops equal rows, but the 0 or 1 column keeps a live row and its history
    // twin apart. The closing sort covers both halves.
    EXPECT_EQ(sql::orderHeadsOfTable(7, "2024-05-15 08:00:00"),
              "SELECT * ,0 \t\t\t\t\t from order_head \t\t\t\t\t where table_id='7' \t\t\t\t\t UNION \t\t\t\t\t "
              "SELECT * ,1 \t\t\t\t\t from history_order_head \t\t\t\t\t where table_id='7' and "
              "order_start_time>'2024-05-15 08:00:00' \t\t\t\t\t order by order_start_time desc ;");
    // No condition on end_time: finished lines come back too, so a caller has to check end_time
    // itself before serving. Returned lines are left out.
    EXPECT_EQ(sql::orderLinesOfOrder(501, "2024-05-15 08:00:00"),
              "SELECT * ,0\t\t\tfrom order_detail \t\t\twhere order_head_id='501' and is_return_item=0  \t\t\tUNION "
              "\t\t\tSELECT * ,1\t\t\tfrom history_order_detail \t\t\twhere order_head_id='501' and "
              "order_time>'2024-05-15 08:00:00' and is_return_item=0 \t\t\tORDER BY order_detail_id;");
}

// The WHERE clause carries what the station read. If the line was finished, returned, served or
// changed in quantity since then, no row matches and nothing is overwritten.
TEST(StatementText, ServingUpdateAndUndo)
{
    // complete adds end_time=NOW() to the update, history picks the table, and read and quantity
    // are the amounts the row must still hold.
    struct Case {
        bool complete, history;
        float qty, read, quantity;
        const char* expected;
    };
    // Amounts are matched within a slack, as the board's text may be rounded. For small amounts it
    // is 0.0005, so 3 gives 2.9995 to 3.0005; for 1234.5 it is a hundred-thousandth of the amount,
    // 0.012345, giving 1234.487655 to 1234.512345. ABS compares the size only, since a stored
    // amount can be negative.
    const Case cases[] = {
        {true, false, 3.0f, 0.0f, 3.0f,
         "UPDATE order_detail SET ready_qty = '3.000000',end_time=NOW() WHERE order_detail_id='12' AND end_time IS NULL "
         "AND is_return_item=0 AND ABS(ready_qty) BETWEEN -0.000500 AND 0.000500 AND quantity BETWEEN 2.999500 AND "
         "3.000500;"},
        {false, false, 1.5f, 1.0f, 3.0f,
         "UPDATE order_detail SET ready_qty = '1.500000' WHERE order_detail_id='12' AND end_time IS NULL AND "
         "is_return_item=0 AND ABS(ready_qty) BETWEEN 0.999500 AND 1.000500 AND quantity BETWEEN 2.999500 AND 3.000500;"},
        {true, true, -2.0f, 1.25f, 2.0f,
         "UPDATE history_order_detail SET ready_qty = '-2.000000',end_time=NOW() WHERE order_detail_id='12' AND "
         "end_time IS NULL AND is_return_item=0 AND ABS(ready_qty) BETWEEN 1.249500 AND 1.250500 AND quantity BETWEEN "
         "1.999500 AND 2.000500;"},
        // Large amounts: the slack grows with the six significant digits of the board's "%g".
        {false, true, 1300.0f, 1234.5f, 1400.0f,
         "UPDATE history_order_detail SET ready_qty = '1300.000000' WHERE order_detail_id='12' AND end_time IS NULL "
         "AND is_return_item=0 AND ABS(ready_qty) BETWEEN 1234.487655 AND 1234.512345 AND quantity BETWEEN 1399.986000 "
         "AND 1400.014000;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sql::servingUpdate(c.complete, c.history, c.qty, c.read, c.quantity, 12), c.expected);
    // Undo puts the amount back to 0, not to what it was before the last serving. The end time
    // must match as well, so a line finished again at another time is left alone.
    EXPECT_EQ(sql::servingUndo(false, 7, 2.0f, "2024-05-15 12:30:00"),
              "UPDATE order_detail SET ready_qty='0',end_time=NULL WHERE order_detail_id=7 AND end_time='2024-05-15 "
              "12:30:00' AND is_return_item=0 AND ABS(ready_qty) BETWEEN 1.999500 AND 2.000500;");
    // With no end time known, any finished line with this id and amount qualifies, but an open one
    // still does not.
    EXPECT_EQ(sql::servingUndo(true, 3, 1.5f, QString()),
              "UPDATE history_order_detail SET ready_qty='0',end_time=NULL WHERE order_detail_id=3 AND end_time IS NOT "
              "NULL AND is_return_item=0 AND ABS(ready_qty) BETWEEN 1.499500 AND 1.500500;");
}

TEST(StatementText, CatalogueStatements)
{
    // Ids are chained with "or", and a single id must leave no dangling "or" behind, as the next
    // check shows.
    EXPECT_EQ(sql::printClassesOf({3, 5}),
              "select print_class_id,print_class_name from print_class  where print_class_id = 3 or  print_class_id = 5");
    EXPECT_EQ(sql::printClassesOf({3}),
              "select print_class_id,print_class_name from print_class  where print_class_id = 3");
    EXPECT_EQ(sql::printDevice(2), "SELECT * FROM print_devices WHERE print_device_id=2");
    EXPECT_EQ(sql::menuItems(""), "SELECT item_id,slu_id,item_name1,item_name2,price_1,menu_item.print_class  from "
                                  "`menu_item` where item_type !='1'  order by item_id;");
    // The filter brings its own leading "and", so it can only follow an existing condition; here
    // that is the one on item_type.
    EXPECT_EQ(sql::menuItems(sql::classFilter("3,5")),
              "SELECT item_id,slu_id,item_name1,item_name2,price_1,menu_item.print_class  from `menu_item` where "
              "item_type !='1' and menu_item.print_class in (3,5) order by item_id;");
    EXPECT_EQ(sql::classFilter(""), "");
    // The second half starts from order_head, so it lists tables under the names held in open
    // orders. Its condition on tables.rvc_center_id also drops orders whose join found no table,
    // despite the left join.
    EXPECT_EQ(sql::tablesOfRvcCenter(2),
              "SELECT table_id,table_name,seat_num,table_status,description,rvc_center_id,floor,icon,consumption_limit,"
              "row_menu_printer,party_table\t\t\t\t\t from `tables` where table_id != '-1' and tables.rvc_center_id = 2 "
              "\t\t\t\t\t union \t\t\t\t\t SELECT order_head.table_id as table_id,order_head.table_name as table_name,"
              "seat_num,table_status,description,tables.rvc_center_id,floor,icon,consumption_limit,row_menu_printer,"
              "party_table\t\t\t\t\t from order_head left join tables on raw_talbe=tables.table_id\t\t\t\t\t where "
              "tables.rvc_center_id = 2 \t\t\t\t\t order by table_name");
    // Typed texts never appear in a statement: they are parameters.
    for (const QString& s : {sql::tablesByNamePrefix(), sql::menuItemsByPrefix(""), sql::menuItemsOfOrderLine("")}) {
        // The placeholder shows that the value is bound and not written into the text.
        EXPECT_TRUE(s.contains('?')) << s.toStdString();
        // The wildcard belongs to the bound pattern, so none may stand in the statement. This also
        // catches a %1 marker that was never filled in.
        EXPECT_FALSE(s.contains('%')) << s.toStdString();
    }
}

// A typed % or _ must match itself, so each gets a ! in front, and a typed ! is doubled. Such a
// pattern only works in a LIKE that names ! as its escape character.
TEST(StatementText, LikePrefixEscapesWildcards)
{
    struct Case {
        const char* typed;
        const char* pattern;
    };
    // In "50!%%" the first % is the typed one and the last is the wildcard. Quotes and backslashes
    // pass unchanged, because the pattern is bound.
    const Case cases[] = {
        {"A0", "A0%"},        {"", "%"},           {"50%", "50!%%"},     {"a_b", "a!_b%"},
        {"!x", "!!x%"},       {"O'Neil", "O'Neil%"}, {"c:\\d", "c:\\d%"}, {"桌1", "桌1%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sql::likePrefix(QString::fromUtf8(c.typed)), QString::fromUtf8(c.pattern)) << c.typed;
}

// The window start is spliced into statements between quotes, so only a complete, real date and
// time gets through.
TEST(StatementText, WindowStartOnlyAcceptsATime)
{
    // The "-" fallback turns a refused value into a plain mismatch.
    EXPECT_EQ(sql::windowStart("2024-05-15 08:00:00").value_or("-"), "2024-05-15 08:00:00");
    EXPECT_EQ(sql::windowStart(" 2024-05-15 08:00:00 ").value_or("-"), "2024-05-15 08:00:00");
    // Text after a valid time refuses the whole value instead of being cut off, and 30 February
    // fails although its shape is right.
    for (const char* bad : {"", "2024-05-15", "2024-05-15 08:00:00' OR '1'='1", "2024-02-30 08:00:00", "now"})
        EXPECT_FALSE(sql::windowStart(bad).has_value()) << bad;
}

// Reading stops at the first character that does not fit and keeps what came before, so these
// helpers never report bad input.
TEST(TextNumbers, LenientReadingLikeAtoiAndAtof)
{
    struct Case {
        const char* text;
        int asInt;
        double asDouble;
    };
    // "1e3" is 1 as an integer, which stops at the e, but 1000 as a double; "1e" has no exponent
    // digits and stays 1. Integers out of range are held at the nearest int limit. The lowest int
    // is written as a subtraction because 2147483648 does not fit an int.
    const Case cases[] = {
        {"12", 12, 12.0},          {" 7", 7, 7.0},         {"-3", -3, -3.0},     {"+4", 4, 4.0},
        {"2.5", 2, 2.5},           {"12abc", 12, 12.0},    {"abc", 0, 0.0},      {"", 0, 0.0},
        {"-", 0, 0.0},             {".5", 0, 0.5},         {"1e3", 1, 1000.0},   {"1e", 1, 1.0},
        {"99999999999", 2147483647, 99999999999.0},        {"-99999999999", -2147483647 - 1, -99999999999.0},
        {"０１", 0, 0.0},  // full-width digits are not digits here
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qv::ToInt(QString::fromUtf8(c.text)), c.asInt) << c.text;
        EXPECT_DOUBLE_EQ(qv::ToDouble(QString::fromUtf8(c.text)), c.asDouble) << c.text;
    }
}

// Unlike ToInt, the whole text must be an integer apart from outer spaces: "12 OR 1=1" is refused,
// not read as 12.
TEST(SplicedIntegers, StrictIntegersForSplicing)
{
    // -99 is none of the expected values, so a refusal cannot pass as a result.
    EXPECT_EQ(qv::db::strictInteger(u"12").value_or(-99), 12);
    EXPECT_EQ(qv::db::strictInteger(u" 012 ").value_or(-99), 12);
    EXPECT_EQ(qv::db::strictInteger(u"-1").value_or(-99), -1);
    for (const char16_t* bad : {u"", u"-", u"1.0", u"1e2", u"12 OR 1=1", u"0x10", u"99999999999999999999"})
        EXPECT_FALSE(qv::db::strictInteger(bad).has_value());
    // Only commas separate entries, so "3;4" is one bad entry and is dropped whole, like x. The
    // rest are rewritten as plain numbers: 02 becomes 2.
    EXPECT_EQ(qv::db::integerList("1, 02 ,x,3;4,-5,"), "1,2,-5");
    EXPECT_EQ(qv::db::integerList(""), "");
}

// The decision rests on the message text alone, so an error about a column stays an ordinary
// statement error.
TEST(NetworkClassification, ByTheThreeFragments)
{
    struct Case {
        const char* text;
        bool network;
    };
    const Case cases[] = {
        {"[ma-3.1.15]Can't connect to server on '10.0.0.9' (111)", true},
        {"Lost connection to server during query", true},
        {"TCP/IP error 10060", true},
        {"error 10061: refused", true},
        {"Unknown column 'ready_qty' in 'field list'", false},
        {"CONNECT failed", false},  // the fragment is case-sensitive
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qv::db::isNetworkError(QString::fromUtf8(c.text)), c.network) << c.text;
}

}  // namespace
