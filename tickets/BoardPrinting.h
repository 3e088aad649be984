#pragma once
// Serving tickets of one board run: at the end of a start-up that found the database the
// board's queue is opened in the station's queue folder (tickets an earlier run left there go
// first), the channel is prepared for the chosen printers and the print worker started (only
// with ServingPrint on); before the board is released the worker is stopped (delivering what
// it can within its bound, the rest stays on disk) and the status thread ended.
#include "settings/SetingIniInfo.h"
#include "tickets/PrintWorker.h"

#include <QString>
#include <atomic>
#include <memory>
#include <mutex>

class BoardPrinting {
public:
    // queueFolder: where the tickets wait; "print_queue" of the station's data folder when empty.
    explicit BoardPrinting(PrintWorkerOptions options = {}, QString queueFolder = {})
        : m_options(std::move(options)), m_strQueueFolder(std::move(queueFolder))
    {}
    ~BoardPrinting() { stop(); }

    void start(const SetingIniInfo& settings, PrintQueue& queue, const std::atomic<bool>& running);
    void stop();
    bool running() const;
    // What waits behind a failed delivery (nothing while no worker runs).
    PrintBacklog backlog() const;

    static QString DefaultQueueFolder();

private:
    PrintWorkerOptions m_options;
    QString m_strQueueFolder;
    mutable std::mutex m_mutex;  // the worker pointer: the notice reads it on the window thread
    std::unique_ptr<PrintWorker> m_worker;
};
