// Catalogue reads through CDBSelect from the test server: tables and revenue centres,
// printers, print classes, condiments, the menu item searches, macros and item names.
#include "db/DBSelect.h"
#include "db/PosStatements.h"
#include "tests/db/DbTestFixture.h"

namespace {

// Fills the catalogue tables of the test server, reads them through CDBSelect and compares ids,
// names and single fields with what went in. Most tests run a list of cases, each with its own
// CDBSelect and result container, and check the return value apart from the rows: a read that
// finds nothing still succeeds, while an unusable argument fails. The search and macro tests also
// depend on the macro table and the scanner flag in qv::db, which live outside CDBSelect, so they
// set them before reading.
class CatalogueTest : public DbTest {};

// Joins id and name so that one list comparison checks both, along with order and count.
QStringList tableIds(const std::deque<TableInfo>& tables)
{
    QStringList out;
    for (const TableInfo& t : tables)
        out << t.table_id + ":" + t.table_name;
    return out;
}

// Lists the keys of the set in its own iteration order, not the order in which the server sent the
// rows.
QStringList itemIds(const MenuItemSet& items)
{
    QStringList out;
    for (const auto& [key, item] : items)
        out << key;
    return out;
}

// A centre yields its own tables plus the tables of order heads whose raw_talbe points to one of
// them: order 501 brings in 101 because its raw_talbe is 1. Ids of 0 or below are dropped from
// both sources, so order 503 adds nothing although its raw_talbe 2 is in centre 1.
TEST_F(CatalogueTest, TablesOfARevenueCentreWithOrderHeadsOnThem)
{
    ASSERT_TRUE(db().exec(
        "INSERT INTO `tables` (table_id, table_name, seat_num, table_status, description, rvc_center_id, floor, icon, "
        "consumption_limit, row_menu_printer, party_table) VALUES "
        "(1, 'A01', 4, 1, 'window', 1, 2, 'round', 100, 3, 0), (2, 'A02', 2, 2, '', 1, 1, '', 0, 0, 1), "
        "(0, 'A00', 2, 1, '', 1, 1, '', 0, 0, 0), (-1, 'A-1', 2, 1, '', 1, 1, '', 0, 0, 0), "
        "(3, 'T01', 6, 1, '', 2, 1, '', 0, 0, 0);\n"
        // A split order on table 1 under its own id and name, one on the terrace, one on a table id 0.
        "INSERT INTO order_head (order_head_id, table_id, table_name, raw_talbe) VALUES "
        "(501, 101, 'A01-1', 1), (502, 103, 'T01-1', 3), (503, 0, 'A00-1', 2)"));
    struct Case {
        QString centre;
        bool ok;
        QStringList expected;
    };
    // The rows are expected by name, which puts a split order right after its table; sorting by
    // id, as number or as text, would not give both lists. Centre 9 does not exist and is an empty
    // success, while a centre that is not a number is refused.
    const Case cases[] = {
        {"1", true, {"1:A01", "101:A01-1", "2:A02"}},
        {"2", true, {"3:T01", "103:T01-1"}},
        {"9", true, {}},
        {"1 or 1=1", false, {}},
    };
    for (const Case& c : cases) {
        CDBSelect dbs;
        std::deque<TableInfo> out;
        EXPECT_EQ(dbs.SelectTablesOfRvcCenter(c.centre, out), c.ok) << c.centre.toStdString();
        EXPECT_EQ(tableIds(out), c.expected) << c.centre.toStdString();
    }
    CDBSelect dbs;
    std::deque<TableInfo> out;
    ASSERT_TRUE(dbs.SelectTablesOfRvcCenter("1", out));
    // front() on an empty deque is undefined, so the test stops here if nothing came.
    ASSERT_FALSE(out.empty());
    const TableInfo& t = out.front();
    EXPECT_EQ(t.seat_num, "4");
    EXPECT_EQ(t.table_status, "1");
    EXPECT_EQ(t.description, "window");
    EXPECT_EQ(t.rvc_center_id, "1");
    EXPECT_EQ(t.floor, "2");
    EXPECT_EQ(t.icon, "round");
    // The amount went in as 100; the record keeps the server's text with two decimals.
    EXPECT_EQ(t.consumption_limit, "100.00");
    EXPECT_EQ(t.row_menu_printer, "3");
    EXPECT_EQ(t.party_table, "0");
    // These have no column in the INSERT above, so the read should leave them at 0.
    EXPECT_EQ(t.left + t.top + t.right + t.bottom + t.page, 0);
}

TEST_F(CatalogueTest, TablesByNamePrefixMatchTheTypedTextLiterally)
{
    // Several rows are there as near misses: 'axb' and 'azc' would match if % or _ worked as a
    // wildcard, and 'c:d' would match if the typed backslash got lost.
    ASSERT_TRUE(db().exec("INSERT INTO `tables` (table_id, table_name) VALUES "
                          "(1, 'A01'), (2, 'A02'), (3, 'AB1'), (4, 'a%b'), (5, 'axb'), (6, 'a_c'), (7, 'azc'), "
                          "(8, 'O''Neil'), (9, 'c:\\\\d'), (10, 'c:d'), (11, '桌一'), (12, 'x!y'), (0, 'A00')"));
    struct Case {
        const char* typed;
        QStringList expected;
    };
    // A lone "%" finds nothing because no name starts with a percent sign; as a wildcard it would
    // return every table with a valid id.
    const Case cases[] = {
        {"A0", {"1:A01", "2:A02"}},  // table 0 is dropped by the table rule
        {"a%", {"4:a%b"}},
        {"a_", {"6:a_c"}},
        {"O'", {"8:O'Neil"}},
        {"c:\\", {"9:c:\\d"}},
        {"桌", {"11:桌一"}},
        {"x!", {"12:x!y"}},
        {"' OR '1'='1", {}},
        {"%", {}},
    };
    for (const Case& c : cases) {
        CDBSelect dbs;
        std::deque<TableInfo> out;
        ASSERT_TRUE(dbs.SelectTablesByName(QString::fromUtf8(c.typed), out)) << c.typed;
        EXPECT_EQ(tableIds(out), c.expected) << c.typed;
    }
    // Ids 0 to 12 make thirteen rows, the dropped table 0 included.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM `tables`"), "13");
}

// Both tables are filled with the higher id first, so the expected order is not that of insertion.
TEST_F(CatalogueTest, RevenueCentresAndPrinterChoicesInIdOrder)
{
    ASSERT_TRUE(db().exec("INSERT INTO rvc_center VALUES (2, 'Terrace', 'T', 50, 4), (1, 'Hall', 'H', 0, 0);\n"
                          "INSERT INTO print_devices (print_device_id, print_device_name) VALUES (7, 'Bar'), (1, 'Pass')"));
    CDBSelect dbs;
    std::deque<RvcCenterInfo> centres;
    ASSERT_TRUE(dbs.SelectInfoFromRcv_center(centres));
    ASSERT_EQ(centres.size(), 2u);
    EXPECT_EQ(centres[0].rvc_center_id, "1");
    EXPECT_EQ(centres[0].rvc_center_name, "Hall");
    EXPECT_EQ(centres[1].rvc_center_name, "Terrace");
    EXPECT_EQ(centres[1].cc_voucher_header, "T");
    EXPECT_EQ(centres[1].consumption_limit, "50.00");
    EXPECT_EQ(centres[1].row_menu_printer, "4");
    // The row has no column for either of these; the read leaves them empty.
    EXPECT_TRUE(centres[1].tables.empty());
    EXPECT_TRUE(centres[1].picture.isEmpty());

    std::deque<PrintDeviceInfo> devices;
    ASSERT_TRUE(dbs.SelectInfoFromPrint_devices(devices));
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].print_device_id + devices[0].print_device_name, "1Pass");
    EXPECT_EQ(devices[1].print_device_id + devices[1].print_device_name, "7Bar");
}

// The connection type decides where the name comes from. Type 0 joins "COM" and the port, 3 giving
// COM3; type 1 does the same with "LPT"; type 2 takes the text column and does not use port 5.
TEST_F(CatalogueTest, InitPrinterByConnectionType)
{
    ASSERT_TRUE(db().exec("INSERT INTO print_devices VALUES "
                          "(1, 'Kitchen COM', 0, 58, 3, 9600, 2, 8, 1, 1, 'ignored', 1),"
                          "(2, 'Pass LPT', 1, 80, 2, 4800, 1, 7, 2, 1, 'ignored', 0),"
                          "(3, 'Bar', 2, 76, 5, 4800, 1, 7, 2, 1, 'EPSON TM-T88', 2)"));
    struct Case {
        int id;
        PrinterInfo expected;
    };
    const Case cases[] = {
        {1, {0, 9600, 8, 1, 2, 1, 58, 1, "COM3"}},
        // Types other than serial keep the serial settings the record had (-1 here).
        {2, {1, -1, -1, -1, -1, -1, 80, 0, "LPT2"}},
        {3, {2, -1, -1, -1, -1, -1, 76, 2, "EPSON TM-T88"}},
    };
    for (const Case& c : cases) {
        CDBSelect dbs;
        // Filled with values no row contains, so a field the read did not write can be told from
        // one it did.
        PrinterInfo p{-1, -1, -1, -1, -1, -1, -1, -1, "before"};
        ASSERT_TRUE(dbs.InitPrinter(c.id, p)) << c.id;
        EXPECT_EQ(p.connectionType, c.expected.connectionType) << c.id;
        EXPECT_EQ(p.baudRate, c.expected.baudRate) << c.id;
        EXPECT_EQ(p.dataBits, c.expected.dataBits) << c.id;
        EXPECT_EQ(p.stopBits, c.expected.stopBits) << c.id;
        EXPECT_EQ(p.parity, c.expected.parity) << c.id;
        EXPECT_EQ(p.flowControl, c.expected.flowControl) << c.id;
        EXPECT_EQ(p.paperWidth, c.expected.paperWidth) << c.id;
        EXPECT_EQ(p.tableNumber, c.expected.tableNumber) << c.id;
        EXPECT_EQ(p.name, c.expected.name) << c.id;
    }
    // No such printer: the statement ran to its end, the record is untouched.
    CDBSelect dbs;
    PrinterInfo p{-1, -1, -1, -1, -1, -1, -1, -1, "before"};
    // A missing printer also returns true, so a caller can notice it only by the unchanged record.
    EXPECT_TRUE(dbs.InitPrinter(9, p));
    EXPECT_EQ(p.name, "before");
    EXPECT_EQ(p.connectionType, -1);
}

TEST_F(CatalogueTest, PrintClassesAllAndChosen)
{
    ASSERT_TRUE(db().exec("INSERT INTO print_class VALUES (7, 'Bar'), (3, 'Hot'), (5, 'Cold'), (9, 'Pastry')"));
    struct Case {
        std::vector<int> ids;
        bool ok;
        QStringList expected;
    };
    // Id 4 has no row: it is skipped next to 9, and alone it gives an empty success. An empty id
    // list is different and returns false.
    const Case cases[] = {
        {{3, 5}, true, {"3:Hot", "5:Cold"}},
        {{5, 3}, true, {"3:Hot", "5:Cold"}},  // the server's order; the statement only filters
        {{9}, true, {"9:Pastry"}},
        {{4, 9}, true, {"9:Pastry"}},
        {{4}, true, {}},
        {{}, false, {}},
    };
    for (const Case& c : cases) {
        CDBSelect dbs;
        std::deque<PrintClassInfo> out;
        EXPECT_EQ(dbs.SelectInfoFromPrintClass(c.ids, out), c.ok);
        QStringList got;
        for (const PrintClassInfo& p : out)
            got << p.print_class_id + ":" + p.print_class_name;
        // Sorted here because the order is left to the server when ids are chosen; the expected
        // lists are written in sorted order.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.expected) << got.join(' ').toStdString();
    }
    CDBSelect dbs;
    std::deque<PrintClassInfo> all;
    ASSERT_TRUE(dbs.SelectInfoFromPrintClass(all));
    QStringList got;
    for (const PrintClassInfo& p : all)
        got << p.print_class_id;
    // Not sorted first, so reading all classes has to deliver them by id itself.
    EXPECT_EQ(got, (QStringList{"3", "5", "7", "9"}));
}

// Adds a small menu and a few order lines whose numbers overlap on purpose. 123 is an item id, the
// nlu of item 102 and of condiment 901, and an order line id in both line tables, so a search that
// looks in the wrong place returns the wrong items.
class MenuItemTest : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        ASSERT_TRUE(db().exec(
            "INSERT INTO menu_item (item_id, slu_id, nlu, item_name1, item_name2, price_1, print_class, item_type) "
            "VALUES (101, 1, '88', '宫保鸡丁', 'Kung Pao', 48, 3, 0), (102, 1, '123', '麻婆豆腐', 'Mapo', 32, 3, 0), "
            "(123, 1, '9', '拍黄瓜', 'Cucumber', 18, 5, 0), (1234, 1, '', 'Soup', 'Soup', 9, 7, 0), "
            "(901, 0, '123', '加辣', 'Chili', 0, 3, 1), (902, 0, '', '走葱', 'No scallion', 0, 0, 1);\n"
            "INSERT INTO order_detail (order_detail_id, menu_item_id) VALUES (123, 101), (124, 102);\n"
            "INSERT INTO history_order_detail (order_detail_id, menu_item_id) VALUES (123, 1234), (55, 123)"));
    }
};

TEST_F(MenuItemTest, CondimentsAreTheItemsOfTypeOne)
{
    CDBSelect dbs;
    std::deque<QString> out;
    ASSERT_TRUE(dbs.SelectAllCondimentFromMenu_Item(out));
    EXPECT_EQ(QStringList(out.begin(), out.end()), (QStringList{"901", "902"}));
}

TEST_F(MenuItemTest, SearchByTextClassesAndScanner)
{
    struct Case {
        const char* what;
        const char* search;
        const char* classes;
        int barCodeMacro;  // -1: no macro row
        bool scanner;
        QStringList expected;
    };
    // "000" is empty once its zeros are gone and so matches everything. Class lists may contain
    // spaces, as in " 7 ". As a wildcard, "1_3" would have found item 123.
    const Case cases[] = {
        {"no search, every class", "", "", 1, false, {"101", "102", "123", "1234"}},
        {"no search, classes 3 and 5", "", "3,5", 1, false, {"101", "102", "123"}},
        {"no search, class 7", "", " 7 ", 1, false, {"1234"}},
        {"typed prefix of nlu or item_id", "12", "", 1, false, {"102", "123", "1234"}},
        {"typed with leading zeros", "00123", "", 1, false, {"102", "123", "1234"}},
        {"typed with class filter", "12", "5,7", 1, false, {"123", "1234"}},
        {"typed nlu only", "8", "", 1, false, {"101"}},
        {"only zeros typed matches every prefix", "000", "", 1, false, {"101", "102", "123", "1234"}},
        {"scanned order line 123 in both tables", "000123", "", 1, true, {"101", "1234"}},
        {"scanned with class filter", "000123", "3", 1, true, {"101"}},
        {"scanned history line", "55", "", 1, true, {"123"}},
        {"scanned unknown line", "777", "", 1, true, {}},
        {"scanner but macro off: typed search", "000123", "", 0, true, {"102", "123", "1234"}},
        {"scanner but no macro: typed search", "000123", "", -1, true, {"102", "123", "1234"}},
        {"wildcards typed match literally", "1%", "", 1, false, {}},
        {"underscore typed matches literally", "1_3", "", 1, false, {}},
        {"quote typed", "1' OR '1'='1", "", 1, false, {}},
    };
    for (const Case& c : cases) {
        // Table and flag outlive a case, so both are set anew each time. A missing macro and one
        // set to 0 are separate cases, yet both must fall back to the typed search even with the
        // scanner on.
        qv::db::macroTable().clear();
        if (c.barCodeMacro >= 0)
            qv::db::macroTable()["ITEM_BAR_CODE"] = c.barCodeMacro;
        qv::db::setScannerInput(c.scanner);
        CDBSelect dbs;
        MenuItemSet out;
        ASSERT_TRUE(dbs.SelectInfoFromMenuItem(out, QString::fromUtf8(c.search), QString::fromUtf8(c.classes))) << c.what;
        EXPECT_EQ(itemIds(out), c.expected) << c.what;
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM menu_item"), "6");
}

// The set may already hold items when a read starts. An id that is present keeps its old record,
// and only new ids are added.
TEST_F(MenuItemTest, RecordFieldsAndTheSetKeepsTheFirstRow)
{
    CDBSelect dbs;
    MenuItemSet out;
    MenuItemInfo existing;
    existing.item_id = "101";
    existing.item_name1 = "kept";
    out.emplace("101", existing);
    ASSERT_TRUE(dbs.SelectInfoFromMenuItem(out, "", "3"));
    // Must hold before the lookups below, since operator[] would quietly add an empty record for a
    // missing id.
    ASSERT_EQ(itemIds(out), (QStringList{"101", "102"}));
    EXPECT_EQ(out["101"].item_name1, "kept");
    const MenuItemInfo& m = out["102"];
    EXPECT_EQ(m.item_name1, QString::fromUtf8("麻婆豆腐"));
    EXPECT_EQ(m.item_name2, "Mapo");
    EXPECT_EQ(m.price_1, "32.00");
    EXPECT_EQ(m.print_class, "3");
    // The menu read does not fill these two; they stay empty.
    EXPECT_TRUE(m.notServedQuantity.isEmpty());
    EXPECT_TRUE(m.lines.empty());
}

TEST_F(MenuItemTest, ClassListWithoutAnyIdRunsNothing)
{
    CDBSelect dbs;
    MenuItemSet out;
    // Without a comma the whole text is one entry and not a number, so no class id is left. That
    // is a failure, not a search through every class.
    EXPECT_FALSE(dbs.SelectInfoFromMenuItem(out, "", "3) OR (1=1"));
    EXPECT_TRUE(out.empty());
    // Split at the comma, this gives 3 and an entry that is dropped, so the result is that of
    // class 3 alone.
    EXPECT_TRUE(dbs.SelectInfoFromMenuItem(out, "", "3,) OR (1=1"));  // the numeric id is kept
    EXPECT_EQ(itemIds(out), (QStringList{"101", "102"}));
}

// The keys of the set have to compare as text. Compared as numbers, '012' and '12' would be one
// key and the second row would be lost.
TEST_F(MenuItemTest, ItemIdsThatDifferInLeadingZerosAreDistinct)
{
    // A POS that keeps item ids as text.
    ASSERT_TRUE(db().exec("ALTER TABLE menu_item MODIFY item_id VARCHAR(32) NOT NULL;\n"
                          "INSERT INTO menu_item (item_id, item_name1, print_class) VALUES ('012', 'zero twelve', 3), "
                          "('12', 'twelve', 3)"));
    CDBSelect dbs;
    MenuItemSet out;
    ASSERT_TRUE(dbs.SelectInfoFromMenuItem(out, "", "3"));
    ASSERT_EQ(out.count("12"), 1u);
    ASSERT_EQ(out.count("012"), 1u);
    EXPECT_EQ(out["12"].item_name1, "twelve");
    EXPECT_EQ(out["012"].item_name1, "zero twelve");
}

// Rows are applied in turn, so the second ITEM_BAR_CODE replaces 0 with 1. Values are read by
// their leading number: ' 12x' gives 12 and 'yes' gives 0.
TEST_F(CatalogueTest, MacrosLaterRowOverwritesAndTextsBecomeIntegers)
{
    ASSERT_TRUE(db().exec("INSERT INTO macros (macros_name, macros_value) VALUES ('ITEM_BAR_CODE', '0'), "
                          "('TAX', '7'), ('ITEM_BAR_CODE', '1'), ('ODD', 'yes'), ('LEAD', ' 12x')"));
    // No row has this name. It must still be there afterwards, because loading adds to the table
    // and does not clear it.
    qv::db::macroTable()["OLD"] = 5;
    CDBSelect dbs;
    ASSERT_TRUE(dbs.LoadMacros());
    const MacroTable expected{{"ITEM_BAR_CODE", 1}, {"TAX", 7}, {"ODD", 0}, {"LEAD", 12}, {"OLD", 5}};
    EXPECT_EQ(qv::db::macroTable(), expected);
    // The macro is 1 from the load above, so only the scanner flag changes the answer here; the
    // last call also leaves the flag off.
    qv::db::setScannerInput(true);
    EXPECT_TRUE(qv::db::barcodeMode());
    qv::db::setScannerInput(false);
    EXPECT_FALSE(qv::db::barcodeMode());
}

TEST_F(CatalogueTest, ItemNamesByIntegerId)
{
    ASSERT_TRUE(db().exec("INSERT INTO menu_item (item_id, item_name1, item_name2) VALUES (101, '宫保鸡丁', 'Kung Pao'), "
                          "(7, 'Tea', '茶')"));
    CDBSelect dbs;
    ASSERT_TRUE(dbs.LoadItemNames());
    // Each id maps to its first and second name in that order. Comparing whole tables also catches
    // an entry too many.
    const ItemNameTable expected{{7, {"Tea", QString::fromUtf8("茶")}}, {101, {QString::fromUtf8("宫保鸡丁"), "Kung Pao"}}};
    EXPECT_EQ(qv::db::itemNameTable(), expected);
}

}  // namespace
