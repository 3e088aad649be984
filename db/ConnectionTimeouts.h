#pragma once
// How long any database call of the station may wait for the server. Every connection opens
// with the driver's own login, read and write time-outs, so a server that hangs (a cut
// cable, a stopped process) fails a call after the time-out, the way a server that is down
// fails it at once. A thread that saw the server not answer does not ask it again for a
// short pause: one operator step (a rebuild's reads, a batch of servings, a dialog's lists)
// then waits once, not once per statement.
#include <QString>

#include <chrono>
#include <optional>

namespace qv::db {

struct ConnectionTimeouts {
    int loginSeconds = 5;  // connecting, including the server's greeting and the login
    // Each wait for the server's answer to a statement, and to send one: no longer than a
    // connect, so a server that hangs under an open connection (the fast refresh keeps one)
    // holds a step no longer than one that hangs before it.
    int readSeconds = 5;
    int writeSeconds = 5;
    // After a call on a thread ran into a time-out, that thread's connection attempts fail
    // at once for this long, doubling with each further time-out in a row up to four times
    // as long. Negative: as long as the login time-out.
    int unansweredPauseMs = -1;
};

// The process-wide values (defaults until set). Values below 1 s count as 1 s; 0 or
// negative values of a file mean "the default".
void setConnectionTimeouts(const ConnectionTimeouts& timeouts);
ConnectionTimeouts connectionTimeouts();

// The connection string with the driver's time-out keywords added, except those it names
// already.
QString withTimeouts(const QString& connectionString, const ConnectionTimeouts& timeouts);

// The pause after a time-out, for this thread. noteServerUnanswered starts it with the
// driver's message of that call; serverUnansweredLately gives that message while the pause
// runs (nothing once it is over); forgetServerUnanswered ends it (the server answered).
void noteServerUnanswered(const QString& driverText);
std::optional<QString> serverUnansweredLately();
void forgetServerUnanswered();

// Whether a failed call that took `elapsed` ran into a time-out of `limitSeconds`.
bool ranIntoTimeout(std::chrono::milliseconds elapsed, int limitSeconds);

}  // namespace qv::db
