// A station's print path as a program of its own, for the crash test: it opens the print
// queue in QUEUE_DIR, queues COUNT one-line tickets (order line ids 1..COUNT) and delivers
// them as .pf files into PRINT_DIR, slowly, until it is killed.
//   qv_queue_kill_probe QUEUE_DIR PRINT_DIR COUNT
#include "tickets/PrintChannel.h"
#include "tickets/PrintWorker.h"

#include "TicketsTestSupport.h"

#include <QCoreApplication>

#include <cstdio>
#include <thread>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const PrinterInfo printer = useFileChannel(QString::fromLocal8Bit(argv[2]));
    PrintQueue queue;
    if (!queue.open(QString::fromLocal8Bit(argv[1])))
        return 3;
    const int count = atoi(argv[3]);
    for (int id = 1; id <= count; ++id) {
        ServingTicket t;
        t.serial = QStringLiteral("101");
        t.items.push_back({{QStringLiteral("菜品名称"), QStringLiteral("宫保鸡丁")},
                           {QStringLiteral("order_detail_id"), QString::number(id)}});
        queue.push(std::move(t));
    }
    std::printf("queued %d\n", count);
    std::fflush(stdout);
    std::atomic<bool> running{true};
    PrintWorkerOptions slow;
    slow.pause = std::chrono::milliseconds(20);
    PrintWorker worker(queue, running, {printer, printer}, slow);
    // Until the test kills it (with a bound of its own).
    for (int i = 0; i < 600; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return 1;
}
