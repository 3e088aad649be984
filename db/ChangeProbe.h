#pragma once
// The change probe of the fast refresh: may anything the board shows have changed in the order
// tables since the board last read them? Asked every second by every station, so its cost on
// the server must not grow with the open lines.
//
// It reads the change time InnoDB keeps in memory for each of the four order tables
// (information_schema UPDATE_TIME): one statement that reads no row, answered from the
// server's table cache. Every committed insert, update or delete sets it, with two gaps:
// - it counts whole seconds, and InnoDB stamps a table with the second in which the changing
//   transaction began: a change in the second the board already saw, or a transaction that
//   began in it and commits after the board's read, leaves the time as it was;
// - it is lost when the server restarts or drops the table from its cache (it reads NULL,
//   which changes the stamp like any other value).
// So while the newest change time is at most recentSeconds old, a look answers Changed even
// with the stamp unchanged: a change is followed by one or two rebuilds more. A transaction
// that stays open longer than that is seen by the periodic rebuild.
#include <QString>

#include <optional>

class CDBSelect;

namespace qv::db {

// The four tables' change times as one text, and the age in seconds of the newest of them
// by the server's clock (none when no table has one).
struct TablesStamp {
    QString text;
    std::optional<int> newestAgeSeconds;
};

extern const char* const kTablesStampSql;

// Through the connection's shared read pattern (quiet or not as the connection is set).
// False when the statement failed or gave no row; out is then untouched.
bool selectTablesStamp(CDBSelect& db, TablesStamp& out);

class ChangeProbe {
public:
    enum class Answer { Unchanged, Changed, Failed };
    static constexpr int kRecentSeconds = 1;

    explicit ChangeProbe(int recentSeconds = kRecentSeconds) : m_nRecentSeconds(recentSeconds) {}

    // Before a rebuild's reads: what the next looks compare with. When it cannot be read,
    // the next look that reaches the server answers Changed.
    bool takeMark(CDBSelect& db);
    // Changed also when no mark was taken. Failed: the server did not answer (nothing is
    // known; the mark stays).
    Answer look(CDBSelect& db);

private:
    int m_nRecentSeconds;
    bool m_bMarked = false;
    QString m_strMark;
};

}  // namespace qv::db
