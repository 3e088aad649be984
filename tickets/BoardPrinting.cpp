/*
 * Ties the print worker's life to the board: starting opens the queue, then sets up the print
 * channel, then creates the worker on both; stopping undoes this in reverse.
 */
#include "tickets/BoardPrinting.h"

#include "platform/StationFolder.h"
#include "tickets/PrintChannel.h"

QString BoardPrinting::DefaultQueueFolder()
{
    return qv::platform::stationDataFolder() + QStringLiteral("/print_queue");
}

void BoardPrinting::start(const SetingIniInfo& settings, PrintQueue& queue, const std::atomic<bool>& running)
{
    std::lock_guard lock(m_mutex);
    // A second start while a worker exists changes nothing.
    if (!settings.ServingPrint || m_worker)
        return;
    queue.open(m_strQueueFolder.isEmpty() ? DefaultQueueFolder() : m_strQueueFolder);
    PrintInit(settings.PrinterListChecked);
    m_worker = std::make_unique<PrintWorker>(queue, running, PrinterList(), m_options);
}

void BoardPrinting::stop()
{
    // Taken out under the lock but stopped outside it, so running() and backlog() needn't wait for
    // the worker to end.
    std::unique_ptr<PrintWorker> worker;
    {
        std::lock_guard lock(m_mutex);
        worker = std::move(m_worker);
    }
    if (worker) {
        worker->stop();
        worker.reset();
        PrintShutdown();
    }
}

bool BoardPrinting::running() const
{
    std::lock_guard lock(m_mutex);
    return m_worker != nullptr;
}

PrintBacklog BoardPrinting::backlog() const
{
    std::lock_guard lock(m_mutex);
    return m_worker ? m_worker->backlog() : PrintBacklog{};
}
