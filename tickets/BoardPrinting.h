#pragma once
// Serving tickets of one board run: at the end of a start-up that found the database the
// channel is prepared for the chosen printers and the print worker started (only with
// ServingPrint on); before the board is released the worker is stopped (writing what is
// still queued) and the status thread ended.
#include "settings/SetingIniInfo.h"
#include "tickets/PrintWorker.h"

#include <atomic>
#include <memory>

class BoardPrinting {
public:
    explicit BoardPrinting(PrintWorkerOptions options = {}) : m_options(std::move(options)) {}
    ~BoardPrinting() { stop(); }

    void start(const SetingIniInfo& settings, PrintQueue& queue, const std::atomic<bool>& running);
    void stop();
    bool running() const { return m_worker != nullptr; }

private:
    PrintWorkerOptions m_options;
    std::unique_ptr<PrintWorker> m_worker;
};
