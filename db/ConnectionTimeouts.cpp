#include "db/ConnectionTimeouts.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

namespace qv::db {

namespace {
std::mutex g_mutex;
ConnectionTimeouts g_timeouts;

using Clock = std::chrono::steady_clock;
// Per thread: when the server last left a call of it unanswered, and the driver's message.
// (A map under the lock rather than thread_local storage, which would make the program
// load the dynamic loader's TLS helper by name.)
struct Unanswered {
    Clock::time_point at;
    QString text;
    int inARow = 1;  // time-outs since the server last answered this thread
};
std::unordered_map<std::thread::id, Unanswered> g_unanswered;

// The driver counts in whole seconds; 0 would mean "wait for ever".
int atLeastOneSecond(int seconds) { return std::max(1, seconds); }

// A failed call that lasted at least this share of its limit was cut by the time-out
// rather than refused: a refused connection fails in milliseconds.
constexpr double kTimeoutShare = 0.8;

// A server that keeps hanging is asked again after a pause that doubles each time, this many
// times at most (up to four times the first one): the window then stalls for one time-out in
// a growing interval instead of every other interval, and a server that is back is still
// found within a periodic refresh or so.
constexpr int kMostPauseDoublings = 2;
}  // namespace

void setConnectionTimeouts(const ConnectionTimeouts& timeouts)
{
    std::lock_guard lock(g_mutex);
    g_timeouts = timeouts;
    g_timeouts.loginSeconds = atLeastOneSecond(timeouts.loginSeconds);
    g_timeouts.readSeconds = atLeastOneSecond(timeouts.readSeconds);
    g_timeouts.writeSeconds = atLeastOneSecond(timeouts.writeSeconds);
}

ConnectionTimeouts connectionTimeouts()
{
    std::lock_guard lock(g_mutex);
    return g_timeouts;
}

QString withTimeouts(const QString& connectionString, const ConnectionTimeouts& timeouts)
{
    QString text = connectionString;
    if (!text.isEmpty() && !text.endsWith(QLatin1Char(';')))
        text += QLatin1Char(';');
    // The MariaDB Connector/ODBC keywords; CONN_TIMEOUT also bounds the wait for the
    // server's greeting, which the standard login attribute does not. A keyword the caller
    // already gives keeps the caller's value.
    const auto add = [&text](const char* keyword, int seconds) {
        const QString key = QString::fromLatin1(keyword) + QLatin1Char('=');
        const bool given = text.startsWith(key, Qt::CaseInsensitive) ||
                           text.contains(QLatin1Char(';') + key, Qt::CaseInsensitive);
        if (!given)
            text += key + QString::number(atLeastOneSecond(seconds)) + QLatin1Char(';');
    };
    add("CONN_TIMEOUT", timeouts.loginSeconds);
    add("READ_TIMEOUT", timeouts.readSeconds);
    add("WRITE_TIMEOUT", timeouts.writeSeconds);
    return text;
}

void noteServerUnanswered(const QString& driverText)
{
    std::lock_guard lock(g_mutex);
    const auto found = g_unanswered.find(std::this_thread::get_id());
    const int inARow = found == g_unanswered.end() ? 1 : found->second.inARow + 1;
    g_unanswered[std::this_thread::get_id()] = Unanswered{Clock::now(), driverText, inARow};
}

void forgetServerUnanswered()
{
    std::lock_guard lock(g_mutex);
    g_unanswered.erase(std::this_thread::get_id());
}

std::optional<QString> serverUnansweredLately()
{
    std::lock_guard lock(g_mutex);
    const auto found = g_unanswered.find(std::this_thread::get_id());
    if (found == g_unanswered.end())
        return std::nullopt;
    const long long firstPauseMs =
        g_timeouts.unansweredPauseMs < 0 ? g_timeouts.loginSeconds * 1000LL : g_timeouts.unansweredPauseMs;
    const long long pauseMs = firstPauseMs << std::min(found->second.inARow - 1, kMostPauseDoublings);
    if (Clock::now() - found->second.at < std::chrono::milliseconds(pauseMs))
        return found->second.text;
    // The pause is over: the next call asks the server again; the count of time-outs in a
    // row stays until the server answers (forgetServerUnanswered).
    return std::nullopt;
}

bool ranIntoTimeout(std::chrono::milliseconds elapsed, int limitSeconds)
{
    return elapsed.count() >= static_cast<long long>(kTimeoutShare * atLeastOneSecond(limitSeconds) * 1000);
}

}  // namespace qv::db
