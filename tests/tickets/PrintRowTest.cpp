// Row mode of the print channel against the private POS database, with a loopback print
// service of our own for the status exchange.
#include "tickets/PrintChannel.h"
#include "tickets/ServingDocument.h"

#include "StatusPeer.h"
#include "TicketsTestSupport.h"
#include "tests/support/TestPosDb.h"

#include <QDir>

#include <condition_variable>
#include <mutex>

#include <gtest/gtest.h>

namespace {

// Fixture for row mode: a test adjusts options if it needs to, calls init with the port of its
// StatusPeer, sends tickets, then compares the print_task rows and the messages the channel's
// callback collected.
class PrintRowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests share one database instance and one of them drops print_task, so a test has to
        // start from a reset.
        db.reset();
        // The expected documents derive from these rows: type 0 with port 3 becomes COM3, type 1
        // with port 1 becomes LPT1, and type 2 is named by 'PASS-80', not by 'Pass'.
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO print_devices VALUES "
                                           "(1, 'Pass', 2, 80, 0, 0, 0, 0, 0, 0, 'PASS-80', 0),"
                                           "(2, 'Kitchen', 0, 58, 3, 9600, 1, 8, 1, 2, '', 0),"
                                           "(3, 'Bar', 1, 76, 1, 0, 0, 0, 0, 0, '', 5)")));
        // "localhost" is not the text 127.0.0.1 and no address of this computer: row mode,
        // and the status exchange still reaches the loopback peer.
        options.serverAddress = QStringLiteral("localhost");
        options.localPrint = 0;
        options.statusTimeoutMs = 3000;
        options.printFolder = QDir::tempPath() + QStringLiteral("/qv-row-test-unused");
        options.showMessage = [this](const QString& m) {
            std::lock_guard lock(mutex);
            messages << m;
            changed.notify_all();
        };
    }
    // The callback captures this, so the channel must be shut down while the fixture's members
    // still exist. Some tests have already called PrintShutdown by then, so it has to bear a
    // second call.
    void TearDown() override { PrintShutdown(); }

    // Options are handed over before PrintInit, so a test that changes one, such as localPrint,
    // must do so before calling this.
    void init(const std::deque<int>& printers, quint16 port)
    {
        options.statusPort = port;
        SetPrintChannelOptions(options);
        PrintInit(printers);
    }
    bool waitForMessages(int n)
    {
        std::unique_lock lock(mutex);
        // The predicate is tested before the first wait, so a message that came earlier is not
        // missed. The result is false if 30 seconds pass with fewer than n messages.
        return changed.wait_for(lock, std::chrono::seconds(30), [&] { return messages.size() >= n; });
    }
    QStringList rows() const
    {
        QStringList data;
        // The tests compare rows by index; without ORDER BY the database could return them in
        // another order.
        for (const QStringList& row : db.query(QStringLiteral("SELECT data FROM print_task ORDER BY id")))
            data << row[0];
        return data;
    }

    TestPosDb& db = TestPosDb::instance();
    PrintChannelOptions options;
    std::mutex mutex;
    std::condition_variable changed;
    QStringList messages;
};

ServingTicket oneDishTicket()
{
    ServingTicket t;
    t.serial = QStringLiteral("15");
    t.tableName = QStringLiteral("A12");
    t.title = QStringLiteral("上菜信息");
    // Values are text here and numbers in the document: "1.000000" becomes 1.00 and "9001" becomes
    // the print_id 9001.
    t.items.push_back({{QStringLiteral("菜品名称"), QStringLiteral("宫保鸡丁")},
                       {QStringLiteral("上菜数量"), QStringLiteral("1.000000")},
                       {QStringLiteral("order_detail_id"), QStringLiteral("9001")}});
    return t;
}

TEST_F(PrintRowTest, ThreePrintersGiveThreeRowsAndOneStatusExchangeAfterTheLast)
{
    // The 49 is two codes, not one number: 4 gives 缺纸 and 9 gives 其他错误, both on P2's line of the
    // message.
    StatusPeer peer(utf16le(QStringLiteral("P1,3;P2,49;")) + QByteArray(2, '\0'));
    init({1, 2, 3}, peer.port());
    ASSERT_FALSE(qv::tickets::PrintChannel().fileMode);
    ASSERT_EQ(PrinterList().size(), 3u);
    EXPECT_EQ(PrinterList()[0].name, QStringLiteral("PASS-80"));
    EXPECT_EQ(PrinterList()[1].name, QStringLiteral("COM3"));
    EXPECT_EQ(PrinterList()[2].name, QStringLiteral("LPT1"));

    const ServingTicket t = oneDishTicket();
    for (size_t i = 0; i < 3; ++i) {
        // The last argument marks the ticket's last printer; it is true for i == 2 alone, which is
        // what sets off the single exchange.
        EXPECT_TRUE(SendServingTicket(PrinterList()[i], t, i == 2));
        if (i < 2)
            EXPECT_EQ(peer.connections(), 0) << "no exchange before the ticket's last printer";
    }
    ASSERT_TRUE(waitForMessages(1));
    EXPECT_EQ(messages, QStringList{QStringLiteral("P1上盖打开\nP2缺纸其他错误\n")});
    EXPECT_EQ(peer.connections(), 1);
    EXPECT_EQ(peer.requests()[0], QByteArray("status\0", 7));

    const QStringList data = rows();
    ASSERT_EQ(data.size(), 3);
    EXPECT_TRUE(data[0].startsWith(QStringLiteral(
        R"({"template":"send_order","printer_type":2,"paper_width":80,"printer":"PASS-80","head":"上菜信息","serial":15,)")))
        << data[0].toStdString();
    // The serial port settings stand between printer and head for type 0, in the order of the
    // device row: 9600, 1, 8, 1, 2.
    EXPECT_TRUE(data[1].startsWith(QStringLiteral(
        R"({"template":"send_order","printer_type":0,"paper_width":58,"printer":"COM3","baud_rate":9600,"parity_type":1,"num_data_bit":8,"num_stop_bits":1,"flow_control":2,"head")")))
        << data[1].toStdString();
    // The 5 in the last column appears as cut_paper. The other two devices hold 0 there, and their
    // documents go on to head without that key.
    EXPECT_TRUE(data[2].startsWith(QStringLiteral(
        R"({"template":"send_order","printer_type":1,"paper_width":76,"printer":"LPT1","cut_paper":5,"head")")))
        << data[2].toStdString();
    for (const QString& d : data)
        EXPECT_TRUE(d.endsWith(QStringLiteral(R"("items":[{"name":"宫保鸡丁","num":1.00,"print_id":9001}]})")))
            << d.toStdString();
}

TEST_F(PrintRowTest, UnknownPrinterIdStillGetsItsRow)
{
    // Braces are needed: with parentheses, peer(QByteArray()) would declare a function instead of
    // an object.
    StatusPeer peer{QByteArray()};
    init({42}, peer.port());
    ASSERT_EQ(PrinterList().size(), 1u);
    EXPECT_EQ(PrinterList()[0].name, QString());
    EXPECT_TRUE(SendServingTicket(PrinterList()[0], oneDishTicket(), false));
    EXPECT_EQ(rows().size(), 1);
}

TEST_F(PrintRowTest, LongTicketIsStoredAsWholeDocumentsWithinTheBinding)
{
    StatusPeer peer{QByteArray()};
    init({1}, peer.port());
    // 400 dishes: far beyond the 21,840 characters a print task was once bound with.
    JsonValue doc;
    doc["template"].SetString(QStringLiteral("send_order"));
    doc["serial"].SetInt(15);
    doc["items"].MakeArray();
    // An item comes to nearly 80 characters, so 400 make about 31,000 and one row cannot hold
    // them. The running print_id makes a lost, repeated or swapped item show up in the final
    // comparison.
    for (int i = 0; i < 400; ++i) {
        JsonValue item;
        item["name"].SetString(QStringLiteral("红烧狮子头 Braised pork ball %1 \"special\"").arg(i));
        item["num"].SetDouble(1);
        item["print_id"].SetInt(100000 + i);
        doc["items"].Append(item);
    }
    const QString text = doc.ToText();
    ASSERT_GT(text.size(), 21840);
    EXPECT_TRUE(WritePrintTask(doc, false));
    // The POS's column holds 21840 characters: complete documents of whole items, in order.
    const QStringList data = rows();
    ASSERT_GT(data.size(), 1);
    // This ties the stored rows to the splitter; the loop below checks the pieces without relying
    // on it.
    EXPECT_EQ(data, qv::tickets::SplitServingDocument(doc, qv::tickets::kPrintTaskDataMax));
    QString items;
    for (const QString& d : data) {
        EXPECT_LE(d.size(), qv::tickets::kPrintTaskDataMax);
        EXPECT_TRUE(d.startsWith(QStringLiteral(R"({"template":"send_order","serial":15,"items":[{)")));
        EXPECT_TRUE(d.endsWith(QStringLiteral("}]}")));
        // Takes what follows "items":[ and cuts the closing ]} off, so {a},{b} and {c} from two
        // rows join as {a},{b},{c}, the list of the unsplit document.
        items += (items.isEmpty() ? QString() : QStringLiteral(",")) +
                 d.section(QStringLiteral("\"items\":["), 1).chopped(2);
    }
    EXPECT_EQ(items, text.section(QStringLiteral("\"items\":["), 1).chopped(2));  // every item once, in order
}

TEST_F(PrintRowTest, DocumentTextNeverChangesTheStatement)
{
    StatusPeer peer{QByteArray()};
    init({1}, peer.port());
    JsonValue doc;
    doc["serial"].SetInt(1);
    // Put into the SQL text itself, these characters would end the literal, begin a comment or
    // count as a placeholder. The row must come back equal to the document, character for
    // character.
    doc["name"].SetString(QStringLiteral("'); DROP TABLE print_task; -- \\' \" ?"));
    EXPECT_TRUE(WritePrintTask(doc, false));
    EXPECT_EQ(rows(), QStringList{doc.ToText()});
}

TEST_F(PrintRowTest, AbsentServiceIsOnlyLogged)
{
    quint16 port = 0;
    {
        // Borrows a port number that was free a moment ago; once the peer is gone, a connection
        // there finds no listener.
        StatusPeer gone{QByteArray()};
        port = gone.port();
    }
    init({1}, port);
    // The result speaks for the stored row, so it stays true although the exchange fails.
    EXPECT_TRUE(SendServingTicket(PrinterList()[0], oneDishTicket(), true));
    PrintShutdown();  // waits for the exchange under way
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(rows().size(), 1);
}

TEST_F(PrintRowTest, FailedInsertIsReportedAndAsksNoStatus)
{
    StatusPeer peer(utf16le(QStringLiteral("P1,4;")));
    init({1}, peer.port());
    ASSERT_TRUE(db.exec(QStringLiteral("DROP TABLE print_task")));
    EXPECT_FALSE(SendServingTicket(PrinterList()[0], oneDishTicket(), true));
    // Shutting down first lets an exchange that was wrongly started finish, so the count of zero
    // is not just a matter of looking too early.
    PrintShutdown();
    EXPECT_EQ(peer.connections(), 0);
}

TEST_F(PrintRowTest, WithLocalPrintThereIsNoStatusExchange)
{
    StatusPeer peer(utf16le(QStringLiteral("P1,4;")));
    // The ticket is still sent with its last flag set, so this option alone accounts for the
    // missing exchange.
    options.localPrint = 1;
    init({1}, peer.port());
    EXPECT_TRUE(SendServingTicket(PrinterList()[0], oneDishTicket(), true));
    PrintShutdown();
    EXPECT_EQ(peer.connections(), 0);
    EXPECT_EQ(rows().size(), 1);
}

}  // namespace
