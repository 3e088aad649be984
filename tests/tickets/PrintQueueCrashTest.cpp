// A station killed (kill -9, a power cut) with a full print queue: at the next start every
// ticket is delivered, and at most the one document that was in flight is delivered twice.
#include "tickets/PrintChannel.h"
#include "tickets/PrintWorker.h"

#include "TicketsTestSupport.h"
#include "tests/support/WaitUntil.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>

#include <gtest/gtest.h>

namespace {

// print_id of every .pf file in the folder -> how many files carry it.
std::map<int, int> deliveredLines(const QString& folder)
{
    std::map<int, int> lines;
    static const QRegularExpression id(QStringLiteral("\"print_id\":(\\d+)"));
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.pf")}, QDir::Files)) {
        auto it = id.globalMatch(readPf(dir.filePath(name)));
        while (it.hasNext())
            ++lines[it.next().captured(1).toInt()];
    }
    return lines;
}

TEST(PrintQueueCrash, KilledWithAFullQueueEveryTicketIsDeliveredAtTheNextStart)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString queueFolder = dir.filePath(QStringLiteral("print_queue"));
    const QString printFolder = dir.filePath(QStringLiteral("print"));
    const int count = 60;  // two printers each: 120 documents, 20 ms apart at least
    QProcess station;
    station.start(QStringLiteral(QV_QUEUE_KILL_PROBE), {queueFolder, printFolder, QString::number(count)});
    ASSERT_TRUE(station.waitForStarted(10000));
    ASSERT_TRUE(
        qv::test::waitUntil([&] { return QDir(printFolder).entryList({QStringLiteral("*.pf")}).size() >= 15; }, 20000));
    station.kill();  // SIGKILL: no drain, no destructor
    ASSERT_TRUE(station.waitForFinished(10000));
    const int before = static_cast<int>(QDir(printFolder).entryList({QStringLiteral("*.pf")}).size());
    ASSERT_LT(before, 2 * count) << "the probe finished before it was killed";
    ASSERT_GT(QDir(queueFolder).entryList({QStringLiteral("*.ticket")}).size(), 0);

    // The next start over the same folders.
    const PrinterInfo printer = useFileChannel(printFolder);
    PrintQueue queue;
    ASSERT_TRUE(queue.open(queueFolder));
    std::atomic<bool> running{true};
    PrintWorkerOptions fast;
    fast.pause = std::chrono::milliseconds(1);
    PrintWorker worker(queue, running, {printer, printer}, fast);
    ASSERT_TRUE(qv::test::waitUntil([&] { return queue.size() == 0; }, 20000));
    worker.stop();

    const std::map<int, int> lines = deliveredLines(printFolder);
    int twice = 0;
    for (int id = 1; id <= count; ++id) {
        const auto found = lines.find(id);
        ASSERT_NE(found, lines.end()) << "line " << id << " has no slip";
        EXPECT_GE(found->second, 2) << "line " << id << ": one document per printer";
        EXPECT_LE(found->second, 3) << "line " << id;
        twice += found->second - 2;
    }
    EXPECT_LE(twice, 1) << "only the document in flight may be delivered twice";
    EXPECT_EQ(static_cast<int>(lines.size()), count);
    EXPECT_TRUE(QDir(queueFolder).entryList({QStringLiteral("*.ticket")}).isEmpty());
}

}  // namespace
