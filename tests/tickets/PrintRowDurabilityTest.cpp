// Row mode over the queue and the worker, against the private POS server of this process:
// the server away and back, and a POS column narrower than the documents.
#include "tickets/PrintChannel.h"
#include "tickets/PrintWorker.h"
#include "tickets/ServingDocument.h"

#include "TicketsTestSupport.h"
#include "tests/support/TestPosDb.h"
#include "tests/support/WaitUntil.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <map>

#include <gtest/gtest.h>

namespace {
using namespace std::chrono_literals;

// Sends tickets into the print_task table of a private database server and reads the rows back.
// The fixture puts the channel in row mode with two printers; one test goes through the queue and
// its worker while the server is stopped and started, the others call DeliverServingTicket
// directly against a narrowed column. Each line's order_detail_id comes back as print_id in the
// stored document, and since the ids count upwards, a lost, repeated or misplaced item shows in a
// plain list comparison.
ServingTicket ticketOfLines(int serial, int firstLine, int lines, const QString& name = QStringLiteral("宫保鸡丁"))
{
    ServingTicket t;
    t.serial = QString::number(serial);
    t.tableName = QStringLiteral("A12");
    t.title = QStringLiteral("上菜信息");
    for (int i = 0; i < lines; ++i)
        t.items.push_back({{QStringLiteral("菜品名称"), name},
                           {QStringLiteral("规格"), QStringLiteral("份")},
                           {QStringLiteral("上菜数量"), QStringLiteral("1.000000")},
                           {QStringLiteral("描述"), QStringLiteral("少辣 不要葱 ")},
                           {QStringLiteral("order_detail_id"), QString::number(firstLine + i)},
                           {QStringLiteral("menu_item_id"), QStringLiteral("301")},
                           {QStringLiteral("price"), QStringLiteral("38.50")},
                           {QStringLiteral("total"), QStringLiteral("38.500000")}});
    return t;
}

class PrintRowDurability : public ::testing::Test {
protected:
    // Runs once before the first test, so that stopping the server or altering its table stays
    // within a server of this process.
    static void SetUpTestSuite() { TestPosDb::instance().useOwnServer(); }
    void SetUp() override
    {
        // A test may have ended with the server stopped; it must run again before the reset, which
        // works on the database.
        db.restartOwnServerIfStopped();
        db.reset();
        // The two devices must be in the table before PrintInit({1, 2}) below asks for them by id.
        // PASS-80 and KITCHEN-58 are the names that come back as "printer" in the documents.
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO print_devices VALUES "
                                           "(1, 'Pass', 2, 80, 0, 0, 0, 0, 0, 0, 'PASS-80', 0),"
                                           "(2, 'Kitchen', 2, 58, 0, 0, 0, 0, 0, 0, 'KITCHEN-58', 0)")));
        ASSERT_TRUE(queueFolder.isValid());
        PrintChannelOptions o;
        o.serverAddress = QStringLiteral("192.0.2.1");  // not this computer: row mode
        o.localPrint = 1;
        o.printFolder = queueFolder.filePath(QStringLiteral("unused"));
        SetPrintChannelOptions(o);
        PrintInit({1, 2});
        ASSERT_FALSE(qv::tickets::PrintChannel().fileMode);
        // Short pauses let a failed delivery be repeated many times within the time limits of the
        // tests.
        fast.pause = 1ms;
        fast.retryPause = 20ms;
        fast.retryPauseMax = 100ms;
    }
    // Restarts the server even when a test stops early because of a failed assertion.
    void TearDown() override { db.restartOwnServerIfStopped(); }

    // (printer, print_id) of every item of every row, in row order.
    std::vector<std::pair<QString, int>> deliveredItems() const
    {
        // Flattens the rows into one list. A row whose text isn't valid JSON parses to an empty
        // object and adds nothing, so it shows up as missing items in the comparison.
        std::vector<std::pair<QString, int>> out;
        for (const QStringList& row : db.query(QStringLiteral("SELECT data FROM print_task ORDER BY id"))) {
            const QJsonObject doc = QJsonDocument::fromJson(row[0].toUtf8()).object();
            for (const QJsonValue& item : doc.value(QStringLiteral("items")).toArray())
                out.emplace_back(doc.value(QStringLiteral("printer")).toString(),
                                 item.toObject().value(QStringLiteral("print_id")).toInt());
        }
        return out;
    }

    TestPosDb& db = TestPosDb::instance();
    QTemporaryDir queueFolder;
    PrintWorkerOptions fast;
    // The worker is given this flag by the tests; as a fixture member it outlives the worker,
    // which is local to the test body.
    std::atomic<bool> running{true};
};

// The database goes away while tickets are being served and comes back: every ticket's rows
// are inserted once, in queue order, and nothing was lost meanwhile.
TEST_F(PrintRowDurability, DatabaseAwayThenBackInsertsEveryRowOnce)
{
    PrintQueue queue;
    ASSERT_TRUE(queue.open(queueFolder.filePath(QStringLiteral("queue"))));
    // Declared after the queue it works on, so it is destroyed first and never outlives it.
    PrintWorker worker(queue, running, PrinterList(), fast);
    queue.push(ticketOfLines(1, 100, 1));
    // The first ticket must be finished before the server stops, so that exactly the five pushed
    // afterwards meet the outage.
    ASSERT_TRUE(qv::test::waitUntil([&] { return worker.ticketsSent() == 1; }, 10000));
    db.stopOwnServer();
    for (int i = 0; i < 5; ++i)
        queue.push(ticketOfLines(2 + i, 200 + i, 1));
    // Two failures show that delivery is tried again and not given up after the first error.
    ASSERT_TRUE(qv::test::waitUntil([&] { return worker.failedDeliveries() >= 2; }, 20000));
    EXPECT_TRUE(worker.backlog().held());
    // The ticket being retried still counts as waiting and keeps its file, so the memory count and
    // the folder both show five.
    EXPECT_EQ(worker.backlog().waiting, 5u);
    EXPECT_EQ(QDir(queue.folder()).entryList({QStringLiteral("*.ticket")}).size(), 5);
    db.startOwnServer();
    ASSERT_TRUE(qv::test::waitUntil([&] { return queue.size() == 0; }, 30000));
    EXPECT_FALSE(worker.backlog().held());
    // Both printers get a ticket before the next one starts: PASS-80 with 100, KITCHEN-58 with
    // 100, then PASS-80 with 200 and so on, 12 entries in all. A repeated insert would make the
    // list longer.
    std::vector<std::pair<QString, int>> expected;
    for (int line : {100, 200, 201, 202, 203, 204})
        for (const char* printer : {"PASS-80", "KITCHEN-58"})
            expected.emplace_back(QString::fromLatin1(printer), line);
    EXPECT_EQ(deliveredItems(), expected);
    EXPECT_TRUE(QDir(queue.folder()).entryList({QStringLiteral("*.ticket")}).isEmpty());
}

// The POS keeps print_task.data as VARCHAR(21840) in 3-byte UTF-8. A ticket longer than that goes as several
// complete documents of whole items, in order, each within the column; none is lost.
TEST_F(PrintRowDurability, TooLongTicketIsSplitIntoWholeDocumentsThatFitTheColumn)
{
    ASSERT_TRUE(
        db.exec(QStringLiteral("ALTER TABLE print_task MODIFY data VARCHAR(21840) CHARACTER SET utf8mb3 NOT NULL")));
    // The cases reach the limit in different ways: many short items, or few long ones. The 30 long
    // names alone make 45,000 characters, which takes at least three documents of 21,840. The last
    // case must stay one row.
    const struct {
        const char* what;
        int items;
        QString name;
    } cases[] = {
        {"300 ordinary items", 300, QStringLiteral("宫保鸡丁")},
        {"items of long names", 30, QString(1500, QChar(0x83DC))},
        {"a ticket that fits", 3, QStringLiteral("宫保鸡丁")},
    };
    int firstLine = 1000;
    for (const auto& c : cases) {
        // Empties the table so that the rows read below belong to this case alone.
        ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM print_task")));
        const ServingTicket t = ticketOfLines(15, firstLine, c.items, c.name);
        // One result covers the whole ticket: Stored is expected however many rows it was split
        // into.
        ASSERT_EQ(DeliverServingTicket(PrinterList()[0], t, true), PrintTaskResult::Stored) << c.what;
        // CHAR_LENGTH counts characters, as the VARCHAR limit does; a byte length would count each
        // Chinese character three times.
        const auto rows = db.query(QStringLiteral("SELECT CHAR_LENGTH(data), data FROM print_task ORDER BY id"));
        std::vector<int> lines;
        for (const QStringList& row : rows) {
            EXPECT_LE(row[0].toInt(), qv::tickets::kPrintTaskDataMax) << c.what;
            const QJsonObject doc = QJsonDocument::fromJson(row[1].toUtf8()).object();
            // A document cut off at the column's width wouldn't parse, so this check separates
            // splitting from truncation.
            ASSERT_FALSE(doc.isEmpty()) << c.what << ": not a whole document";
            EXPECT_EQ(doc.value(QStringLiteral("template")).toString(), QStringLiteral("send_order"));
            EXPECT_EQ(doc.value(QStringLiteral("tbl_name")).toString(), QStringLiteral("A12"));
            EXPECT_EQ(doc.value(QStringLiteral("serial")).toInt(), 15);
            for (const QJsonValue& item : doc.value(QStringLiteral("items")).toArray()) {
                EXPECT_EQ(item.toObject().value(QStringLiteral("name")).toString(), c.name);
                lines.push_back(item.toObject().value(QStringLiteral("print_id")).toInt());
            }
        }
        std::vector<int> expected(static_cast<size_t>(c.items));
        for (int i = 0; i < c.items; ++i)
            expected[static_cast<size_t>(i)] = firstLine + i;
        EXPECT_EQ(lines, expected) << c.what;  // every item once, in order
        // The text of the unsplit document decides: more than one row is right exactly when that
        // text exceeds the limit, so a ticket that fits isn't split needlessly.
        const qsizetype whole =
            qv::tickets::BuildServingDocument(PrinterList()[0], t, QDateTime::currentDateTime()).ToText().size();
        EXPECT_EQ(rows.size() > 1, whole > qv::tickets::kPrintTaskDataMax) << c.what;
        EXPECT_EQ(rows.size() > 1, c.items > 3) << c.what;
        // Moves the ids past those of the previous case, 1000, 2000 and 3000, so that a row left
        // over from it couldn't match.
        firstLine += 1000;
    }
}

// A column narrower still than the binding: the server's refusal makes the parts smaller.
TEST_F(PrintRowDurability, NarrowerColumnStillTakesTheTicketInSmallerParts)
{
    ASSERT_TRUE(
        db.exec(QStringLiteral("ALTER TABLE print_task MODIFY data VARCHAR(4000) CHARACTER SET utf8mb3 NOT NULL")));
    const ServingTicket t = ticketOfLines(16, 1, 60);
    ASSERT_EQ(DeliverServingTicket(PrinterList()[0], t, true), PrintTaskResult::Stored);
    std::vector<int> lines;
    for (const auto& [printer, line] : deliveredItems())
        lines.push_back(line);
    // Checked before the loop, which reads 60 elements by index.
    ASSERT_EQ(lines.size(), 60u);
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(lines[static_cast<size_t>(i)], i + 1);
    // One item longer than the column can never be stored: refused, not retried forever.
    ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM print_task")));
    // Each of the two items has a name of 5000 characters against a column of 4000, so even a
    // document with a single item is too long.
    EXPECT_EQ(DeliverServingTicket(PrinterList()[0], ticketOfLines(17, 1, 2, QString(5000, QChar(0x83DC))), true),
              PrintTaskResult::Refused);
    // Refusal must leave nothing behind, not even a part of the ticket.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM print_task")), QStringLiteral("0"));
}

}  // namespace
