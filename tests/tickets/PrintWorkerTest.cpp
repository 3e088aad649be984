// The print worker over real .pf files: queue order, one document per printer, the pause,
// and the end of the run with tickets still queued.
#include "tickets/PrintWorker.h"

#include "tickets/PrintChannel.h"
#include "TicketsTestSupport.h"
#include "tests/support/WaitUntil.h"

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
        // These tests start the next worker on the same queue in this process: its stop must
        // wait for the thread (a busy disk can slow the closing flush well past the second the
        // station allows), or the thread left behind would deliver beside the next worker.
        fast.joinGrace = 60s;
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
    static bool waitUntil(const std::function<bool()>& done) { return qv::test::waitUntil(done, 30000, 2); }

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
    slow.joinGrace = fast.joinGrace;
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

TEST_F(PrintWorkerTest, ATicketThatMakesNoDocumentIsSetAsideAndTheQueueGoesOn)
{
    ASSERT_TRUE(queue.open(folder.path() + QStringLiteral("/queue")));
    PrintWorkerOptions throwing = fast;
    std::atomic<int> calls{0};
    throwing.send = [&](const PrinterInfo& p, const ServingTicket& t, bool last) {
        ++calls;
        if (t.serial == QLatin1String("1"))
            throw std::runtime_error("broken ticket");
        EXPECT_EQ(last, p.name == QLatin1String("P2"));
        return true;
    };
    PrintWorker worker(queue, running, two, throwing);
    queue.push(ticket(1, {1}));
    queue.push(ticket(2, {2}));
    ASSERT_TRUE(waitUntil([&] { return worker.ticketsSent() == 1 && queue.size() == 0; }));
    EXPECT_EQ(calls, 3);  // the broken one once, the next one to both printers
    // Kept for a look, out of the way of the next start.
    EXPECT_EQ(QDir(folder.path() + QStringLiteral("/queue/refused")).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(QDir(folder.path() + QStringLiteral("/queue")).entryList({QStringLiteral("*.ticket")}).isEmpty());
}

// A delivery that fails is tried again, the pause growing, without skipping ahead: the
// tickets behind it wait, and nothing is delivered twice once the channel is back.
TEST_F(PrintWorkerTest, FailedDeliveriesAreRetriedWithAGrowingPauseInQueueOrder)
{
    PrintWorkerOptions flaky = fast;
    flaky.retryPause = 5ms;
    flaky.retryPauseMax = 40ms;
    std::mutex m;
    std::vector<Clock::time_point> failedAt;
    QStringList delivered;
    std::atomic<bool> away{true};
    flaky.send = [&](const PrinterInfo& p, const ServingTicket& t, bool) {
        std::lock_guard lock(m);
        if (away) {
            failedAt.push_back(Clock::now());
            return false;
        }
        delivered << p.name + QLatin1Char(':') + t.serial;
        return true;
    };
    PrintWorker worker(queue, running, two, flaky);
    queue.push(ticket(1, {1}));
    queue.push(ticket(2, {2}));
    ASSERT_TRUE(waitUntil([&] { return worker.failedDeliveries() >= 6; }));
    EXPECT_TRUE(worker.backlog().held());
    EXPECT_EQ(worker.backlog().waiting, 2u);
    away = false;
    ASSERT_TRUE(waitUntil([&] { return worker.ticketsSent() == 2; }));
    EXPECT_FALSE(worker.backlog().held());
    std::lock_guard lock(m);
    EXPECT_EQ(delivered, (QStringList{"P1:1", "P2:1", "P1:2", "P2:2"}));
    // 5, 10, 20, 40, 40 ms: each pause at least as long as the one before, up to the cap.
    ASSERT_GE(failedAt.size(), 6u);
    EXPECT_GE(failedAt[3] - failedAt[2], 20ms);
    EXPECT_GE(failedAt[5] - failedAt[4], 40ms);
}

// The documents a ticket has already delivered are not sent again when the worker stops in
// the middle of it; the next run resumes after them.
TEST_F(PrintWorkerTest, ATicketCutShortResumesAtItsFirstUndeliveredPrinter)
{
    const QString queueFolder = folder.path() + QStringLiteral("/queue");
    ASSERT_TRUE(queue.open(queueFolder));
    QStringList delivered;
    std::mutex m;
    {
        PrintWorkerOptions secondAway = fast;
        secondAway.drainBound = 50ms;
        secondAway.retryPause = 5ms;
        secondAway.send = [&](const PrinterInfo& p, const ServingTicket& t, bool) {
            std::lock_guard lock(m);
            if (p.name == QLatin1String("P2"))
                return false;
            delivered << p.name + QLatin1Char(':') + t.serial;
            return true;
        };
        PrintWorker worker(queue, running, two, secondAway);
        queue.push(ticket(7, {7}));
        ASSERT_TRUE(waitUntil([&] { return worker.failedDeliveries() > 0; }));
        worker.stop();
        EXPECT_EQ(worker.ticketsLeft(), 1);
    }
    PrintQueue next;
    ASSERT_TRUE(next.open(queueFolder));
    PrintWorkerOptions back = fast;
    back.send = [&](const PrinterInfo& p, const ServingTicket& t, bool last) {
        std::lock_guard lock(m);
        delivered << p.name + QLatin1Char(':') + t.serial + (last ? QStringLiteral(" last") : QString());
        return true;
    };
    PrintWorker worker(next, running, two, back);
    ASSERT_TRUE(waitUntil([&] { return worker.ticketsSent() == 1; }));
    std::lock_guard lock(m);
    EXPECT_EQ(delivered, (QStringList{"P1:7", "P2:7 last"}));
}

// The station closes with a full queue: what the drain bound allows goes out, the rest stays
// in the queue folder and goes out first at the next start, each ticket exactly once.
TEST_F(PrintWorkerTest, CloseWithAFullQueueThenStartDeliversEveryTicketOnce)
{
    const QString queueFolder = folder.path() + QStringLiteral("/queue");
    ASSERT_TRUE(queue.open(queueFolder));
    {
        PrintWorkerOptions closing = fast;
        closing.pause = 20ms;
        closing.drainBound = 150ms;
        PrintWorker worker(queue, running, two, closing);
        for (int i = 0; i < 40; ++i)
            queue.push(ticket(500 + i, {5000 + i}));
        running = false;  // the board closes
        worker.stop();
        EXPECT_GT(worker.ticketsLeft(), 0);
        EXPECT_EQ(QDir(queueFolder).entryList({QStringLiteral("*.ticket")}).size(), worker.ticketsLeft());
    }
    // The next start: a new board, a new queue over the same folder; one new serving.
    running = true;
    PrintQueue next;
    ASSERT_TRUE(next.open(queueFolder));
    next.push(ticket(600, {6000}));
    PrintWorker worker(next, running, two, fast);
    ASSERT_TRUE(waitUntil([&] { return next.size() == 0; }));
    QStringList expected;
    for (int i = 0; i < 40; ++i)
        expected << QStringLiteral("P1:%1").arg(5000 + i) << QStringLiteral("P2:%1").arg(5000 + i);
    expected << QStringLiteral("P1:6000") << QStringLiteral("P2:6000");
    EXPECT_EQ(summaries(), expected);  // every document once, in queue order, the leftovers first
    EXPECT_TRUE(QDir(queueFolder).entryList({QStringLiteral("*.ticket")}).isEmpty());
}

// The stop is bounded whatever the delivery does: a delivery that hangs is left behind.
TEST_F(PrintWorkerTest, StopGivesUpOnADeliveryThatHangs)
{
    PrintWorkerOptions hanging = fast;
    hanging.drainBound = 50ms;
    hanging.joinGrace = 50ms;
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto entered = std::make_shared<std::atomic<bool>>(false);
    hanging.send = [release, entered](const PrinterInfo&, const ServingTicket&, bool) {
        *entered = true;
        qv::test::waitUntil([&] { return release->load(); }, 10000, 1);
        return true;
    };
    auto worker = std::make_unique<PrintWorker>(queue, running, two, hanging);
    queue.push(ticket(1, {1}));
    ASSERT_TRUE(waitUntil([&] { return entered->load(); }));
    const auto before = Clock::now();
    worker->stop();
    EXPECT_LT(Clock::now() - before, 2s);
    EXPECT_TRUE(worker->abandoned());
    EXPECT_EQ(queue.size(), 1u);  // its ticket is still queued
    *release = true;  // the left thread ends on its own, with what it holds
    ASSERT_TRUE(waitUntil([&] { return worker->finished(); }));  // before the process ends
    EXPECT_EQ(queue.size(), 0u);  // it still delivered its ticket
    worker.reset();
}

// What the next start reads back from the queue folder is the ticket as it was queued, every
// field of a board ticket and of a reprint included, in queue order.
TEST_F(PrintWorkerTest, TicketFilesKeepEveryFieldAcrossAStart)
{
    const QString queueFolder = folder.path() + QStringLiteral("/queue");
    ServingTicket board = ticket(101, {1, 2});
    board.tableName = QStringLiteral("A1 \"窗边\"");
    board.employee = QStringLiteral("Lin");
    board.guests = QStringLiteral("4");
    board.checkNumber = QStringLiteral("5001");
    board.checkName = QStringLiteral("王");
    board.title = QStringLiteral("上菜信息");
    ServingTicket reprint = ticket(102, {3});
    reprint.reprint = true;
    reprint.labels = {QStringLiteral("菜品"), QString(),
                      QStringLiteral("数量"), QStringLiteral("份数"),
                      QStringLiteral("单位"), QStringLiteral("备注")};
    reprint.printer.connectionType = 0;
    reprint.printer.baudRate = 9600;
    reprint.printer.dataBits = 8;
    reprint.printer.stopBits = 1;
    reprint.printer.parity = 2;
    reprint.printer.flowControl = 1;
    reprint.printer.paperWidth = 58;
    reprint.printer.tableNumber = 3;
    reprint.printer.name = QStringLiteral("COM3");
    reprint.last = false;
    {
        PrintQueue first;
        ASSERT_TRUE(first.open(queueFolder));
        first.push(board);
        first.push(reprint);
    }
    PrintQueue next;
    ASSERT_TRUE(next.open(queueFolder));
    const std::deque<ServingTicket> read = next.snapshot();
    ASSERT_EQ(read.size(), 2u);
    const auto fields = [](const ServingTicket& t) {
        QStringList f{t.serial, t.tableName, t.employee, t.guests, t.checkNumber, t.checkName, t.title};
        for (const TicketItem& item : t.items)
            for (const auto& [label, value] : item)
                f << label + QLatin1Char('=') + value;
        f << QString::number(t.reprint) << QString::number(t.last);
        if (t.reprint) {
            const PrinterInfo& p = t.printer;
            f << t.labels.name << t.labels.name2 << t.labels.quantity << t.labels.quantity2 << t.labels.unit
              << t.labels.desc << p.name;
            for (int v : {p.connectionType, p.baudRate, p.dataBits, p.stopBits, p.parity, p.flowControl, p.paperWidth,
                          p.tableNumber})
                f << QString::number(v);
        }
        return f;
    };
    EXPECT_EQ(fields(read[0]), fields(board));
    EXPECT_EQ(fields(read[1]), fields(reprint));
}

}  // namespace
