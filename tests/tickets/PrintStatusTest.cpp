// The status exchange with the print service against a loopback peer of our own.
#include "tickets/PrintStatus.h"

#include "StatusPeer.h"
#include "TicketsTestSupport.h"

#include <future>

#include <gtest/gtest.h>

namespace {

// The exchange runs on a thread of its own, as on the status thread of the program.
QString exchange(quint16 port, int timeoutMs = 3000)
{
    // get() blocks until the thread is done, so the tests can use the result like that of a plain
    // call.
    return std::async(std::launch::async,
                      [=] { return qv::tickets::RunStatusExchange(QStringLiteral("127.0.0.1"), port, timeoutMs); })
        .get();
}

// A name runs up to the comma, then each character is a code of its own until the semicolon, which
// ends the line. Codes 1 to 5 have their own texts and others give 其他错误; without the semicolon the
// newline is missing too.
TEST(PrintStatusTest, ReplyGrammar)
{
    struct Case {
        const char* what;
        QByteArray reply;
        QString message;
    };
    // The text is UTF-16, so its terminator is two zero bytes.
    const QByteArray nul(2, '\0');
    const std::vector<Case> cases = {
        {"two printers", utf16le(QStringLiteral("P1,3;P2,49;")) + nul, QStringLiteral("P1上盖打开\nP2缺纸其他错误\n")},
        {"every code", utf16le(QStringLiteral("A,12345x;")) + nul,
         QStringLiteral("A打开端口失败打印机错误上盖打开缺纸硬件错误其他错误\n")},
        {"without a NUL", utf16le(QStringLiteral("K,4;")), QStringLiteral("K缺纸\n")},
        {"text after the NUL is ignored", utf16le(QStringLiteral("K,4;")) + nul + utf16le(QStringLiteral("X,1;")),
         QStringLiteral("K缺纸\n")},
        {"odd number of bytes: the lone byte is dropped", utf16le(QStringLiteral("K,4;")) + QByteArray("Z", 1),
         QStringLiteral("K缺纸\n")},
        {"printer name in Chinese", utf16le(QStringLiteral("厨房,2;")), QStringLiteral("厨房打印机错误\n")},
        {"no closing semicolon", utf16le(QStringLiteral("P3,5")), QStringLiteral("P3硬件错误")},
        {"a lone high surrogate",
         utf16le(QStringLiteral("P")) + QByteArray("\x00\xD8", 2) + utf16le(QStringLiteral(",4;")),
         QStringLiteral("P\uFFFD缺纸\n")},
        {"a lone low surrogate in code mode",
         utf16le(QStringLiteral("P,")) + QByteArray("\x00\xDC", 2) + utf16le(QStringLiteral(";")),
         QStringLiteral("P其他错误\n")},
        {"a surrogate pair is kept", utf16le(QStringLiteral("🖨,4;")), QStringLiteral("🖨缺纸\n")},
        {"empty", QByteArray(), QString()},
        {"only a NUL", nul, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qv::tickets::StatusReplyMessage(c.reply), c.message) << c.what;

    // Of a longer reply only the first 1024 bytes count.
    const QByteArray longReply = utf16le(QString(600, QLatin1Char('A')));
    // 600 characters are 1200 bytes; the first 1024 hold 512 characters. With no comma among them
    // they all count as name, and no newline follows.
    EXPECT_EQ(qv::tickets::StatusReplyMessage(longReply), QString(512, QLatin1Char('A')));
}

TEST(PrintStatusTest, ExchangeSendsStatusAndNulAndReadsTheReply)
{
    StatusPeer peer(utf16le(QStringLiteral("P1,3;P2,49;")) + QByteArray(2, '\0'));
    EXPECT_EQ(exchange(peer.port()), QStringLiteral("P1上盖打开\nP2缺纸其他错误\n"));
    ASSERT_EQ(peer.requests().size(), 1u);
    // The explicit length keeps the closing NUL in the expected bytes; without it the array would
    // end after six.
    EXPECT_EQ(peer.requests()[0], QByteArray("status\0", 7));
}

TEST(PrintStatusTest, OneReadOfAtMost1024Bytes)
{
    // 3000 bytes are on offer, so a client that went on reading after its first 1024 would return
    // more than 512 characters.
    StatusPeer peer(utf16le(QString(1500, QLatin1Char('B'))));
    EXPECT_EQ(exchange(peer.port()), QString(512, QLatin1Char('B')));
}

TEST(PrintStatusTest, AbsentServiceGivesNoMessage)
{
    quint16 port = 0;
    {
        StatusPeer gone(QByteArray("x"));
        port = gone.port();
    }  // nothing listens there any more
    EXPECT_EQ(exchange(port), QString());
}

TEST(PrintStatusTest, SilentServiceEndsTheExchangeAfterTheBound)
{
    StatusPeer peer(QByteArray(), StatusPeer::Mode::Silent);
    // Started directly instead of through the helper, whose get() would block without limit; the
    // future lets the test give up waiting.
    auto exchange = std::async(std::launch::async, [&] {
        return qv::tickets::RunStatusExchange(QStringLiteral("127.0.0.1"), peer.port(), 300);
    });
    // Without the bound the exchange would wait for as long as the peer keeps silent.
    ASSERT_EQ(exchange.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_EQ(exchange.get(), QString());
    // The connection was made, so the empty result comes from the 300 ms running out and not from
    // a failed connect.
    EXPECT_EQ(peer.connections(), 1);
}

TEST(PrintStatusTest, ThreadRunsOneExchangePerSignalAndHandsOnTheMessage)
{
    StatusPeer peer(utf16le(QStringLiteral("P1,4;")));
    std::mutex mutex;
    std::condition_variable cv;
    QStringList messages;
    // Declared after the mutex, the condition variable and the list its callback uses, so it is
    // destroyed before them.
    qv::tickets::PrintStatusThread thread(QStringLiteral("localhost"), peer.port(), 3000, [&](const QString& m) {
        std::lock_guard lock(mutex);
        messages << m;
        cv.notify_all();
    });
    thread.release();
    // Declared after the thread, so the lock is released before the thread is destroyed and cannot
    // hold up a callback then.
    std::unique_lock lock(mutex);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(30), [&] { return !messages.isEmpty(); }));
    EXPECT_EQ(messages, QStringList{QStringLiteral("P1缺纸\n")});
    // One release() stands for one signal, hence a single connection.
    EXPECT_EQ(peer.connections(), 1);
}

}  // namespace
