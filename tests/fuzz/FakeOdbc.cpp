/*
 * Implements the ODBC C functions on plain heap objects, so every answer comes from the installed
 * script instead of a database. SQLExecDirect copies the script into the statement; the describe,
 * fetch and get-data calls then read that copy, while connecting, the dead-connection check and
 * diagnostics read the shared script directly. A statement must be executed before it can be
 * fetched, and SQLFetch sets the row that SQLGetData reads. Failures mark the handle, and
 * SQLGetDiagRec turns that mark into one record.
 */
#include "tests/fuzz/FakeOdbc.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace fakeodbc {
namespace {

// One script for the whole process, with no lock around it. Replacing it does not disturb a result
// that a statement has already copied.
Script g_script;

enum class Kind { Env, Dbc, Stmt };

// The common start of all handles. The caller holds them as untyped pointers, so kind is what
// tells a statement from the others.
struct Handle {
    explicit Handle(Kind k) : kind(k) {}
    Kind kind;
    bool failed = false;  // the last call failed: one diagnostic record
};

// One bound column. A null target means the column is not bound, and SQLFetch skips it.
struct Binding {
    SQLPOINTER target = nullptr;
    SQLLEN length = 0;
    SQLLEN* indicator = nullptr;
};

// Handle has to stay the first base: a Stmt pointer is given out untyped and read back as a Handle
// pointer.
struct Stmt : Handle {
    Stmt() : Handle(Kind::Stmt) {}
    Script result;
    bool executed = false;
    size_t nextRow = 0;     // first row of the next fetch
    size_t currentRow = 0;  // first row of the last fetch (SQLGetData reads it)
    int fetchCalls = 0;
    SQLULEN arraySize = 1;
    SQLULEN* fetched = nullptr;
    SQLUSMALLINT* status = nullptr;
    std::vector<Binding> bindings;
    std::vector<size_t> delivered;  // SQLGetData progress per column of the current row
};

// Accepts null, so callers can pass the result of asStmt unchecked; then there is nothing to mark
// and only the error code is returned.
SQLRETURN fail(Handle* h)
{
    if (h)
        h->failed = true;
    return SQL_ERROR;
}

// Copies a text as the ODBC string rules say: at most length - 1 bytes and a terminator.
SQLRETURN copyText(const std::string& text, SQLCHAR* out, SQLLEN length, SQLSMALLINT* written)
{
    // Reports the full length even when the copy is cut, capped at the largest value a SQLSMALLINT
    // holds.
    if (written)
        *written = static_cast<SQLSMALLINT>(std::min<size_t>(text.size(), 32767));
    if (!out || length <= 0)
        return text.empty() ? SQL_SUCCESS : SQL_SUCCESS_WITH_INFO;
    const size_t n = std::min(text.size(), static_cast<size_t>(length - 1));
    std::memcpy(out, text.data(), n);
    out[n] = 0;
    // A text of 10 bytes with length 8 copies 7 bytes, puts the terminator at index 7 and returns
    // SQL_SUCCESS_WITH_INFO, with 10 in written.
    return n < text.size() ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

// Gives null for a null handle and for an environment or connection handle, so each statement call
// can reject both with one test.
Stmt* asStmt(SQLHANDLE h)
{
    auto* handle = static_cast<Handle*>(h);
    return handle && handle->kind == Kind::Stmt ? static_cast<Stmt*>(handle) : nullptr;
}

}  // namespace

void setScript(Script script) { g_script = std::move(script); }

}  // namespace fakeodbc

using namespace fakeodbc;

extern "C" {

// The parent handle is ignored, so freeing a connection does not free its statements; each handle
// needs its own SQLFreeHandle.
SQLRETURN SQL_API SQLAllocHandle(SQLSMALLINT type, SQLHANDLE, SQLHANDLE* out)
{
    if (!out)
        return SQL_ERROR;
    switch (type) {
    case SQL_HANDLE_ENV:
        *out = new Handle(Kind::Env);
        return SQL_SUCCESS;
    case SQL_HANDLE_DBC:
        *out = new Handle(Kind::Dbc);
        return SQL_SUCCESS;
    case SQL_HANDLE_STMT:
        *out = new Stmt;
        return SQL_SUCCESS;
    default:
        return SQL_ERROR;
    }
}

SQLRETURN SQL_API SQLFreeHandle(SQLSMALLINT, SQLHANDLE h)
{
    auto* handle = static_cast<Handle*>(h);
    // Handle has no virtual destructor, so a statement must be deleted as a Stmt for its vectors
    // and strings to be released.
    if (Stmt* s = asStmt(h))
        delete s;
    else
        delete handle;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLSetEnvAttr(SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER) { return SQL_SUCCESS; }

SQLRETURN SQL_API SQLDriverConnect(SQLHDBC dbc, SQLHWND, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLSMALLINT*,
                                   SQLUSMALLINT)
{
    auto* h = static_cast<Handle*>(dbc);
    h->failed = false;
    return g_script.connectFails ? fail(h) : SQL_SUCCESS;
}

SQLRETURN SQL_API SQLDisconnect(SQLHDBC) { return SQL_SUCCESS; }

SQLRETURN SQL_API SQLGetConnectAttr(SQLHDBC, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER, SQLINTEGER*)
{
    if (attribute == SQL_ATTR_CONNECTION_DEAD && value) {
        *static_cast<SQLUINTEGER*>(value) = g_script.connectionDead ? SQL_CD_TRUE : SQL_CD_FALSE;
        return SQL_SUCCESS;
    }
    return SQL_ERROR;
}

SQLRETURN SQL_API SQLGetDiagRec(SQLSMALLINT, SQLHANDLE h, SQLSMALLINT record, SQLCHAR* state, SQLINTEGER* native,
                                SQLCHAR* message, SQLSMALLINT length, SQLSMALLINT* written)
{
    auto* handle = static_cast<Handle*>(h);
    // There is just record 1, so a caller that reads records until SQL_NO_DATA stops after one.
    if (!handle || !handle->failed || record != 1)
        return SQL_NO_DATA;
    // Six bytes are the five-character state and its terminator.
    if (state)
        std::memcpy(state, "HY000", 6);
    if (native)
        *native = 2013;
    return copyText(g_script.diagnostic, message, length, written);
}

SQLRETURN SQL_API SQLBindParameter(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLSMALLINT, SQLSMALLINT, SQLULEN, SQLSMALLINT,
                                   SQLPOINTER, SQLLEN, SQLLEN*)
{
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLExecDirect(SQLHSTMT h, SQLCHAR*, SQLINTEGER)
{
    Stmt* s = asStmt(h);
    if (!s)
        return SQL_INVALID_HANDLE;
    s->failed = false;
    if (g_script.executeFails)
        return fail(s);
    // A copy, so the result stays the same for this statement whatever setScript installs later.
    s->result = g_script;
    s->executed = true;
    // Executing again rewinds to the first row, but the bindings, array size and status pointers
    // set earlier stay in force.
    s->nextRow = s->currentRow = 0;
    s->fetchCalls = 0;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLRowCount(SQLHSTMT h, SQLLEN* rows)
{
    Stmt* s = asStmt(h);
    if (!s || !rows)
        return SQL_ERROR;
    *rows = s->result.rowCount;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLNumResultCols(SQLHSTMT h, SQLSMALLINT* count)
{
    Stmt* s = asStmt(h);
    if (!s || !count)
        return SQL_ERROR;
    *count = static_cast<SQLSMALLINT>(s->executed ? s->result.columns.size() : 0);
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLDescribeCol(SQLHSTMT h, SQLUSMALLINT number, SQLCHAR* name, SQLSMALLINT length,
                                 SQLSMALLINT* nameLength, SQLSMALLINT* type, SQLULEN* size, SQLSMALLINT* digits,
                                 SQLSMALLINT* nullable)
{
    Stmt* s = asStmt(h);
    if (!s || number < 1 || number > s->result.columns.size())
        return fail(s);
    const Column& c = s->result.columns[number - 1];
    if (type)
        *type = c.type;
    if (size)
        *size = c.size;
    if (digits)
        *digits = 0;
    if (nullable)
        *nullable = SQL_NULLABLE;
    return copyText(c.name, name, length, nameLength);
}

SQLRETURN SQL_API SQLColAttribute(SQLHSTMT h, SQLUSMALLINT number, SQLUSMALLINT field, SQLPOINTER, SQLSMALLINT,
                                  SQLSMALLINT*, SQLLEN* numeric)
{
    Stmt* s = asStmt(h);
    if (!s || number < 1 || number > s->result.columns.size() || !numeric)
        return fail(s);
    // Octet length and display size are separate script values and need not agree with the size
    // from SQLDescribeCol.
    const Column& c = s->result.columns[number - 1];
    if (field == SQL_DESC_OCTET_LENGTH)
        *numeric = c.octets;
    else if (field == SQL_DESC_DISPLAY_SIZE)
        *numeric = c.display;
    else
        return fail(s);
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLSetStmtAttr(SQLHSTMT h, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER)
{
    Stmt* s = asStmt(h);
    if (!s)
        return SQL_INVALID_HANDLE;
    switch (attribute) {
    case SQL_ATTR_ROW_ARRAY_SIZE:
        // The number travels in the pointer argument itself. Zero is raised to 1, because a fetch
        // of zero rows would never advance to the end of the result.
        s->arraySize = std::max<SQLULEN>(1, reinterpret_cast<SQLULEN>(value));
        break;
    case SQL_ATTR_ROWS_FETCHED_PTR:
        s->fetched = static_cast<SQLULEN*>(value);
        break;
    case SQL_ATTR_ROW_STATUS_PTR:
        s->status = static_cast<SQLUSMALLINT*>(value);
        break;
    default:
        break;
    }
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLBindCol(SQLHSTMT h, SQLUSMALLINT number, SQLSMALLINT, SQLPOINTER target, SQLLEN length,
                             SQLLEN* indicator)
{
    Stmt* s = asStmt(h);
    if (!s || number < 1)
        return fail(s);
    // Columns may be bound in any order: binding column 3 first makes three entries, the first two
    // with a null target.
    if (s->bindings.size() < number)
        s->bindings.resize(number);
    s->bindings[number - 1] = Binding{target, length, indicator};
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLFreeStmt(SQLHSTMT h, SQLUSMALLINT option)
{
    Stmt* s = asStmt(h);
    if (!s)
        return SQL_INVALID_HANDLE;
    if (option == SQL_UNBIND)
        s->bindings.clear();
    // Closing only blocks further fetches until the next execute; the bindings remain until
    // SQL_UNBIND.
    if (option == SQL_CLOSE)
        s->executed = false;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLFetch(SQLHSTMT h)
{
    Stmt* s = asStmt(h);
    if (!s || !s->executed)
        return fail(s);
    // The counter is compared before it grows, so failFetchAt 0 fails the first call and -1 never
    // matches. A failed fetch leaves nextRow alone.
    if (s->fetchCalls++ == s->result.failFetchAt)
        return fail(s);
    const size_t total = s->result.rows.size();
    if (s->nextRow >= total)
        return SQL_NO_DATA;
    // With 10 rows and an array size of 4, the fetches deliver 4, 4 and 2 rows, and the fourth
    // returns SQL_NO_DATA.
    const size_t count = std::min<size_t>(s->arraySize, total - s->nextRow);
    bool truncated = false;
    for (size_t r = 0; r < count; ++r) {
        const size_t row = s->nextRow + r;
        // rowErrorAt counts from the start of the result, not of the fetch: row 5 with an array
        // size of 4 is status[1] of the second fetch.
        if (s->status)
            s->status[r] = static_cast<int>(row) == s->result.rowErrorAt ? SQL_ROW_ERROR : SQL_ROW_SUCCESS;
        for (size_t c = 0; c < s->bindings.size() && c < s->result.columns.size(); ++c) {
            const Binding& b = s->bindings[c];
            if (!b.target)
                continue;
            const Cell& cell = s->result.rows[row][c];
            SQLLEN* ind = b.indicator ? b.indicator + r : nullptr;
            if (cell.null) {
                if (ind)
                    *ind = SQL_NULL_DATA;
                continue;
            }
            // Binding is column-wise: the values of one column lie length bytes apart, so with
            // length 16 row 2 starts at byte 32. The indicators form their own array.
            auto* out = static_cast<char*>(b.target) + static_cast<size_t>(b.length) * r;
            // The clamp to 0 comes before the cast, since a negative length would otherwise become
            // a huge unsigned size.
            const size_t n = std::min(cell.bytes.size(), static_cast<size_t>(std::max<SQLLEN>(b.length - 1, 0)));
            if (b.length > 0) {
                std::memcpy(out, cell.bytes.data(), n);
                out[n] = 0;
            }
            truncated = truncated || n < cell.bytes.size();
            // SQL_NO_TOTAL is reported only for a cut value; one that fits always gets its real
            // length.
            if (ind)
                *ind = cell.unknownLength && n < cell.bytes.size() ? SQL_NO_TOTAL : static_cast<SQLLEN>(cell.bytes.size());
        }
    }
    // A short last fetch marks the unused slots: 2 rows in an array of 4 set status[2] and
    // status[3] to SQL_ROW_NOROW.
    for (size_t r = count; s->status && r < s->arraySize; ++r)
        s->status[r] = SQL_ROW_NOROW;
    if (s->fetched)
        *s->fetched = count;
    s->currentRow = s->nextRow;
    s->nextRow += count;
    // Each successful fetch restarts SQLGetData for every column, at the first row of the new set.
    s->delivered.assign(s->result.columns.size(), 0);
    return truncated ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

SQLRETURN SQL_API SQLGetData(SQLHSTMT h, SQLUSMALLINT number, SQLSMALLINT, SQLPOINTER target, SQLLEN length,
                             SQLLEN* indicator)
{
    Stmt* s = asStmt(h);
    if (!s || number < 1 || number > s->result.columns.size() || s->currentRow >= s->result.rows.size())
        return fail(s);
    const Cell& cell = s->result.rows[s->currentRow][number - 1];
    size_t& done = s->delivered[number - 1];  // bytes delivered, kAll once the value is complete
    // A separate end mark is needed for empty values: they must succeed once with length 0, and
    // only the next call may return SQL_NO_DATA.
    constexpr size_t kAll = SIZE_MAX;
    if (done == kAll)
        return SQL_NO_DATA;
    if (cell.null) {
        done = kAll;
        if (indicator)
            *indicator = SQL_NULL_DATA;
        return SQL_SUCCESS;
    }
    const size_t left = cell.bytes.size() - done;
    const size_t n = std::min(left, static_cast<size_t>(std::max<SQLLEN>(length - 1, 0)));
    if (target && length > 0) {
        std::memcpy(target, cell.bytes.data() + done, n);
        static_cast<char*>(target)[n] = 0;
    }
    // Reports what was left before this call. A 10-byte value read with length 5 yields 4, 4 and 2
    // bytes with indicators 10, 6 and 2, and then SQL_NO_DATA.
    if (indicator)
        *indicator = cell.unknownLength && n < left ? SQL_NO_TOTAL : static_cast<SQLLEN>(left);
    done += n;
    if (n < left)
        return SQL_SUCCESS_WITH_INFO;
    done = kAll;
    return SQL_SUCCESS;
}

}  // extern "C"
