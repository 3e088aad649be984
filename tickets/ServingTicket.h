#pragma once
// A serving ticket: which dishes of which table were just served. Composed on the window
// thread, queued, and sent by the print worker.
#include <QString>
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

// First in, first out; every access under the lock.
struct PrintQueue {
    std::deque<ServingTicket> m_PrintQueue;
    std::mutex m_csPrintQueue;

    void push(ServingTicket ticket)
    {
        std::lock_guard lock(m_csPrintQueue);
        m_PrintQueue.push_back(std::move(ticket));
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
