#pragma once
// WaitForHostwick: a worker thread that waits for the database settings tool to end, then
// tries the database once. It touches no window: what it found is handed to a callback on
// the worker thread, which the caller forwards to its own thread.
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

namespace qv::settings {
class HostwickWaiter {
public:
    struct Steps {
        std::function<bool()> isToolRunning;  // polled until it answers false
        std::function<bool()> connectDatabase;  // then run once
        std::chrono::milliseconds pollInterval{500};
    };

    HostwickWaiter() = default;
    ~HostwickWaiter();  // stops and joins a running wait
    HostwickWaiter(const HostwickWaiter&) = delete;
    HostwickWaiter& operator=(const HostwickWaiter&) = delete;

    // Starts a wait; an earlier one is stopped first. `done(connected)` runs on the worker
    // once the tool has ended and the connection was tried, unless the wait was stopped.
    void start(Steps steps, std::function<void(bool connected)> done);
    // Ends a running wait without calling `done`; returns once the worker has ended (a
    // connection attempt under way is finished first).
    void stop();
    bool isRunning() const;

private:
    std::jthread m_worker;
    mutable std::mutex m_mutex;
    bool m_bRunning = false;
};
}  // namespace qv::settings
