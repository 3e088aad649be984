#pragma once
// An ODBC stand-in linked into the row-reader fuzzer in place of the driver manager: it
// answers the calls the database layer makes with a result set described by the fuzzer's
// input (column types and sizes as a driver might report them, cells, failures), keeping
// to what the ODBC contract allows a driver to do.
#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <string>
#include <vector>

namespace fakeodbc {

struct Column {
    std::string name;
    SQLSMALLINT type = SQL_VARCHAR;
    SQLULEN size = 0;
    SQLLEN octets = 0;
    SQLLEN display = 0;
};

struct Cell {
    bool null = false;
    bool unknownLength = false;  // the driver reports SQL_NO_TOTAL while it delivers
    std::string bytes;
};

struct Script {
    bool connectFails = false;
    bool executeFails = false;
    bool connectionDead = false;
    int failFetchAt = -1;      // the fetch call (0-based) that fails, -1: none
    int rowErrorAt = -1;       // the row whose status is SQL_ROW_ERROR, -1: none
    std::string diagnostic;    // the driver's message text for failures
    std::vector<Column> columns;
    std::vector<std::vector<Cell>> rows;  // each as wide as columns
    SQLLEN rowCount = 0;
};

// The result every statement executed from now on returns.
void setScript(Script script);

}  // namespace fakeodbc
