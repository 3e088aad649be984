/*
 * Runs a small TCP server on a thread of its own and serves one connection at a time: it collects
 * the request, records it, then replies or holds the line, and closes. The constructor returns
 * once the port is known, and the destructor stops and joins the thread. The test reads counters
 * and requests while the thread runs, so they are atomic or guarded by the mutex.
 */
#pragma once
// A print service of our own on loopback for the status exchange: it accepts connections on
// a free port, reads the request and answers with a given reply, or stays silent.
#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

class StatusPeer {
public:
    enum class Mode { Reply, Silent };

    explicit StatusPeer(QByteArray reply, Mode mode = Mode::Reply) : m_reply(std::move(reply)), m_mode(mode)
    {
        std::promise<quint16> port;
        auto ready = port.get_future();
        m_thread = std::thread([this, &port] { run(port); });
        // Waits until run() has tried to listen and handed over its port, so port() can be used as
        // soon as the object exists.
        m_port = ready.get();
    }
    ~StatusPeer()
    {
        m_stop = true;
        m_thread.join();
    }

    quint16 port() const { return m_port; }
    int connections() const { return m_connections; }
    std::vector<QByteArray> requests() const
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

private:
    // Server and sockets are created and used on this thread with blocking waits, so no event loop
    // is needed. The 20 ms waits let the loops notice m_stop soon.
    void run(std::promise<quint16>& port)
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        port.set_value(server.serverPort());
        while (!m_stop) {
            if (!server.waitForNewConnection(20))
                continue;
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                ++m_connections;
                QByteArray request;
                // Stops at 7 bytes or more, when the client leaves, or on shutdown; whatever came
                // by then is recorded, even an empty request.
                while (!m_stop && request.size() < 7 && socket->state() == QAbstractSocket::ConnectedState)
                    if (socket->waitForReadyRead(20))
                        request += socket->readAll();
                {
                    std::lock_guard lock(m_mutex);
                    m_requests.push_back(request);
                }
                if (m_mode == Mode::Reply) {
                    socket->write(m_reply);
                    while (socket->bytesToWrite() > 0 && socket->waitForBytesWritten(1000)) {}
                } else {
                    // Keeps the connection open without a word until the station gives up.
                    while (!m_stop && socket->state() == QAbstractSocket::ConnectedState)
                        socket->waitForReadyRead(20);
                }
                socket->disconnectFromHost();
                // A client that has already gone leaves nothing to wait for.
                if (socket->state() != QAbstractSocket::UnconnectedState)
                    socket->waitForDisconnected(1000);
                delete socket;
            }
        }
    }

    const QByteArray m_reply;
    const Mode m_mode;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    mutable std::mutex m_mutex;
    std::vector<QByteArray> m_requests;
    std::thread m_thread;
};
