#pragma once
// A serving ticket: which dishes of which table were just served. Composed on the window
// thread, queued (and kept on the station's disk until delivered), and sent by the print
// worker.
#include "db/Records.h"

#include <QDateTime>
#include <QString>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

// (label, value) pairs of one served dish, in order.
using TicketItem = std::deque<std::pair<QString, QString>>;

// Which item labels carry which member; the board's worker and the table dialog's reprint
// pass their own.
struct TicketLabels {
    QString name;
    QString name2;
    QString quantity;
    QString quantity2;
    QString unit;
    QString desc;
};

// The labels of the board's tickets: the composer writes its items with these texts and the
// document matches them by the same (ServingDocument.cpp).
TicketLabels BoardTicketLabels();

struct ServingTicket {
    std::deque<TicketItem> items;
    QString serial;       // order_head_id
    QString tableName;
    QString employee;
    QString guests;
    QString checkNumber;
    QString checkName;
    QString title;
    // A reprint of the table dialog: one document for `printer` with the dialog's labels
    // (a board ticket goes to every printer of the channel with the board's labels).
    bool reprint = false;
    TicketLabels labels;
    PrinterInfo printer;
    bool last = true;
};

// One ticket as the queue holds it.
struct QueuedTicket {
    std::uint64_t sequence = 0;  // queue order, across runs of the program
    int printersDone = 0;  // printers that already have their document (resumed after them)
    ServingTicket ticket;
};

// The tickets waiting for the print worker: first in, first out, every access under one
// lock; an append wakes the worker. Once open() named a folder, every ticket is stored there
// (one file each, written atomically) before push() returns, and its file is removed only
// when the worker has delivered it to every printer; tickets an earlier run left there come
// first, in their order. The worker takes the front ticket without removing it, so a ticket
// whose delivery is cut short (close, crash, power cut) is delivered again at the next start.
// A file survives a crash of the program once push() returned, and a power cut once the
// worker flushed it to the disk (syncPending: at most 100 ms after it was queued while the
// worker waits or delivers).
class PrintQueueStore {
public:
    PrintQueueStore();
    ~PrintQueueStore();
    PrintQueueStore(const PrintQueueStore&) = delete;
    PrintQueueStore& operator=(const PrintQueueStore&) = delete;

    // Keeps the tickets in `folder` (created when missing) from now on and loads what an
    // earlier run left there ahead of the tickets queued so far. False when the folder
    // cannot be used: the queue then works in memory only (and says so in the log).
    bool open(const QString& folder);
    QString folder() const;

    // Window thread: append a ticket (stored on disk first when a folder is open).
    void push(ServingTicket ticket);
    std::size_t size() const;
    std::deque<ServingTicket> snapshot() const;

    // Worker side. The front ticket, left in the queue; waits up to `upTo` for one, or until
    // stop() says true (stop is called under the queue's lock).
    bool waitFront(QueuedTicket& out, std::chrono::milliseconds upTo, const std::function<bool()>& stop);
    bool front(QueuedTicket& out) const;
    // The front ticket's first `done` printers have their documents.
    void setPrintersDone(std::uint64_t sequence, int done);
    // The front ticket went out to every printer: its file goes, then the ticket.
    void remove(std::uint64_t sequence);
    // The front ticket can never be delivered (it makes no document): its file moves to the
    // folder's "refused" subfolder, where it stays for a look, and the queue goes on.
    void setAside(std::uint64_t sequence);
    // Wakes a waiting worker so that it looks at its stop condition.
    void wake();
    // Worker side: flushes the ticket files written since the last flush to the disk, so
    // that they also survive a power cut; at most once in `atMostEvery` (one flush covers
    // every file written before it).
    void syncPending(std::chrono::milliseconds atMostEvery = std::chrono::milliseconds(0));

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The board's queue. The print worker shares its store, so that a worker that could not be
// joined within its bound never uses a released queue.
class PrintQueue {
public:
    PrintQueue() : m_store(std::make_shared<PrintQueueStore>()) {}
    PrintQueue(const PrintQueue&) = delete;
    PrintQueue& operator=(const PrintQueue&) = delete;

    bool open(const QString& folder) { return m_store->open(folder); }
    QString folder() const { return m_store->folder(); }
    void push(ServingTicket ticket) { m_store->push(std::move(ticket)); }
    std::size_t size() const { return m_store->size(); }
    std::deque<ServingTicket> snapshot() const { return m_store->snapshot(); }
    void wake() { m_store->wake(); }
    const std::shared_ptr<PrintQueueStore>& store() const { return m_store; }

private:
    std::shared_ptr<PrintQueueStore> m_store;
};
