#pragma once
// The print worker: a thread that delivers the serving tickets of the board's queue in queue
// order, one document per printer of the channel, the pause apart. A ticket leaves the queue
// (and its file the disk) only once every printer's document was stored; a failed delivery
// is tried again after a pause that grows with every failure, and the tickets behind it wait
// their turn. It ends when the board's running flag is cleared or stop() is called: what is
// still queued is delivered within the drain bound, the rest stays on disk for the next
// start.
#include "db/Records.h"
#include "tickets/ServingTicket.h"

#include <QDateTime>
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <thread>

struct PrintWorkerOptions {
    // Pause after each printer's document.
    std::chrono::milliseconds pause{100};
    // How long the tickets still queued at the end may take to deliver.
    std::chrono::milliseconds drainBound{2000};
    // How long stop() waits beyond the drain bound for a delivery under way (a hung server)
    // before it leaves the thread behind; its ticket stays on disk.
    std::chrono::milliseconds joinGrace{1000};
    // How often the running flag is looked at while the queue is empty.
    std::chrono::milliseconds runningCheck{50};
    // The pause after the first failed delivery; it doubles with each further failure up to
    // retryPauseMax.
    std::chrono::milliseconds retryPause{250};
    std::chrono::milliseconds retryPauseMax{8000};
    // Delivers one ticket to one printer, true when the document was stored;
    // DeliverServingTicket (labels: LabelsOf) when unset. An exception means the ticket
    // can never be delivered: it is set aside and the queue goes on.
    std::function<bool(const PrinterInfo&, const ServingTicket&, bool last)> send;
};

// Tickets waiting for a delivery that failed: how many, and since when (the first failure).
struct PrintBacklog {
    std::size_t waiting = 0;
    QDateTime since;  // invalid while nothing is held up
    bool held() const { return since.isValid(); }
};

class PrintWorker {
public:
    // Starts the thread. printers: the channel's PrinterList, read only from here on.
    PrintWorker(PrintQueue& queue, const std::atomic<bool>& running, std::deque<PrinterInfo> printers,
                PrintWorkerOptions options = {});
    ~PrintWorker();  // stop()
    PrintWorker(const PrintWorker&) = delete;
    PrintWorker& operator=(const PrintWorker&) = delete;

    // Ends the worker: the queued tickets are delivered within the drain bound, then the
    // thread is joined (given up after the join grace). Safe to call more than once.
    void stop();

    int ticketsSent() const;
    int ticketsLeft() const;  // queued tickets not delivered at the end (kept on disk)
    int failedDeliveries() const;  // attempts that failed and were retried
    bool finished() const;  // the thread has done its last work
    bool abandoned() const;  // stop() gave up waiting for it
    PrintBacklog backlog() const;

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
    bool m_bStopped = false;
};

// True when a print worker (or the print service's status thread) of this process could not
// be joined within its bound: the program then ends without running the static destructors
// the thread may still use.
bool PrintWorkerAbandoned();
