#include "db/ConnectionTimeouts.h"

#include <algorithm>
#include <mutex>
#include <optional>

namespace qv::db {

namespace {
std::mutex g_mutex;
ConnectionTimeouts g_timeouts;

using Clock = std::chrono::steady_clock;
thread_local std::optional<Clock::time_point> t_unansweredAt;

// The driver counts in whole seconds; 0 would mean "wait for ever".
int atLeastOneSecond(int seconds) { return std::max(1, seconds); }

// A failed call that lasted at least this share of its limit was cut by the time-out
// rather than refused: a refused connection fails in milliseconds.
constexpr double kTimeoutShare = 0.8;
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
    // server's greeting, which the standard login attribute does not.
    text += QStringLiteral("CONN_TIMEOUT=%1;READ_TIMEOUT=%2;WRITE_TIMEOUT=%3;")
                .arg(atLeastOneSecond(timeouts.loginSeconds))
                .arg(atLeastOneSecond(timeouts.readSeconds))
                .arg(atLeastOneSecond(timeouts.writeSeconds));
    return text;
}

void noteServerUnanswered() { t_unansweredAt = Clock::now(); }

void forgetServerUnanswered() { t_unansweredAt.reset(); }

bool serverUnansweredLately()
{
    if (!t_unansweredAt)
        return false;
    const ConnectionTimeouts t = connectionTimeouts();
    const int pauseMs = t.unansweredPauseMs < 0 ? t.loginSeconds * 1000 : t.unansweredPauseMs;
    if (Clock::now() - *t_unansweredAt < std::chrono::milliseconds(pauseMs))
        return true;
    t_unansweredAt.reset();
    return false;
}

bool ranIntoTimeout(std::chrono::milliseconds elapsed, int limitSeconds)
{
    return elapsed.count() >= static_cast<long long>(kTimeoutShare * atLeastOneSecond(limitSeconds) * 1000);
}

}  // namespace qv::db
