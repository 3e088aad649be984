// The print worker over real .pf files: queue order, one document per printer, the pause,
// and the end of the run with tickets still queued.
#include "tickets/PrintWorker.h"

#include "tickets/PrintChannel.h"
#include "TicketsTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

namespace {
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

PrinterInfo printer(const char* name)
{
    PrinterInfo p;
    p.connectionType = 2;
    p.name = QString::fromLatin1(name);
    return p;
}

ServingTicket ticket(int serial, std::initializer_list<int> lineIds)
{
    ServingTicket t;
    t.serial = QString::number(serial);
    for (int id : lineIds)
        t.items.push_back({{QStringLiteral("菜品名称"), QStringLiteral("Dish")},
                           {QStringLiteral("order_detail_id"), QString::number(id)}});
    return t;
}

// "printer:print_id,print_id" of a document.
QString summary(const QString& document)
{
    const int p = document.indexOf(QStringLiteral("\"printer\":\"")) + 11;
    QString s = document.mid(p, document.indexOf(QLatin1Char('"'), p) - p) + QLatin1Char(':');
    QStringList ids;
    for (int at = document.indexOf(QStringLiteral("\"print_id\":")); at >= 0;
         at = document.indexOf(QStringLiteral("\"print_id\":"), at + 1))
        ids << document.mid(at + 11).section(QLatin1Char('}'), 0, 0);
    return s + ids.join(QLatin1Char(','));
}

class PrintWorkerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        PrintChannelOptions o;
        o.serverAddress = QStringLiteral("127.0.0.1");
        o.printFolder = folder.path();
        o.localPrint = 1;
        o.fileNameTried = [this](const QString& path) {
            std::lock_guard lock(mutex);
            written.push_back({path, Clock::now()});
            changed.notify_all();
        };
        SetPrintChannelOptions(o);
        PrintInit({});
        fast.pause = 1ms;
    }
    bool waitForDocuments(size_t n)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 30s, [&] { return written.size() >= n; });
    }
    QStringList summaries()
    {
        std::lock_guard lock(mutex);
        QStringList out;
        for (const auto& w : written)
            out << summary(readPf(w.first));
        return out;
    }
    static bool waitUntil(const std::function<bool()>& done)
    {
        for (auto until = Clock::now() + 30s; Clock::now() < until; std::this_thread::sleep_for(2ms))
            if (done())
                return true;
        return done();
    }

    QTemporaryDir folder;
    PrintQueue queue;
    std::atomic<bool> running{true};
    PrintWorkerOptions fast;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<QString, Clock::time_point>> written;
    const std::deque<PrinterInfo> two{printer("P1"), printer("P2")};
};

TEST_F(PrintWorkerTest, TicketsGoToEveryPrinterInQueueOrder)
{
    PrintWorker worker(queue, running, two, fast);
    queue.push(ticket(101, {1001}));
    queue.push(ticket(103, {1003}));
    queue.push(ticket(104, {1004, 1005}));
    ASSERT_TRUE(waitUntil([&] { return worker.ticketsSent() == 3; }));
    EXPECT_EQ(summaries(), (QStringList{"P1:1001", "P2:1001", "P1:1003", "P2:1003", "P1:1004,1005", "P2:1004,1005"}));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 6);
}

TEST_F(PrintWorkerTest, DocumentsOfOneTicketArePausedApart)
{
    PrintWorker worker(queue, running, two);  // the program's 100 ms
    queue.push(ticket(101, {1001}));
    ASSERT_TRUE(waitForDocuments(2));
    std::lock_guard lock(mutex);
    EXPECT_GE(written[1].second - written[0].second, 100ms);
}

TEST_F(PrintWorkerTest, WithoutPrintersTicketsAreConsumedAndNothingIsWritten)
{
    PrintWorker worker(queue, running, {}, fast);
    queue.push(ticket(101, {1001}));
    queue.push(ticket(102, {1002}));
    ASSERT_TRUE(waitUntil([&] { return worker.ticketsSent() == 2; }));
    EXPECT_EQ(queue.size(), 0u);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(PrintWorkerTest, ClearedRunningFlagEndsTheWaitingWorker)
{
    PrintWorker worker(queue, running, two, fast);
    running = false;
    ASSERT_TRUE(waitUntil([&] { return worker.finished(); }));
    EXPECT_EQ(worker.ticketsSent(), 0);
}

TEST_F(PrintWorkerTest, TicketsQueuedAtTheCloseAreWrittenBeforeItEnds)
{
    // The board closes with four tickets still waiting (the worker sees the cleared flag
    // before it has taken any).
    for (int i = 0; i < 4; ++i)
        queue.push(ticket(200 + i, {2000 + i}));
    running = false;
    PrintWorker worker(queue, running, two, fast);
    worker.stop();
    EXPECT_EQ(worker.ticketsSent(), 4);
    EXPECT_EQ(worker.ticketsLeft(), 0);
    EXPECT_EQ(summaries(),
              (QStringList{"P1:2000", "P2:2000", "P1:2001", "P2:2001", "P1:2002", "P2:2002", "P1:2003", "P2:2003"}));
}

TEST_F(PrintWorkerTest, WritingAtTheCloseIsBounded)
{
    PrintWorkerOptions slow;  // 100 ms after every document
    slow.drainBound = 350ms;
    for (int i = 0; i < 20; ++i)
        queue.push(ticket(300 + i, {3000 + i}));
    running = false;
    PrintWorker worker(queue, running, two, slow);
    worker.stop();
    // 40 documents 100 ms apart would take four seconds; the bound ends it long before.
    EXPECT_GT(worker.ticketsSent(), 0);
    EXPECT_GT(worker.ticketsLeft(), 0);
    EXPECT_EQ(worker.ticketsSent() + worker.ticketsLeft(), 20);
}

TEST_F(PrintWorkerTest, AFailingSendDoesNotStopTheWorker)
{
    PrintWorkerOptions throwing = fast;
    std::atomic<int> calls{0};
    throwing.send = [&](const PrinterInfo& p, const ServingTicket& t, bool last) {
        ++calls;
        if (t.serial == QLatin1String("1"))
            throw std::runtime_error("broken ticket");
        EXPECT_EQ(last, p.name == QLatin1String("P2"));
    };
    PrintWorker worker(queue, running, two, throwing);
    queue.push(ticket(1, {1}));
    queue.push(ticket(2, {2}));
    ASSERT_TRUE(waitUntil([&] { return worker.ticketsSent() == 2; }));
    EXPECT_EQ(calls, 4);
}

}  // namespace
