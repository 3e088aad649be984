/*
 * Runs one statement and drains its result in blocks of arraySize rows. The driver's column sizes
 * decide how a single character buffer is divided into one array per column; the arrays are bound
 * once and overwritten by each fetch. The statement handle is freed here, the connection stays
 * with the caller.
 */
#include "bench/support/BareFetch.h"

#include <benchmark/benchmark.h>
#include <sqlext.h>

#include <algorithm>
#include <memory>
#include <vector>

size_t bareFetch(SQLHDBC dbc, const QByteArray& sql, SQLULEN arraySize)
{
    SQLHSTMT st;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st);
    SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.constData())), SQL_NTS);
    SQLSMALLINT cols = 0;
    SQLNumResultCols(st, &cols);
    // Each column as wide as the driver says its text can be, plus the terminator.
    std::vector<SQLLEN> widths(static_cast<size_t>(cols));
    size_t total = 0;
    for (SQLSMALLINT c = 0; c < cols; ++c) {
        SQLLEN octets = 0, display = 0;
        SQLColAttribute(st, static_cast<SQLUSMALLINT>(c + 1), SQL_DESC_OCTET_LENGTH, nullptr, 0, nullptr, &octets);
        SQLColAttribute(st, static_cast<SQLUSMALLINT>(c + 1), SQL_DESC_DISPLAY_SIZE, nullptr, 0, nullptr, &display);
        // The floor of 64 also covers a driver that reports 0 or a negative length: such a column
        // gets 65 bytes per value.
        widths[size_t(c)] = std::max<SQLLEN>(std::max(octets, display), 64) + 1;
        total += size_t(widths[size_t(c)]) * arraySize;
    }
    std::unique_ptr<char[]> buffers(new char[total]);
    std::unique_ptr<SQLLEN[]> indicators(new SQLLEN[size_t(cols) * arraySize]);
    SQLULEN fetched = 0;
    SQLSetStmtAttr(st, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(arraySize), 0);
    SQLSetStmtAttr(st, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
    size_t offset = 0;
    for (SQLSMALLINT c = 0; c < cols; ++c) {
        // With 100 rows a block and widths 65 and 201, the second column's text starts at byte
        // 6500 and its indicators at index 100.
        SQLBindCol(st, static_cast<SQLUSMALLINT>(c + 1), SQL_C_CHAR, buffers.get() + offset, widths[size_t(c)],
                   indicators.get() + size_t(c) * arraySize);
        offset += size_t(widths[size_t(c)]) * arraySize;
    }
    size_t rows = 0;
    // The driver sets fetched on each call; the last block may be short, so arraySize cannot be
    // added instead.
    while (SQL_SUCCEEDED(SQLFetch(st)))
        rows += fetched;
    benchmark::DoNotOptimize(buffers.get());
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    return rows;
}
