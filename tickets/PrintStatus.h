#pragma once
// The status exchange with the print service (row mode): after a ticket's last print_task
// row the status thread connects to the server on the status port, sends "status" and a NUL,
// reads one reply of at most 1024 bytes and turns it into a message about printer problems.
#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <thread>

namespace qv::tickets {

// The reply, UTF-16LE up to its first NUL (an odd last byte is dropped, unpaired surrogates
// become U+FFFD), read with the text/code grammar: "," starts a status code, ";" ends a
// printer's entry with a line feed; codes 1..5 give texts 190..194, anything else 195.
QString StatusReplyMessage(const QByteArray& reply);

// The largest reply read at once.
constexpr int kStatusReplyMax = 1024;

// One exchange. Returns the reply's message (empty when the service said nothing or could
// not be reached); every failure is logged. Each step is bounded by timeoutMs.
QString RunStatusExchange(const QString& host, quint16 port, int timeoutMs);

// True when a status thread was left to finish an exchange alone at its stop.
bool StatusThreadLeft();

// The status thread and its task signal: a counting semaphore with initial count 0 and
// maximum 1 (a release at the maximum does nothing).
class PrintStatusThread {
public:
    using MessageSink = std::function<void(const QString&)>;
    PrintStatusThread(QString host, quint16 port, int timeoutMs, MessageSink showMessage);
    ~PrintStatusThread();  // stop()
    PrintStatusThread(const PrintStatusThread&) = delete;
    PrintStatusThread& operator=(const PrintStatusThread&) = delete;

    void release();
    // Ends the thread. An exchange under way is waited for at most stopBoundMs; after that
    // the thread is left to finish it alone (it holds what it uses) and shows nothing more.
    void stop(int stopBoundMs = 1000);
    // Exchanges done so far (for the log and tests).
    int exchanges() const;

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
};

}  // namespace qv::tickets
