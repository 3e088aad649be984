// Serving tickets through the print channel, without the worker's 100 ms pause: documents per
// second to .pf files, and rows per second to print_task on the loopback POS server. A ticket
// is the board's one-line ticket for a printer driven by name. Also what queueing a ticket
// costs the window thread (it is on disk before the serving returns; goal at most 1 ms), and
// the worker's whole delivery of a queued ticket (take it, store the document, remove its
// file; goals at least 2,000 a second to .pf files and 500 to print_task).
//
//   source scripts/posdb-env.sh && build/bench/tickets/bench_tickets
#include "tickets/PrintChannel.h"
#include "tickets/PrintWorker.h"
#include "tickets/ServingDocument.h"

#include "tests/support/TestPosDb.h"

#include <QDir>
#include <QTemporaryDir>

#include <thread>

#include <benchmark/benchmark.h>

namespace {

ServingTicket boardTicket(int i)
{
    ServingTicket t;
    t.serial = QString::number(100 + i % 400);
    t.tableName = QStringLiteral("A12");
    t.employee = QStringLiteral("Lin");
    t.guests = QStringLiteral("4");
    t.checkNumber = QStringLiteral("1005");
    t.title = QStringLiteral("上菜信息");
    t.items.push_back({{QStringLiteral("菜品名称"), QStringLiteral("宫保鸡丁")},
                       {QStringLiteral("菜品名称2"), QStringLiteral("Kung Pao chicken")},
                       {QStringLiteral("规格"), QStringLiteral("份")},
                       {QStringLiteral("上菜数量"), QStringLiteral("1.000000")},
                       {QStringLiteral("描述"), QStringLiteral("Spicy NoOnion ")},
                       {QStringLiteral("order_detail_id"), QString::number(90000 + i)},
                       {QStringLiteral("menu_item_id"), QStringLiteral("301")},
                       {QStringLiteral("price"), QStringLiteral("38.50")},
                       {QStringLiteral("total"), QStringLiteral("38.500000")}});
    return t;
}

PrinterInfo pass()
{
    PrinterInfo p;
    p.connectionType = 2;
    p.paperWidth = 80;
    p.name = QStringLiteral("PASS-80");
    return p;
}

void BM_TicketsToPfFiles(benchmark::State& state)
{
    QTemporaryDir folder;
    PrintChannelOptions o;
    o.serverAddress = QStringLiteral("127.0.0.1");
    o.printFolder = folder.path();
    o.localPrint = 1;
    SetPrintChannelOptions(o);
    PrintInit({});
    const PrinterInfo printer = pass();
    int i = 0;
    const bool consumed = state.range(0) != 0;
    int taken = 0;
    for (auto _ : state) {
        if (!SendServingTicket(printer, boardTicket(i++), true))
            state.SkipWithError("no .pf file written");
        if (consumed && i % 50 == 0) {
            // The print service takes the files as they come (outside the measured time).
            state.PauseTiming();
            QDir print(folder.path());
            for (const QString& name : print.entryList({QStringLiteral("*.pf")}, QDir::Files))
                taken += print.remove(name);
            state.ResumeTiming();
        }
    }
    state.counters["taken"] = taken;
    state.SetItemsProcessed(state.iterations());
    state.counters["documents/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["left"] = static_cast<double>(QDir(folder.path()).entryList({QStringLiteral("*.pf")}).size());
}
// Arg 1: a print service takes the files as they come (every 50 documents); arg 0: nobody
// does, and each name scans a folder of thousands of files.
BENCHMARK(BM_TicketsToPfFiles)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

void BM_TicketsToPrintTaskRows(benchmark::State& state)
{
    TestPosDb& db = TestPosDb::instance();
    db.reset();
    db.exec(QStringLiteral("INSERT INTO print_devices VALUES (1, 'Pass', 2, 80, 0, 0, 0, 0, 0, 0, 'PASS-80', 0)"));
    PrintChannelOptions o;
    o.serverAddress = QStringLiteral("192.0.2.1");  // not this computer: row mode
    o.printFolder = QDir::tempPath() + QStringLiteral("/qv-bench-unused");
    o.localPrint = 1;  // no status exchange: the rows alone are measured
    SetPrintChannelOptions(o);
    PrintInit({1});
    const PrinterInfo printer = PrinterList().front();
    int i = 0;
    for (auto _ : state) {
        if (!SendServingTicket(printer, boardTicket(i++), true))
            state.SkipWithError("no row inserted");
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["rows"] = db.scalar(QStringLiteral("SELECT COUNT(*) FROM print_task")).toDouble();
}
BENCHMARK(BM_TicketsToPrintTaskRows)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

// The window thread's part of a serving's slip: compose nothing more, queue the ticket, which
// writes its file (flushed to the disk) before returning. The worker is not running.
void BM_QueueTicketOnTheWindowThread(benchmark::State& state)
{
    QTemporaryDir folder;
    PrintQueue queue;
    if (!queue.open(folder.filePath(QStringLiteral("print_queue"))))
        state.SkipWithError("no queue folder");
    int i = 0;
    for (auto _ : state)
        queue.push(boardTicket(i++));
    state.SetItemsProcessed(state.iterations());
    state.counters["queued"] = static_cast<double>(queue.size());
    queue.store()->syncPending();  // the worker's part, not measured here; keeps the next benchmark fair
}
BENCHMARK(BM_QueueTicketOnTheWindowThread)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

// The worker's delivery of one queued ticket to one printer, end to end: the front ticket,
// its document stored, its file removed. Arg 0: .pf files (taken by a print service every
// 50 documents, outside the measured time); arg 1: print_task rows.
void BM_WorkerDeliversQueuedTickets(benchmark::State& state)
{
    const bool rows = state.range(0) != 0;
    QTemporaryDir folder;
    PrintChannelOptions o;
    o.localPrint = 1;
    if (rows) {
        TestPosDb& db = TestPosDb::instance();
        db.reset();
        db.exec(QStringLiteral("INSERT INTO print_devices VALUES (1, 'Pass', 2, 80, 0, 0, 0, 0, 0, 0, 'PASS-80', 0)"));
        o.serverAddress = QStringLiteral("192.0.2.1");
        o.printFolder = folder.filePath(QStringLiteral("unused"));
    } else {
        o.serverAddress = QStringLiteral("127.0.0.1");
        o.printFolder = folder.filePath(QStringLiteral("print"));
    }
    SetPrintChannelOptions(o);
    PrintInit(rows ? std::deque<int>{1} : std::deque<int>{});
    const PrinterInfo printer = rows ? PrinterList().front() : pass();
    PrintQueue queue;
    queue.open(folder.filePath(QStringLiteral("print_queue")));
    PrintWorkerOptions options;
    options.pause = std::chrono::milliseconds(0);
    std::atomic<bool> running{true};
    int queued = 0;
    auto fill = [&] {
        // 50 at a time, and the print service takes the files as often as in BM_TicketsToPfFiles.
        for (int k = 0; k < 50; ++k)
            queue.push(boardTicket(queued++));
        if (!rows) {
            QDir print(o.printFolder.value());
            for (const QString& name : print.entryList({QStringLiteral("*.pf")}, QDir::Files))
                print.remove(name);
        }
    };
    fill();
    queue.store()->syncPending();  // what earlier benchmarks left to flush is not this one's
    const auto started = std::chrono::steady_clock::now();
    PrintWorker worker(queue, running, {printer}, options);
    int seen = 0;
    for (auto _ : state) {
        // One delivery per iteration: wait for the worker to have taken one more.
        ++seen;
        while (worker.ticketsSent() < seen)
            std::this_thread::yield();
        if (queue.size() < 2) {
            // More tickets, as the window thread queues them (outside the measured time; the
            // worker's time, its flush to the disk included, is measured).
            state.PauseTiming();
            fill();
            state.ResumeTiming();
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    running = false;
    worker.stop();
    state.SetItemsProcessed(state.iterations());
    state.counters["delivered/s"] = seen / seconds;
    state.counters["failed"] = worker.failedDeliveries();
}
BENCHMARK(BM_WorkerDeliversQueuedTickets)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
