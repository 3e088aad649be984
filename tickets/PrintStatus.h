#pragma once
// The status exchange with the print service (row mode): after a ticket's last print_task
// row the status thread connects to the server on the status port, sends "status" and a NUL,
// reads one reply of at most 1024 bytes and turns it into a message about printer problems.
#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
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
    // Ends the thread; an exchange under way finishes first (it is bounded).
    void stop();
    // Exchanges done so far (for the log and tests).
    int exchanges() const;

private:
    void run();

    const QString m_host;
    const quint16 m_port;
    const int m_timeoutMs;
    const MessageSink m_showMessage;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_signalled = false;
    bool m_stop = false;
    int m_exchanges = 0;
    std::thread m_thread;
};

}  // namespace qv::tickets
