#pragma once
// A serving ticket: which dishes of which table were just served. Composed on the window
// thread, queued, and sent by the print worker.
#include <QString>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

// (label, value) pairs of one served dish, in order.
using TicketItem = std::deque<std::pair<QString, QString>>;

struct ServingTicket {
    std::deque<TicketItem> items;
    QString serial;       // order_head_id
    QString tableName;
    QString employee;
    QString guests;
    QString checkNumber;
    QString checkName;
    QString title;
};

// First in, first out; every access under the lock. An append wakes the print worker.
struct PrintQueue {
    std::deque<ServingTicket> m_PrintQueue;
    std::mutex m_csPrintQueue;
    std::condition_variable m_cvPrintQueue;

    void push(ServingTicket ticket)
    {
        {
            std::lock_guard lock(m_csPrintQueue);
            m_PrintQueue.push_back(std::move(ticket));
        }
        m_cvPrintQueue.notify_all();
    }
    // Waits until a ticket is queued, stop() says true or the time has passed; takes the
    // front ticket when there is one.
    template <class Stop>
    bool waitFront(ServingTicket& out, std::chrono::milliseconds upTo, Stop stop)
    {
        std::unique_lock lock(m_csPrintQueue);
        m_cvPrintQueue.wait_for(lock, upTo, [&] { return !m_PrintQueue.empty() || stop(); });
        if (m_PrintQueue.empty())
            return false;
        out = std::move(m_PrintQueue.front());
        m_PrintQueue.pop_front();
        return true;
    }
    // Wakes a waiting worker so that it looks at its stop condition.
    void wake()
    {
        { std::lock_guard lock(m_csPrintQueue); }
        m_cvPrintQueue.notify_all();
    }
    std::size_t size()
    {
        std::lock_guard lock(m_csPrintQueue);
        return m_PrintQueue.size();
    }
    bool takeFront(ServingTicket& out)
    {
        std::lock_guard lock(m_csPrintQueue);
        if (m_PrintQueue.empty())
            return false;
        out = std::move(m_PrintQueue.front());
        m_PrintQueue.pop_front();
        return true;
    }
    std::deque<ServingTicket> snapshot()
    {
        std::lock_guard lock(m_csPrintQueue);
        return m_PrintQueue;
    }
};
