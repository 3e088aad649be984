/*
 * Owns ODBC handles and reads query results as UTF-8 text. A connection takes its environment
 * handle first and is opened with time-outs; a statement allocated on it binds parameters,
 * executes, and then feeds a row reader. The reader sizes each column from what the driver reports
 * and picks one of two modes for the whole result: arrays of rows in bound buffers, or one row at
 * a time in pieces. The driver keeps raw pointers into the parameters and the reader's members, so
 * these must stay in place while it uses them. Connecting reports failure through a Diagnostic,
 * while statements and readers throw Error.
 */
#include "db/OdbcHandles.h"

#include "db/ConnectionTimeouts.h"

#include <algorithm>
#include <cstring>

namespace qv::odbc {

namespace {
// Cells wider than this are read with SQLGetData instead of a bound array.
constexpr SQLLEN kMaxBoundWidth = 16 * 1024 + 1;

// Only these types get the four bytes per character in boundTextWidth; any other type is sized as
// a short printed value with a floor of 64.
bool isCharacterType(SQLSMALLINT type)
{
    switch (type) {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
        return true;
    default:
        return false;
    }
}

}  // namespace

// A VARCHAR of 50 gives 50 * 4 + 1 = 201 when the driver reports no larger length. A size of 4096
// gives 16385, the widest that is still bound; 4097 would need 16389 and returns 0.
SQLLEN boundTextWidth(SQLSMALLINT type, SQLULEN size, SQLLEN octets, SQLLEN display)
{
    if (type == SQL_LONGVARCHAR || type == SQL_WLONGVARCHAR || type == SQL_LONGVARBINARY)
        return 0;
    // A driver may report any size up to 2^64 - 1: anything past the bound limit only
    // means "read it with SQLGetData", so sizes are capped before they are multiplied.
    const SQLLEN columnSize =
        size > static_cast<SQLULEN>(kMaxBoundWidth) ? kMaxBoundWidth : static_cast<SQLLEN>(size);
    // Only the upper side is capped. A negative length from the driver stays negative and loses to
    // columnSize, which is at least 0.
    octets = std::min(octets, kMaxBoundWidth);
    display = std::min(display, kMaxBoundWidth);
    SQLLEN width = std::max({columnSize, octets, display});
    if (isCharacterType(type))
        width = std::max(width, columnSize * 4);  // up to four UTF-8 bytes per character
    else
        width = std::max<SQLLEN>(width, 64);  // numbers and times as text, with room for sign and digits
    // A width of 0 is possible only for character types whose sizes are all unknown, because the
    // others were raised to at least 64.
    if (width <= 0 || width + 1 > kMaxBoundWidth)
        return 0;
    return width + 1;
}

namespace {
// SQL_NO_DATA passes because ODBC 3 returns it for an UPDATE or DELETE that matches no row, which
// is a normal result here. The diagnostics are read at once, before another call on the handle
// replaces them.
void check(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE handle)
{
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
        throw Error(readDiagnostic(type, handle));
}

Diagnostic ownDiagnostic(const char* state, const QString& text)
{
    return Diagnostic{text, QString::fromLatin1(state)};
}
}  // namespace

// Collects records from number 1 until the driver has no more. A null handle or one without
// records gives an empty Diagnostic, which callers test to put in their own text.
Diagnostic readDiagnostic(SQLSMALLINT handleType, SQLHANDLE handle)
{
    Diagnostic d;
    if (handle == SQL_NULL_HANDLE)
        return d;
    for (SQLSMALLINT record = 1;; ++record) {
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        std::vector<SQLCHAR> message(1024);
        SQLRETURN rc = SQLGetDiagRec(handleType, handle, record, state, &native, message.data(),
                                     static_cast<SQLSMALLINT>(message.size()), &length);
        // length is the full size of the message without its terminator, so a cut message is asked
        // for again with a buffer of length + 1.
        if (rc == SQL_SUCCESS_WITH_INFO && length >= static_cast<SQLSMALLINT>(message.size())) {
            message.resize(static_cast<size_t>(length) + 1);
            rc = SQLGetDiagRec(handleType, handle, record, state, &native, message.data(),
                               static_cast<SQLSMALLINT>(message.size()), &length);
        }
        if (!SQL_SUCCEEDED(rc))
            break;
        if (d.sqlState.isEmpty())
            d.sqlState = QString::fromLatin1(reinterpret_cast<const char*>(state));
        if (!d.text.isEmpty())
            d.text += QLatin1Char('\n');
        d.text += QString::fromUtf8(reinterpret_cast<const char*>(message.data()));
    }
    return d;
}

// The base class is built before the member, so the text is copied out before the diagnostic is
// moved from.
Error::Error(Diagnostic diagnostic)
    : std::runtime_error(diagnostic.text.toStdString()), m_diagnostic(std::move(diagnostic))
{
}

Environment::Environment()
{
    // The ODBC version must be set before a connection handle is allocated on the environment. A
    // failed allocation leaves the null handle, which Connection checks.
    if (SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_env)))
        SQLSetEnvAttr(m_env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    else
        m_env = SQL_NULL_HENV;
}

Environment::~Environment()
{
    if (m_env != SQL_NULL_HENV)
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
}

// Does not throw: a failed allocation leaves m_dbc null, and open() then reports it as HY001.
Connection::Connection()
{
    if (m_environment.handle() == SQL_NULL_HENV
        || !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, m_environment.handle(), &m_dbc)))
        m_dbc = SQL_NULL_HDBC;
}

// The order matters: disconnect, free the connection handle, and only then does the m_environment
// member free the environment it was allocated on.
Connection::~Connection()
{
    close();
    if (m_dbc != SQL_NULL_HDBC)
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
}

bool Connection::open(const QString& connectionString, Diagnostic* failure)
{
    // An open connection is kept as it is and the given string is ignored; call close() first to
    // connect elsewhere.
    if (m_bOpen)
        return true;
    if (m_dbc == SQL_NULL_HDBC) {
        if (failure)
            *failure = ownDiagnostic("HY001", QStringLiteral("ODBC connection handle could not be allocated"));
        return false;
    }
    // Every connection waits a bounded time for the server, whoever opens it.
    const qv::db::ConnectionTimeouts timeouts = qv::db::connectionTimeouts();
    // The login time-out only has effect when it is set before the connect call.
    SQLSetConnectAttr(m_dbc, SQL_ATTR_LOGIN_TIMEOUT,
                      reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(timeouts.loginSeconds)), 0);
    QByteArray text = qv::db::withTimeouts(connectionString, timeouts).toUtf8();
    const SQLRETURN rc = SQLDriverConnect(m_dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()),
                                          static_cast<SQLSMALLINT>(text.size()), nullptr, 0, nullptr,
                                          SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
        // failure may be null. A driver that leaves no message still gives the caller a text and
        // the state 08001.
        if (failure) {
            *failure = readDiagnostic(SQL_HANDLE_DBC, m_dbc);
            if (failure->text.isEmpty())
                *failure = ownDiagnostic("08001", QStringLiteral("could not connect to the data source"));
        }
        return false;
    }
    m_bOpen = true;
    return true;
}

// Keeps m_dbc allocated, so open() can be called again. Statement objects must be gone by now,
// because SQLDisconnect also drops the statement handles of the connection.
void Connection::close()
{
    if (!m_bOpen)
        return;
    SQLDisconnect(m_dbc);
    m_bOpen = false;
}

bool Connection::isDead() const
{
    if (!m_bOpen)
        return true;
    SQLUINTEGER dead = SQL_CD_FALSE;
    const SQLRETURN rc = SQLGetConnectAttr(m_dbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr);
    // If the driver cannot answer the question, the link counts as alive.
    return SQL_SUCCEEDED(rc) && dead == SQL_CD_TRUE;
}

Statement::Statement(Connection& connection)
{
    const SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, connection.handle(), &m_stmt);
    if (!SQL_SUCCEEDED(rc)) {
        // The reason for a failed allocation is recorded on the connection handle, since there is
        // no statement handle to ask.
        Diagnostic d = readDiagnostic(SQL_HANDLE_DBC, connection.handle());
        if (d.text.isEmpty())
            d = ownDiagnostic("HY001", QStringLiteral("ODBC statement handle could not be allocated"));
        m_stmt = SQL_NULL_HSTMT;
        throw Error(d);
    }
}

Statement::~Statement()
{
    if (m_stmt != SQL_NULL_HSTMT) {
        SQLFreeStmt(m_stmt, SQL_CLOSE);
        SQLFreeHandle(SQL_HANDLE_STMT, m_stmt);
    }
}

// The driver stores the addresses of the bytes and the length and reads them at execute(). Entries
// stay in m_parameters until the statement is destroyed, even when a number is bound again.
void Statement::bindText(SQLUSMALLINT number, const QString& value)
{
    Parameter& p = m_parameters.emplace_back();
    p.bytes = value.toUtf8();
    p.length = static_cast<SQLLEN>(p.bytes.size());
    // The column size must not be 0 for an empty text.
    const SQLULEN size = std::max<SQLULEN>(1, static_cast<SQLULEN>(p.bytes.size()));
    check(SQLBindParameter(m_stmt, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, size, 0, p.bytes.data(),
                           p.length, &p.length),
          SQL_HANDLE_STMT, m_stmt);
}

void Statement::execute(const QString& sql)
{
    QByteArray text = sql.toUtf8();
    check(SQLExecDirect(m_stmt, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size())),
          SQL_HANDLE_STMT, m_stmt);
}

// ODBC lets a driver answer -1 when it does not know the count, so a caller should not take the
// result as zero or more.
SQLLEN Statement::rowCount() const
{
    SQLLEN rows = 0;
    check(SQLRowCount(m_stmt, &rows), SQL_HANDLE_STMT, m_stmt);
    return rows;
}

// The statement must already be executed. All columns are described before any is bound, because
// one column of width 0 moves the whole reader to SQLGetData.
RowReader::RowReader(Statement& statement, SQLULEN rowsPerFetch) : m_stmt(statement.handle())
{
    SQLSMALLINT count = 0;
    check(SQLNumResultCols(m_stmt, &count), SQL_HANDLE_STMT, m_stmt);
    m_columns.resize(static_cast<size_t>(count));
    for (SQLSMALLINT i = 0; i < count; ++i) {
        Column& c = m_columns[static_cast<size_t>(i)];
        SQLCHAR name[256] = {};
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        check(SQLDescribeCol(m_stmt, static_cast<SQLUSMALLINT>(i + 1), name, sizeof name, &nameLength, &type, &size,
                             &digits, &nullable),
              SQL_HANDLE_STMT, m_stmt);
        c.name = QByteArray(reinterpret_cast<const char*>(name));
        SQLLEN octets = 0, display = 0;
        // The results of these two calls are not checked: a failure leaves 0, and the width then
        // rests on the described size.
        SQLColAttribute(m_stmt, static_cast<SQLUSMALLINT>(i + 1), SQL_DESC_OCTET_LENGTH, nullptr, 0, nullptr, &octets);
        SQLColAttribute(m_stmt, static_cast<SQLUSMALLINT>(i + 1), SQL_DESC_DISPLAY_SIZE, nullptr, 0, nullptr, &display);
        c.width = boundTextWidth(type, size, octets, display);
        if (c.width == 0)
            m_bGetDataMode = true;
    }
    // A statement without a result set, such as an UPDATE, needs no buffers; next() returns false
    // at once when there are no columns.
    if (count == 0)
        return;

    // SQLGetData works on the current row, so that mode fetches one row at a time. A requested
    // block size of 0 is raised to 1.
    m_rowsPerFetch = m_bGetDataMode ? 1 : std::max<SQLULEN>(1, rowsPerFetch);
    m_rowStatus.assign(m_rowsPerFetch, SQL_ROW_SUCCESS);
    check(SQLSetStmtAttr(m_stmt, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0),
          SQL_HANDLE_STMT, m_stmt);
    check(SQLSetStmtAttr(m_stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(m_rowsPerFetch), 0),
          SQL_HANDLE_STMT, m_stmt);
    // From here on the driver writes into m_fetched and m_rowStatus at each fetch, so neither the
    // reader nor the vector may move.
    check(SQLSetStmtAttr(m_stmt, SQL_ATTR_ROWS_FETCHED_PTR, &m_fetched, 0), SQL_HANDLE_STMT, m_stmt);
    check(SQLSetStmtAttr(m_stmt, SQL_ATTR_ROW_STATUS_PTR, m_rowStatus.data(), 0), SQL_HANDLE_STMT, m_stmt);
    if (m_bGetDataMode)
        return;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        Column& c = m_columns[i];
        // Cells lie one after another at a step of c.width, which bytes() relies on. A width of
        // 201 with 256 rows takes 51456 bytes.
        c.buffer.resize(static_cast<size_t>(c.width) * m_rowsPerFetch);
        c.indicator.resize(m_rowsPerFetch);
        check(SQLBindCol(m_stmt, static_cast<SQLUSMALLINT>(i + 1), SQL_C_CHAR, c.buffer.data(), c.width,
                         c.indicator.data()),
              SQL_HANDLE_STMT, m_stmt);
    }
}

// Works on the statement's handle, so the reader must be destroyed before its Statement. The
// cursor itself is closed by the Statement.
RowReader::~RowReader()
{
    // The bound buffers die with the reader; the statement must not point at them.
    SQLFreeStmt(m_stmt, SQL_UNBIND);
    SQLSetStmtAttr(m_stmt, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
    SQLSetStmtAttr(m_stmt, SQL_ATTR_ROW_STATUS_PTR, nullptr, 0);
}

// The index is zero-based, unlike ODBC column numbers. With duplicate names the first one wins.
int RowReader::column(const char* name) const
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (qstricmp(m_columns[i].name.constData(), name) == 0)
            return static_cast<int>(i);
    throw Error(ownDiagnostic("42S22", QStringLiteral("Column not found in the result: %1").arg(QLatin1String(name))));
}

bool RowReader::next()
{
    if (m_bDone || m_columns.empty())
        return false;
    // With 300 rows and blocks of 256, the first fetch serves rows 0 to 255, the second the other
    // 44, and the third finds the end.
    if (m_bStarted && m_current + 1 < m_fetched) {
        ++m_current;
    } else {
        fetchBlock();
        if (m_bDone)
            return false;
    }
    m_bStarted = true;
    const SQLUSMALLINT status = m_rowStatus[m_current];
    // One bad row does not fail the whole fetch, so its status is checked here. The position has
    // already moved, and a further call goes on with the row after it.
    if (status == SQL_ROW_ERROR)
        throw Error(ownDiagnostic("HY000", QStringLiteral("The driver could not read a row of the result")));
    if (!m_bGetDataMode) {
        for (const Column& c : m_columns) {
            const SQLLEN ind = c.indicator[m_current];
            // The width includes the terminator, so a cell of width 201 holds 200 bytes and a
            // length of 201 or more means that text was cut.
            if (ind != SQL_NULL_DATA && (ind == SQL_NO_TOTAL || ind >= c.width))
                throw Error(ownDiagnostic("01004", QStringLiteral("String data, right truncated in column %1")
                                                       .arg(QString::fromUtf8(c.name))));
        }
    }
    return true;
}

void RowReader::fetchBlock()
{
    m_fetched = 0;
    m_current = 0;
    std::fill(m_rowStatus.begin(), m_rowStatus.end(), SQLUSMALLINT(SQL_ROW_NOROW));
    const SQLRETURN rc = SQLFetch(m_stmt);
    if (rc == SQL_NO_DATA) {
        m_bDone = true;
        return;
    }
    if (!SQL_SUCCEEDED(rc)) {
        // Set before the throw, so that a later next() returns false instead of fetching again
        // after the error.
        m_bDone = true;
        throw Error(readDiagnostic(SQL_HANDLE_STMT, m_stmt));
    }
    if (m_fetched == 0) {
        m_bDone = true;
        return;
    }
    if (m_bGetDataMode)
        readLongRow();
}

// Reads all columns of the row in ascending order, short ones too, because many drivers refuse
// SQLGetData on an earlier column.
void RowReader::readLongRow()
{
    char chunk[8192];
    for (size_t i = 0; i < m_columns.size(); ++i) {
        Column& c = m_columns[i];
        c.longValue.clear();
        c.longNull = false;
        for (;;) {
            SQLLEN ind = 0;
            // ind is the length still left before this call. A value of 10000 bytes comes as 8191
            // bytes with ind 10000, then 1809 bytes with ind 1809.
            const SQLRETURN rc = SQLGetData(m_stmt, static_cast<SQLUSMALLINT>(i + 1), SQL_C_CHAR, chunk, sizeof chunk, &ind);
            if (rc == SQL_NO_DATA)
                break;
            if (!SQL_SUCCEEDED(rc))
                throw Error(readDiagnostic(SQL_HANDLE_STMT, m_stmt));
            if (ind == SQL_NULL_DATA) {
                c.longNull = true;
                break;
            }
            // A partly delivered piece fills the chunk except its terminator.
            const bool more = rc == SQL_SUCCESS_WITH_INFO && (ind == SQL_NO_TOTAL || ind >= SQLLEN(sizeof chunk));
            const qsizetype got = more ? qsizetype(sizeof chunk - 1) : qsizetype(ind);
            c.longValue.append(chunk, got);
            if (!more)
                break;
        }
    }
}

// Valid only after next() returned true. The view points into the reader's own storage, so use or
// copy it before calling next() again. NULL and empty text look the same here; isNull() tells them
// apart.
QByteArrayView RowReader::bytes(int column) const
{
    const Column& c = m_columns[static_cast<size_t>(column)];
    if (m_bGetDataMode)
        return c.longValue;
    const SQLLEN ind = c.indicator[m_current];
    if (ind == SQL_NULL_DATA || ind <= 0)
        return {};
    return QByteArrayView(c.buffer.data() + static_cast<size_t>(c.width) * m_current, ind);
}

QString RowReader::text(int column) const
{
    const QByteArrayView b = bytes(column);
    if (b.isEmpty())
        return {};
    const Column& c = m_columns[static_cast<size_t>(column)];
    constexpr qsizetype kShort = qsizetype(sizeof(Column::Recent::bytes));
    if (b.size() > kShort)
        return QString::fromUtf8(b);
    // Unused slots have length -1 and cannot match, as b is not empty here. A hit returns a
    // QString that shares its data with the stored one.
    for (const Column::Recent& r : c.recent) {
        if (r.length == b.size() && r.bytes[0] == b.data()[0]
            && std::memcmp(r.bytes, b.data(), size_t(b.size())) == 0)
            return r.value;
    }
    // The four slots are overwritten in turn, so a fifth distinct value replaces the first. This
    // changes the reader inside a const method, so threads must not share one reader.
    Column::Recent& slot = c.recent[c.nextRecent++ % std::size(c.recent)];
    std::memcpy(slot.bytes, b.data(), size_t(b.size()));
    slot.length = b.size();
    slot.value = QString::fromUtf8(b);
    return slot.value;
}

bool RowReader::isNull(int column) const
{
    const Column& c = m_columns[static_cast<size_t>(column)];
    if (m_bGetDataMode)
        return c.longNull;
    return c.indicator[m_current] == SQL_NULL_DATA;
}

}  // namespace qv::odbc
