// Served dishes on the real board window reach the print service: the board's print wiring
// with two printers in file mode, served through the board's own buttons.
#include "board/QuorvelDlgSession.h"
#include "tables/TableDialogLauncher.h"
#include "tickets/PrintChannel.h"

#include "StatusPeer.h"
#include "TicketsTestSupport.h"
#include "tests/support/WaitUntil.h"
#include "tests/serving_window/ServingWindowFixture.h"

#include <QFile>
#include <QLabel>
#include <QTime>

#include <mutex>

namespace {
namespace ids = board::ids;

class BoardPrinting : public ServingWindow {
protected:
    void SetUp() override
    {
        ServingWindow::SetUp();
        ASSERT_TRUE(printFolder.isValid());
        ASSERT_TRUE(TestPosDb::instance().exec(
            QStringLiteral("INSERT INTO print_devices VALUES (1, 'Pass', 2, 80, 0, 0, 0, 0, 0, 0, 'PASS-80', 0),"
                           "(2, 'Kitchen', 2, 58, 0, 0, 0, 0, 0, 0, 'KITCHEN-58', 0)")));
        rig.settings[QStringLiteral("PrinterListChecked0")] = QStringLiteral("1");
        rig.settings[QStringLiteral("PrinterListChecked1")] = QStringLiteral("2");
        rig.settings[QStringLiteral("PrintListCount")] = QStringLiteral("2");
        rig.configureEnvironment = [this](BoardEnvironment& env) {
            wireBoardPrinting(env);  // as the program does
            PrintChannelOptions o = CurrentPrintChannelOptions();  // its message sink kept
            o.serverAddress = QStringLiteral("127.0.0.1");
            o.printFolder = printFolder.path();
            o.localPrint = 1;
            o.fileNameTried = [this](const QString& path) {
                std::lock_guard lock(mutex);
                paths << path;
            };
            SetPrintChannelOptions(o);
        };
    }
    // The documents written so far, in the order they were written.
    QStringList documents()
    {
        std::lock_guard lock(mutex);
        QStringList out;
        for (const QString& p : paths)
            out << readPf(p);
        return out;
    }
    int pfFiles() const { return QDir(printFolder.path()).entryList({QStringLiteral("*.pf")}, QDir::Files).size(); }
    bool waitForFiles(int n)
    {
        qv::test::waitUntil([&] { return pfFiles() >= n; }, 30000);
        return pfFiles() == n;
    }
    // "printer:print_id,print_id" of each document.
    QStringList summaries()
    {
        QStringList out;
        for (const QString& d : documents()) {
            const int p = d.indexOf(QStringLiteral("\"printer\":\"")) + 11;
            QStringList ids;
            for (int at = d.indexOf(QStringLiteral("\"print_id\":")); at >= 0;
                 at = d.indexOf(QStringLiteral("\"print_id\":"), at + 1))
                ids << d.mid(at + 11).section(QLatin1Char(','), 0, 0);
            out << d.mid(p, d.indexOf(QLatin1Char('"'), p) - p) + QLatin1Char(':') + ids.join(QLatin1Char(','));
        }
        return out;
    }

    QTemporaryDir printFolder;
    std::mutex mutex;
    QStringList paths;
};

TEST_F(BoardPrinting, ThreeCompletedStripLinesGiveSixDocumentsInOrder)
{
    posdata::dish(7, QStringLiteral("宫保鸡丁"), QString());
    for (int i = 0; i < 4; ++i) {
        posdata::order(101 + i, QStringLiteral("A%1").arg(i + 1));
        posdata::line(1001 + i, 101 + i, 7, 1);
    }
    CQuorvelDlg& dlg = openAndRefresh();
    ASSERT_EQ(PrinterList().size(), 2u);
    clickDish(0);
    clickStrip(2);
    clickStrip(3);
    ASSERT_EQ(selectedIds(dlg.m_d_TableButton), (std::vector<int>{1001, 1003, 1004}));
    clickId(ids::kCompleteTables);

    ASSERT_TRUE(waitForFiles(6));
    EXPECT_EQ(summaries(), (QStringList{"PASS-80:1001", "KITCHEN-58:1001", "PASS-80:1003", "KITCHEN-58:1003",
                                        "PASS-80:1004", "KITCHEN-58:1004"}));
    // The whole first document; its minute is the one it was written in.
    const QString first = documents().value(0);
    const QString time = first.section(QStringLiteral("\"time\":\""), 1).left(16);
    EXPECT_TRUE(QDateTime::fromString(time, QStringLiteral("yyyy-MM-dd HH:mm")).isValid()) << first.toStdString();
    EXPECT_EQ(first, QStringLiteral(R"({"template":"send_order","printer_type":2,"paper_width":80,"printer":"PASS-80",)"
                                    R"("head":"上菜信息","serial":101,"tbl_name":"A1","emp_name":"Lin","chk_num":101,)"
                                    R"("gst_num":2,"time":"%1","items":[{"name":"宫保鸡丁","unit":"份","num":1.00,)"
                                    R"("print_id":1001,"id":7,"price":10,"total":10}]})")
                         .arg(time));
    // A ticket leaves the queue once its last printer's document is stored.
    EXPECT_TRUE(qv::test::waitUntil([&] { return dlg.m_printQueue.snapshot().empty(); }));
}

TEST_F(BoardPrinting, SecondCompleteGivesOneTicketWithBothLinesPerPrinter)
{
    posdata::dish(7, QStringLiteral("宫保鸡丁"), QString());
    posdata::dish(8, QStringLiteral("麻婆豆腐"), QString());
    posdata::order(103, QStringLiteral("B3"));
    posdata::line(1031, 103, 7, 2);
    posdata::line(1032, 103, 8, 1);
    CQuorvelDlg& dlg = openAndRefresh();
    clickDish(0);
    clickId(ids::kSelectAllTableDishes);
    ASSERT_EQ(selectedIds(dlg.m_d_TableDishButton), (std::vector<int>{1031, 1032}));
    clickId(ids::kCompleteTableDishes);
    ASSERT_TRUE(waitForFiles(2));
    EXPECT_EQ(summaries(), (QStringList{"PASS-80:1031,1032", "KITCHEN-58:1031,1032"}));
}

TEST_F(BoardPrinting, ClosingTheBoardWritesTheTicketsStillQueued)
{
    posdata::dish(7, QStringLiteral("宫保鸡丁"), QString());
    for (int i = 0; i < 5; ++i) {
        posdata::order(101 + i, QStringLiteral("A%1").arg(i + 1));
        posdata::line(1001 + i, 101 + i, 7, 1);
    }
    openAndRefresh();
    clickDish(0);
    clickId(ids::kSelectAllTables);
    clickId(ids::kCompleteTables);
    // Five tickets, two printers, 100 ms apart: most are still queued when the board goes.
    rig.close();
    EXPECT_EQ(pfFiles(), 10);
    EXPECT_EQ(summaries().size(), 10);
}

// The print folder goes away while dishes are served: the slips wait on disk, the board says
// so in one notice (how many, since when) and no box; once the folder is back they go out
// and the notice goes away.
TEST_F(BoardPrinting, PrintFolderAwayShowsOneNoticeUntilTheSlipsWentOut)
{
    posdata::dish(7, QStringLiteral("宫保鸡丁"), QString());
    for (int i = 0; i < 3; ++i) {
        posdata::order(101 + i, QStringLiteral("A%1").arg(i + 1));
        posdata::line(1001 + i, 101 + i, 7, 1);
    }
    CQuorvelDlg& dlg = openAndRefresh();
    // A plain file where the folder was: no .pf file can be made.
    ASSERT_TRUE(QDir(printFolder.path()).removeRecursively());
    QFile blocker(printFolder.path());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The clock is read while the worker is idle (glibc's time zone lock is not one the
    // thread sanitizer sees).
    const QTime before = QTime::currentTime();
    clickDish(0);
    clickId(ids::kSelectAllTables);
    clickId(ids::kCompleteTables);
    EXPECT_EQ(readyQty(1003), QStringLiteral("1.000000"));
    QLabel* notice = nullptr;
    // (QTRY_VERIFY does not fail a GoogleTest test: waitUntil and ASSERT.)
    const bool shown = qv::test::waitUntil(
        [&] {
            notice = dlg.findChild<QLabel*>(QStringLiteral("printBacklogNotice"));
            return notice && notice->isVisible();
        },
        10000);
    ASSERT_TRUE(shown);
    if (qEnvironmentVariableIsSet("QV_GRAB_NOTICE"))
        dlg.grab().save(qEnvironmentVariable("QV_GRAB_NOTICE"));
    const QString text = notice->toolTip();
    EXPECT_TRUE(text.startsWith(QStringLiteral("3 "))) << text.toStdString();
    EXPECT_TRUE(text.contains(before.toString(QStringLiteral("HH:mm"))) ||
                text.contains(before.addSecs(60).toString(QStringLiteral("HH:mm"))))
        << text.toStdString();
    EXPECT_TRUE(rig.messages.isEmpty()) << "a notice, not a box";
    EXPECT_EQ(QDir(rig.folder() + QStringLiteral("/print_queue")).entryList({QStringLiteral("*.ticket")}).size(), 3);

    ASSERT_TRUE(QFile::remove(printFolder.path()));
    ASSERT_TRUE(QDir().mkpath(printFolder.path()));
    ASSERT_TRUE(qv::test::waitUntil([&] { return !notice->isVisible(); }, 15000));
    EXPECT_EQ(pfFiles(), 6);
    QStringList lines;  // print_id of each file, two printers each
    const QDir print(printFolder.path());
    for (const QString& name : print.entryList({QStringLiteral("*.pf")}, QDir::Files, QDir::Name))
        lines
            << readPf(print.filePath(name)).section(QStringLiteral("\"print_id\":"), 1).section(QLatin1Char(','), 0, 0);
    lines.sort();
    EXPECT_EQ(lines, (QStringList{"1001", "1001", "1002", "1002", "1003", "1003"}));
    EXPECT_TRUE(QDir(rig.folder() + QStringLiteral("/print_queue")).entryList({QStringLiteral("*.ticket")}).isEmpty());
}

// A reprint of the table dialog takes the same road: queued on disk while the print folder
// is away, delivered with the dialog's labels to its one printer once it is back.
TEST_F(BoardPrinting, ReprintWaitsInTheQueueWhileThePrintFolderIsAway)
{
    CQuorvelDlg& dlg = openAndRefresh();
    ASSERT_EQ(PrinterList().size(), 2u);
    ASSERT_TRUE(QDir(printFolder.path()).removeRecursively());
    QFile blocker(printFolder.path());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ServingTicket d;
    d.printer = PrinterList()[1];
    d.items.push_back({{QStringLiteral("菜品"), QStringLiteral("宫保鸡丁")},
                       {QStringLiteral("数量"), QStringLiteral("2.00")},
                       {QStringLiteral("order_detail_id"), QStringLiteral("1001")}});
    d.serial = QStringLiteral("101");
    d.tableName = QStringLiteral("A1");
    d.title = QStringLiteral("已上菜单");
    d.reprint = true;
    d.labels.name = QStringLiteral("菜品");
    d.labels.quantity = QStringLiteral("数量");
    d.last = true;
    qv::tables::PrintChannelReprints(&dlg.m_printQueue).sendServingTicket(d);
    const QDir queue(rig.folder() + QStringLiteral("/print_queue"));
    EXPECT_EQ(queue.entryList({QStringLiteral("*.ticket")}).size(), 1);
    ASSERT_TRUE(qv::test::waitUntil([&] {
        std::lock_guard lock(mutex);  // the worker records the names it tried
        return dlg.m_printQueue.size() == 1 && pfFiles() == 0 && !paths.isEmpty();
    }));
    ASSERT_TRUE(QFile::remove(printFolder.path()));
    ASSERT_TRUE(QDir().mkpath(printFolder.path()));
    ASSERT_TRUE(qv::test::waitUntil([&] { return dlg.m_printQueue.size() == 0; }, 15000));
    ASSERT_EQ(pfFiles(), 1);
    const QDir print(printFolder.path());
    const QString document = readPf(print.filePath(print.entryList({QStringLiteral("*.pf")}).value(0)));
    EXPECT_TRUE(document.contains(QStringLiteral(R"("printer":"KITCHEN-58")"))) << document.toStdString();
    EXPECT_TRUE(document.contains(QStringLiteral(R"("head":"已上菜单","serial":101,"tbl_name":"A1")")));
    EXPECT_TRUE(document.endsWith(QStringLiteral(R"("items":[{"name":"宫保鸡丁","num":2.00,"print_id":1001}]})")))
        << document.toStdString();
    EXPECT_TRUE(queue.entryList({QStringLiteral("*.ticket")}).isEmpty());
}

TEST_F(BoardPrinting, WithoutServingPrintNoWorkerRuns)
{
    rig.settings[QStringLiteral("ServingPrint")] = QStringLiteral("0");
    posdata::dish(7, QStringLiteral("宫保鸡丁"), QString());
    posdata::order(101, QStringLiteral("A1"));
    posdata::line(1001, 101, 7, 1);
    openAndRefresh();
    EXPECT_TRUE(PrinterList().empty());
    clickDish(0);
    clickId(ids::kCompleteTables);
    EXPECT_EQ(readyQty(1001), QStringLiteral("1.000000"));
    rig.close();
    EXPECT_EQ(pfFiles(), 0);
}

TEST_F(BoardPrinting, PrinterProblemsAreShownByTheWindowThread)
{
    // Row mode: the status exchange after the ticket's last printer reaches our peer, and its
    // reply becomes the program's message box, shown on the window's thread.
    QByteArray reply;
    for (QChar c : QStringLiteral("KITCHEN-58,4;"))
        reply.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    StatusPeer peer(reply);
    auto wire = rig.configureEnvironment;
    rig.configureEnvironment = [&, wire](BoardEnvironment& env) {
        wire(env);
        PrintChannelOptions o = CurrentPrintChannelOptions();
        o.serverAddress = QStringLiteral("localhost");
        o.localPrint = 0;
        o.statusPort = peer.port();
        SetPrintChannelOptions(o);
    };
    posdata::dish(7, QStringLiteral("宫保鸡丁"), QString());
    posdata::order(101, QStringLiteral("A1"));
    posdata::line(1001, 101, 7, 1);
    openAndRefresh();
    clickDish(0);
    clickId(ids::kCompleteTables);
    const QString expected = QStringLiteral("KITCHEN-58缺纸\n");
    qv::test::waitUntil([&] { return rig.messages.contains(expected); }, 30000);
    EXPECT_EQ(rig.messages, QStringList{expected});
    EXPECT_EQ(peer.connections(), 1);
    EXPECT_EQ(TestPosDb::instance().scalar(QStringLiteral("SELECT COUNT(*) FROM print_task")), QStringLiteral("2"));
}

}  // namespace
