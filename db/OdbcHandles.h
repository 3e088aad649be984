#pragma once
// Small owners of the ODBC C API handles: environment, connection and statement, the
// driver's diagnostic records, and a row reader that fetches whole arrays of rows into
// bound UTF-8 text buffers.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <sql.h>
#include <sqlext.h>

#include <deque>
#include <stdexcept>
#include <vector>

namespace qv::odbc {

// The diagnostic records of one handle, as the driver wrote them.
struct Diagnostic {
    QString text;      // message texts of every record, one per line
    QString sqlState;  // state of the first record ("08S01", "42S22", ...)
};
Diagnostic readDiagnostic(SQLSMALLINT handleType, SQLHANDLE handle);

// A failed ODBC call. The text is the driver's own message.
class Error : public std::runtime_error {
public:
    explicit Error(Diagnostic diagnostic);
    const QString& text() const { return m_diagnostic.text; }
    const QString& sqlState() const { return m_diagnostic.sqlState; }

private:
    Diagnostic m_diagnostic;
};

class Environment {
public:
    Environment();
    ~Environment();
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;
    SQLHENV handle() const { return m_env; }

private:
    SQLHENV m_env = SQL_NULL_HENV;
};

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens with SQLDriverConnect and no prompt, with the process-wide login, read and write
    // time-outs (db/ConnectionTimeouts.h); on failure fills *failure.
    bool open(const QString& connectionString, Diagnostic* failure);
    void close();
    bool isOpen() const { return m_bOpen; }
    // True when the driver knows the link to the server is gone.
    bool isDead() const;
    SQLHDBC handle() const { return m_dbc; }

private:
    Environment m_environment;
    SQLHDBC m_dbc = SQL_NULL_HDBC;
    bool m_bOpen = false;
};

class Statement {
public:
    explicit Statement(Connection& connection);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds the UTF-8 text as input parameter number `number` (1-based) of the next execute.
    void bindText(SQLUSMALLINT number, const QString& value);
    // Runs the statement directly; throws Error on a database error.
    void execute(const QString& sql);
    // Rows the last UPDATE, INSERT or DELETE changed (SQLRowCount).
    SQLLEN rowCount() const;
    SQLHSTMT handle() const { return m_stmt; }

private:
    SQLHSTMT m_stmt = SQL_NULL_HSTMT;
    struct Parameter {
        QByteArray bytes;
        SQLLEN length = 0;
    };
    std::deque<Parameter> m_parameters;  // stable addresses for the driver
};

// The bound buffer width (terminating NUL included) for a column read as UTF-8 text, from
// what the driver reports of it; 0 when the column is to be read with SQLGetData instead
// (long types, unknown or very large sizes).
SQLLEN boundTextWidth(SQLSMALLINT type, SQLULEN size, SQLLEN octets, SQLLEN display);

// Reads the result of an executed statement forward only. Columns are found by name.
// Every column is fetched as SQL_C_CHAR into row arrays; columns too long for a bound
// buffer switch the reader to one row at a time with SQLGetData, so no text is cut.
class RowReader {
public:
    explicit RowReader(Statement& statement, SQLULEN rowsPerFetch = 256);
    ~RowReader();
    RowReader(const RowReader&) = delete;
    RowReader& operator=(const RowReader&) = delete;

    int columnCount() const { return static_cast<int>(m_columns.size()); }
    QString columnName(int column) const { return QString::fromUtf8(m_columns[column].name); }
    // Index of the column with that name (compared without case); throws Error if absent.
    int column(const char* name) const;

    // Moves to the next row; false at the end. Throws Error on a database error.
    bool next();

    // Value of the current row, NULL as empty.
    QByteArrayView bytes(int column) const;
    // Short values that repeat down a column (quantities, flags, units, times) share one
    // string with the rows before, so a large result does not allocate per cell.
    QString text(int column) const;
    bool isNull(int column) const;

private:
    struct Column {
        QByteArray name;
        SQLLEN width = 0;              // bytes per bound cell, terminator included
        std::vector<char> buffer;      // rowsPerFetch cells
        std::vector<SQLLEN> indicator; // rowsPerFetch entries
        QByteArray longValue;          // SQLGetData mode
        bool longNull = false;
        struct Recent {
            char bytes[24];
            qsizetype length = -1;
            QString value;
        };
        mutable Recent recent[4];
        mutable unsigned nextRecent = 0;
    };
    void fetchBlock();
    void readLongRow();

    SQLHSTMT m_stmt;
    std::vector<Column> m_columns;
    bool m_bGetDataMode = false;
    SQLULEN m_rowsPerFetch = 1;
    SQLULEN m_fetched = 0;
    SQLULEN m_current = 0;
    std::vector<SQLUSMALLINT> m_rowStatus;
    bool m_bStarted = false;
    bool m_bDone = false;
};

}  // namespace qv::odbc
