#pragma once
// The print worker: a thread that takes the serving tickets off the board's queue in queue
// order and sends each to every printer of the channel, one document per printer, 100 ms
// apart. It waits on the queue's condition while nothing is queued, and ends when the
// board's running flag is cleared or stop() is called; tickets still queued then are
// written first, within a bound, so no served dish loses its slip on close.
#include "db/Records.h"
#include "tickets/ServingTicket.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <thread>

struct PrintWorkerOptions {
    // Pause after each printer's document.
    std::chrono::milliseconds pause{100};
    // How long the tickets still queued at the end may take to write.
    std::chrono::milliseconds drainBound{3000};
    // How often the running flag is looked at while the queue is empty.
    std::chrono::milliseconds runningCheck{50};
    // Sends one ticket to one printer; SendServingTicket with the board's labels when unset.
    std::function<void(const PrinterInfo&, const ServingTicket&, bool last)> send;
};

class PrintWorker {
public:
    // Starts the thread. printers: the channel's PrinterList, read only from here on.
    PrintWorker(PrintQueue& queue, const std::atomic<bool>& running, std::deque<PrinterInfo> printers,
                PrintWorkerOptions options = {});
    ~PrintWorker();  // stop()
    PrintWorker(const PrintWorker&) = delete;
    PrintWorker& operator=(const PrintWorker&) = delete;

    // Ends the worker: the queued tickets are written within the drain bound, then the
    // thread is joined. Safe to call more than once.
    void stop();

    int ticketsSent() const { return m_ticketsSent; }
    int ticketsLeft() const { return m_ticketsLeft; }  // queued tickets not written at the end
    bool finished() const { return m_finished; }  // the thread has done its last work

private:
    void run();
    // Every printer of the ticket; pauses end early at `until`.
    void sendTicket(const ServingTicket& ticket, std::chrono::steady_clock::time_point until);

    PrintQueue& m_queue;
    const std::atomic<bool>& m_running;
    const std::deque<PrinterInfo> m_printers;
    const PrintWorkerOptions m_options;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_ticketsSent{0};
    std::atomic<int> m_ticketsLeft{0};
    std::atomic<bool> m_finished{false};
    std::thread m_thread;
};
