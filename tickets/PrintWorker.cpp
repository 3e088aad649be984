#include "tickets/PrintWorker.h"

#include "app/ErrorLog.h"
#include "app/Guard.h"
#include "app/Log.h"
#include "tickets/PrintStatus.h"
#include "tickets/ServingDocument.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {
const char* const kModule = "printer";
using Clock = std::chrono::steady_clock;
std::atomic<bool> g_abandoned{false};
// How often the queue's new files are flushed to the disk at most: one flush covers all of
// them, and the disk's wait stays a small part of each delivery.
constexpr std::chrono::milliseconds kSyncEvery{100};

enum class Outcome { Delivered, Failed, Broken };
}  // namespace

bool PrintWorkerAbandoned() { return g_abandoned || qv::tickets::StatusThreadLeft(); }

// Everything the thread uses, held by the thread itself: a worker left behind by stop() never
// touches released storage. The board's running flag is read only until stop() was called.
struct PrintWorker::Shared {
    std::shared_ptr<PrintQueueStore> queue;
    const std::atomic<bool>* running = nullptr;
    std::deque<PrinterInfo> printers;
    PrintWorkerOptions options;

    std::atomic<bool> stop{false};
    std::atomic<int> sent{0};
    std::atomic<int> left{0};
    std::atomic<int> failures{0};

    mutable std::mutex mutex;  // guards what follows
    std::condition_variable changed;
    bool finished = false;
    QDateTime heldSince;

    bool ending() const { return stop.load() || !running->load(); }

    // Waits until `until` or, while not draining, until the worker is told to end.
    void pauseUntil(Clock::time_point until, bool draining)
    {
        std::unique_lock lock(mutex);
        changed.wait_until(lock, until, [&] { return !draining && ending(); });
    }

    Outcome sendOne(const PrinterInfo& printer, const ServingTicket& ticket, bool last)
    {
        try {
            if (options.send)
                return options.send(printer, ticket, last) ? Outcome::Delivered : Outcome::Failed;
            switch (DeliverServingTicket(printer, ticket, last)) {
            case PrintTaskResult::Stored:
                return Outcome::Delivered;
            case PrintTaskResult::Refused:
                return Outcome::Broken;
            case PrintTaskResult::Failed:
                break;
            }
            return Outcome::Failed;
        } catch (...) {
            LogFunLine("CQuorvelDlg::PrintThread", __LINE__);
            LogErrCode(qv::lastSystemError());
            return Outcome::Broken;
        }
    }

    void held()
    {
        std::lock_guard lock(mutex);
        if (!heldSince.isValid()) {
            heldSince = QDateTime::currentDateTime();
            QV_ERROR(kModule, "print worker: a serving ticket could not be delivered; trying again");
        }
    }
    void delivered()
    {
        if (queue->size() > 0)
            return;  // the notice stays until what waited went out
        std::lock_guard lock(mutex);
        if (heldSince.isValid())
            QV_INFO(kModule,
                    "print worker: the tickets held up since " << heldSince.toString(Qt::ISODate) << " went out");
        heldSince = QDateTime();
    }

    // Delivers the ticket to the printers it has not reached yet. False when it is still
    // undelivered at `deadline` (or the worker is told to end while not draining).
    bool deliver(const QueuedTicket& q, Clock::time_point deadline, bool draining)
    {
        // A reprint has its one printer; a board ticket goes to every printer of the channel.
        const std::deque<PrinterInfo> own{q.ticket.printer};
        const std::deque<PrinterInfo>& targets = q.ticket.reprint ? own : printers;
        const int n = static_cast<int>(targets.size());
        for (int i = q.printersDone; i < n; ++i) {
            const bool last = q.ticket.reprint ? q.ticket.last : i + 1 == n;
            auto pause = options.retryPause;
            for (;;) {
                queue->syncPending(kSyncEvery);
                const Outcome outcome = sendOne(targets[static_cast<size_t>(i)], q.ticket, last);
                if (outcome == Outcome::Delivered)
                    break;
                if (outcome == Outcome::Broken) {
                    QV_ERROR(kModule,
                             "print worker: ticket of order " << q.ticket.serial << " makes no document; set aside");
                    queue->setAside(q.sequence);
                    delivered();
                    return true;
                }
                ++failures;
                held();
                const auto until = std::min(deadline, Clock::now() + pause);
                pauseUntil(until, draining);
                if (Clock::now() >= deadline || (!draining && ending()))
                    return false;
                pause = std::min(pause * 2, options.retryPauseMax);
            }
            if (!last)
                queue->setPrintersDone(q.sequence, i + 1);
            // The print service gets one ticket's documents at least the pause apart.
            pauseUntil(std::min(deadline, Clock::now() + options.pause), draining);
        }
        queue->remove(q.sequence);
        ++sent;
        delivered();
        return true;
    }

    void run()
    {
        QV_INFO(kModule, "print worker start, printers " << static_cast<int>(printers.size()) << ", queued "
                                                         << static_cast<int>(queue->size()));
        const std::function<bool()> endingNow = [this] { return ending(); };
        while (!ending()) {
            queue->syncPending(kSyncEvery);
            QueuedTicket q;
            if (queue->waitFront(q, options.runningCheck, endingNow))
                deliver(q, Clock::time_point::max(), false);
        }
        // The board is closing: what the staff served goes out now if it can; the rest stays
        // in the queue's folder for the next start.
        const auto deadline = Clock::now() + options.drainBound;
        int drained = 0;
        QueuedTicket q;
        while (Clock::now() < deadline && queue->front(q) && deliver(q, deadline, true))
            ++drained;
        queue->syncPending();
        left = static_cast<int>(queue->size());
        if (left > 0)
            QV_INFO(kModule, "print worker end: " << left.load() << " serving tickets stay queued in "
                                                  << queue->folder() << " for the next start");
        QV_INFO(kModule, "print worker end, delivered at close " << drained);
        std::lock_guard lock(mutex);
        finished = true;
        changed.notify_all();
    }
};

PrintWorker::PrintWorker(PrintQueue& queue, const std::atomic<bool>& running, std::deque<PrinterInfo> printers,
                         PrintWorkerOptions options)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->queue = queue.store();
    m_shared->running = &running;
    m_shared->printers = std::move(printers);
    m_shared->options = std::move(options);
    m_thread = std::thread([shared = m_shared] { shared->run(); });
}

PrintWorker::~PrintWorker() { stop(); }

void PrintWorker::stop()
{
    if (m_bStopped)
        return;
    m_bStopped = true;
    Shared& s = *m_shared;
    {
        std::lock_guard lock(s.mutex);
        s.stop = true;
        s.changed.notify_all();
    }
    s.queue->wake();
    // The join is bounded: a thread still in a delivery after the bound (a hung server) is
    // left behind; it holds what it uses, and its ticket stays queued on disk.
    const auto bound = s.options.drainBound + s.options.joinGrace;
    bool ended = false;
    {
        std::unique_lock lock(s.mutex);
        ended = s.changed.wait_for(lock, bound, [&] { return s.finished; });
    }
    if (ended) {
        m_thread.join();
    } else {
        g_abandoned = true;
        m_thread.detach();
        QV_ERROR(kModule, "print worker did not end within " << static_cast<int>(bound.count())
                                                             << " ms; its ticket stays queued on disk");
    }
}

int PrintWorker::ticketsSent() const { return m_shared->sent; }
int PrintWorker::ticketsLeft() const { return m_shared->left; }
int PrintWorker::failedDeliveries() const { return m_shared->failures; }
bool PrintWorker::abandoned() const { return m_bStopped && !finished(); }

bool PrintWorker::finished() const
{
    std::lock_guard lock(m_shared->mutex);
    return m_shared->finished;
}

PrintBacklog PrintWorker::backlog() const
{
    PrintBacklog b;
    {
        std::lock_guard lock(m_shared->mutex);
        b.since = m_shared->heldSince;
    }
    b.waiting = m_shared->queue->size();
    return b;
}
