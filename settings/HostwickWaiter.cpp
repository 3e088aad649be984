/*
 * Runs a wait-then-connect sequence on one worker thread that its owner starts, stops and joins.
 * The mutex guards only the running flag.
 */
#include "settings/HostwickWaiter.h"

#include <condition_variable>

namespace qv::settings {
HostwickWaiter::~HostwickWaiter() { stop(); }

void HostwickWaiter::start(Steps steps, std::function<void(bool connected)> done)
{
    // Joining first matters: the old worker clears m_bRunning as it ends and would otherwise
    // overwrite the true set below.
    stop();
    {
        std::lock_guard lock(m_mutex);
        m_bRunning = true;
    }
    m_worker = std::jthread([this, steps = std::move(steps), done = std::move(done)](std::stop_token stop) {
        std::mutex sleepMutex;
        std::condition_variable_any wakeUp;
        // Polls the process list; a stop request ends the pause at once.
        while (!stop.stop_requested() && steps.isToolRunning && steps.isToolRunning()) {
            std::unique_lock lock(sleepMutex);
            wakeUp.wait_for(lock, stop, steps.pollInterval, [] { return false; });
        }
        bool connected = false;
        if (!stop.stop_requested())
            connected = steps.connectDatabase && steps.connectDatabase();
        // A stop during the connection attempt drops its result. The callback runs on the thread
        // stop() joins, so it must not call start() or stop().
        if (!stop.stop_requested() && done)
            done(connected);
        std::lock_guard lock(m_mutex);
        m_bRunning = false;
    });
}

void HostwickWaiter::stop()
{
    if (m_worker.joinable()) {
        m_worker.request_stop();
        m_worker.join();
    }
}

bool HostwickWaiter::isRunning() const
{
    std::lock_guard lock(m_mutex);
    return m_bRunning;
}
}  // namespace qv::settings
