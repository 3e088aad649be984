/*
 * Asks a print service for its printers' status over TCP and turns the coded reply into lines for
 * display. A release sets a flag under the shared mutex; the thread takes it, runs one blocking
 * exchange with the mutex free and hands a message that is not empty to the sink. Stopping sets a
 * second flag and waits for the thread's end mark. The object and the thread both hold the shared
 * state, so a thread left behind keeps valid storage.
 */
#include "tickets/PrintStatus.h"

#include "app/LanguageTable.h"
#include "app/Log.h"

#include <QTcpSocket>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace qv::tickets {
namespace {
const char* const kModule = "printer";

// The 7 bytes of the request: "status" and its NUL.
const QByteArray& statusRequest()
{
    // The length is given because a QByteArray made from the literal alone stops before the NUL
    // and would send 6 bytes.
    static const QByteArray request("status", 7);
    return request;
}

QString codeText(QChar code)
{
    switch (code.unicode()) {
    case '1':
        return GetText(190);
    case '2':
        return GetText(191);
    case '3':
        return GetText(192);
    case '4':
        return GetText(193);
    case '5':
        return GetText(194);
    default:
        return GetText(195);
    }
}

void logAlarm(int error, int result)
{
    QV_INFO(kModule, QStringLiteral("ALARM: %1, err=%2, res=%3").arg(GetText(189)).arg(error).arg(result));
}
}  // namespace

QString StatusReplyMessage(const QByteArray& reply)
{
    // UTF-16LE up to the first NUL character; a lone last byte is no character.
    QString text;
    const qsizetype units = std::min<qsizetype>(reply.size(), kStatusReplyMax) / 2;
    text.reserve(units);
    for (qsizetype i = 0; i < units; ++i) {
        const auto lo = static_cast<unsigned char>(reply[2 * i]);
        const auto hi = static_cast<unsigned char>(reply[2 * i + 1]);
        // The low byte comes first: 2D 4E gives U+4E2D. The unsigned casts keep bytes from 80 up
        // from turning negative and filling the high bits.
        const char16_t unit = static_cast<char16_t>(lo | (hi << 8));
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    // Unpaired surrogates cannot be shown: each becomes the replacement character.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            text[i] = QChar(QChar::ReplacementCharacter);
        }
    }
    QString message;
    bool codeMode = false;
    // A comma adds nothing itself, and in code mode each character is a code of its own: "A,13;B"
    // gives A, text 190, text 192, a line feed and B.
    for (const QChar c : text) {
        if (c == QLatin1Char(',')) {
            codeMode = true;
        } else if (c == QLatin1Char(';')) {
            message += QLatin1Char('\n');
            codeMode = false;
        } else if (codeMode) {
            message += codeText(c);
        } else {
            message += c;
        }
    }
    return message;
}

QString RunStatusExchange(const QString& host, quint16 port, int timeoutMs)
{
    QTcpSocket socket;
    socket.connectToHost(host, port);
    if (!socket.waitForConnected(timeoutMs)) {
        logAlarm(static_cast<int>(socket.error()), -1);
        socket.abort();
        return {};
    }
    const qint64 sent = socket.write(statusRequest());
    bool written = sent == statusRequest().size();
    // One wait may end with only part of the bytes written, so it repeats until the buffer is
    // empty; the timeout holds for each wait.
    while (written && socket.bytesToWrite() > 0)
        written = socket.waitForBytesWritten(timeoutMs);
    if (!written)
        QV_INFO(kModule, QStringLiteral("向打印服务器发数据失败 %1").arg(sent));
    // One read of at most 1024 bytes; a silent service ends the exchange after the bound.
    QByteArray reply;
    // The reply may have come in during the write; waitForReadyRead waits for new data only, so
    // the buffer is looked at first.
    if (socket.bytesAvailable() > 0 || socket.waitForReadyRead(timeoutMs)) {
        reply = socket.read(kStatusReplyMax);
    } else if (socket.error() == QAbstractSocket::SocketTimeoutError) {
        logAlarm(static_cast<int>(socket.error()), 0);
    }
    socket.abort();
    return StatusReplyMessage(reply);
}

std::atomic<bool> g_statusThreadLeft{false};

bool StatusThreadLeft() { return g_statusThreadLeft; }

struct PrintStatusThread::Shared {
    QString host;
    quint16 port = 0;
    int timeoutMs = 0;
    MessageSink showMessage;
    std::mutex mutex;  // guards what follows
    std::condition_variable wake;
    bool signalled = false;
    bool stop = false;
    bool ended = false;
    int exchanges = 0;

    void run()
    {
        for (;;) {
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return signalled || stop; });
                if (stop)
                    break;
                // Cleared before the exchange, so a release during it brings one more exchange;
                // several releases in that time count as one.
                signalled = false;
            }
            QString message;
            // An exception leaving the thread function would end the program. The message stays
            // empty, so nothing is shown, but the exchange still counts.
            try {
                message = RunStatusExchange(host, port, timeoutMs);
            } catch (...) {
                QV_ERROR(kModule, "status exchange failed");
            }
            {
                std::lock_guard lock(mutex);
                ++exchanges;
                // A stop during the exchange drops its message. The break also frees this lock,
                // which must happen before the mutex is taken again after the loop.
                if (stop)
                    break;
            }
            if (message.isEmpty())
                continue;
            QV_INFO(kModule, "print service: " << message);
            if (showMessage)
                showMessage(message);
        }
        std::lock_guard lock(mutex);
        ended = true;
        wake.notify_all();
    }
};

PrintStatusThread::PrintStatusThread(QString host, quint16 port, int timeoutMs, MessageSink showMessage)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->host = std::move(host);
    m_shared->port = port;
    m_shared->timeoutMs = timeoutMs;
    m_shared->showMessage = std::move(showMessage);
    // Started last: the thread reads the fields above without the lock, so they must be complete
    // before it runs.
    m_thread = std::thread([shared = m_shared] { shared->run(); });
}

PrintStatusThread::~PrintStatusThread() { stop(); }

void PrintStatusThread::release()
{
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->signalled = true;  // already at the maximum: no effect
    }
    m_shared->wake.notify_all();
}

void PrintStatusThread::stop(int stopBoundMs)
{
    // After a join or detach the thread is no longer joinable, so the destructor's call following
    // an explicit stop does nothing.
    if (!m_thread.joinable())
        return;
    bool ended = false;
    {
        std::unique_lock lock(m_shared->mutex);
        m_shared->stop = true;
        m_shared->wake.notify_all();
        // The wait frees the mutex, which the thread needs to see the stop and set its end mark.
        ended = m_shared->wake.wait_for(lock, std::chrono::milliseconds(stopBoundMs), [&] { return m_shared->ended; });
    }
    if (ended) {
        m_thread.join();
    } else {
        QV_ERROR(kModule, "status exchange still under way at the end; left to finish alone");
        m_thread.detach();
        g_statusThreadLeft = true;
    }
}

int PrintStatusThread::exchanges() const
{
    std::lock_guard lock(m_shared->mutex);
    return m_shared->exchanges;
}

}  // namespace qv::tickets
