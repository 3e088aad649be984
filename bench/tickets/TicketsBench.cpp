// Serving tickets through the print channel, without the worker's 100 ms pause: documents per
// second to .pf files, and rows per second to print_task on the loopback POS server. A ticket
// is the board's one-line ticket for a printer driven by name.
//
//   source scripts/posdb-env.sh && build/bench/tickets/bench_tickets
#include "tickets/PrintChannel.h"
#include "tickets/ServingDocument.h"

#include "tests/support/TestPosDb.h"

#include <QDir>
#include <QTemporaryDir>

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

}  // namespace

BENCHMARK_MAIN();
