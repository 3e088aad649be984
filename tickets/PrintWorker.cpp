#include "tickets/PrintWorker.h"

#include "app/ErrorLog.h"
#include "app/Guard.h"
#include "app/Log.h"
#include "tickets/ServingDocument.h"

namespace {
const char* const kModule = "printer";
using Clock = std::chrono::steady_clock;
}  // namespace

PrintWorker::PrintWorker(PrintQueue& queue, const std::atomic<bool>& running, std::deque<PrinterInfo> printers,
                         PrintWorkerOptions options)
    : m_queue(queue), m_running(running), m_printers(std::move(printers)), m_options(std::move(options))
{
    m_thread = std::thread([this] { run(); });
}

PrintWorker::~PrintWorker() { stop(); }

void PrintWorker::stop()
{
    m_stop = true;
    m_queue.wake();
    if (m_thread.joinable())
        m_thread.join();
}

void PrintWorker::sendTicket(const ServingTicket& ticket, Clock::time_point until)
{
    const std::size_t n = m_printers.size();
    for (std::size_t i = 0; i < n; ++i) {
        const bool last = i + 1 == n;
        qv::guardedVoid("CQuorvelDlg::PrintThread", __LINE__, [&] {
            if (m_options.send)
                m_options.send(m_printers[i], ticket, last);
            else
                SendServingTicket(m_printers[i], ticket, last);
        });
        // The print service gets one ticket's documents at least the pause apart.
        const auto now = Clock::now();
        if (now < until)
            std::this_thread::sleep_for(std::min<Clock::duration>(m_options.pause, until - now));
    }
    ++m_ticketsSent;
}

void PrintWorker::run()
{
    QV_INFO(kModule, "print worker start, printers " << static_cast<int>(m_printers.size()));
    const auto ending = [this] { return m_stop.load() || !m_running.load(); };
    while (!ending()) {
        ServingTicket ticket;
        if (m_queue.waitFront(ticket, m_options.runningCheck, ending))
            sendTicket(ticket, Clock::time_point::max());
    }
    // The board is closing: what the staff served must still reach the print service.
    const auto deadline = Clock::now() + m_options.drainBound;
    ServingTicket ticket;
    int drained = 0;
    while (Clock::now() < deadline && m_queue.takeFront(ticket)) {
        sendTicket(ticket, deadline);
        ++drained;
    }
    m_ticketsLeft = static_cast<int>(m_queue.size());
    if (m_ticketsLeft > 0)
        QV_ERROR(kModule, "print worker end: " << m_ticketsLeft.load() << " serving tickets not written");
    QV_INFO(kModule, "print worker end, written at close " << drained);
    m_finished = true;
}
