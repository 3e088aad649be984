// The test database itself: a fresh schema per process, reachable through the DSN, and an
// own server that really stops and starts.
#include "tests/support/TestPosDb.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

namespace {
// Connects through the DSN exactly as the station does; returns the driver's verdict.
bool dsnConnects()
{
    SQLHENV envh;
    SQLHDBC dbc;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &envh);
    SQLSetEnvAttr(envh, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, envh, &dbc);
    SQLCHAR cs[] = "DSN=brisko_pos;";
    const bool ok = SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, cs, SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT));
    if (ok)
        SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, envh);
    return ok;
}
}  // namespace

TEST(TestPosDb, FreshSchemaIsReachableThroughTheDsn)
{
    TestPosDb& db = TestPosDb::instance();
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM order_detail"), "0");
    ASSERT_TRUE(db.exec("INSERT INTO menu_item (item_id, item_name1) VALUES (7, '宫保鸡丁 🍗')"));
    EXPECT_EQ(db.scalar("SELECT item_name1 FROM menu_item WHERE item_id = 7"), QString::fromUtf8("宫保鸡丁 🍗"));
    EXPECT_EQ(db.scalar("SELECT end_time FROM order_detail LIMIT 1"), "");
    EXPECT_TRUE(dsnConnects());
    db.reset();
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM menu_item"), "0");
}

TEST(TestPosDb, OwnServerStopsAndStartsWithItsData)
{
    TestPosDb& db = TestPosDb::instance();
    db.useOwnServer();
    ASSERT_TRUE(db.exec("INSERT INTO print_class VALUES (3, 'Hot')"));
    EXPECT_TRUE(dsnConnects());
    db.stopOwnServer();
    EXPECT_FALSE(dsnConnects());
    db.startOwnServer();
    EXPECT_TRUE(dsnConnects());
    EXPECT_EQ(db.scalar("SELECT print_class_name FROM print_class WHERE print_class_id = 3"), "Hot");
}
