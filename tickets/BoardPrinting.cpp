#include "tickets/BoardPrinting.h"

#include "tickets/PrintChannel.h"

void BoardPrinting::start(const SetingIniInfo& settings, PrintQueue& queue, const std::atomic<bool>& running)
{
    if (!settings.ServingPrint || m_worker)
        return;
    PrintInit(settings.PrinterListChecked);
    m_worker = std::make_unique<PrintWorker>(queue, running, PrinterList(), m_options);
}

void BoardPrinting::stop()
{
    if (m_worker) {
        m_worker->stop();
        m_worker.reset();
        PrintShutdown();
    }
}
