// The real program end to end: Quorvel from an installed station folder, on an X server of
// its own (Xvfb), against the private POS database, with serving tickets on. A dish is
// served with the Enter key (xdotool), the board is closed with its Close
// button, and the serving ticket is found as its .pf file in the print folder.
#include "board/BoardLayout.h"
#include "board/ControlIds.h"

#include "TicketsTestSupport.h"
#include "tests/support/TestPosDb.h"
#include "tests/support/WaitUntil.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

#include <gtest/gtest.h>

namespace {

// Runs a short helper program and returns its standard output (empty on failure).
QString run(const QString& program, const QStringList& args, const QProcessEnvironment& env, int timeoutMs = 30000)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

class StationPrinting : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        TestPosDb& db = TestPosDb::instance();
        db.reset();
        ASSERT_TRUE(db.exec(QStringLiteral(
            "INSERT INTO print_class VALUES (3, 'Hot kitchen');\n"
            "INSERT INTO print_devices VALUES (1, 'Pass', 2, 80, 0, 0, 0, 0, 0, 0, 'PASS-80', 0);\n"
            "INSERT INTO menu_item (item_id, slu_id, nlu, item_name1, item_name2, price_1, print_class, item_type) "
            "VALUES (7, 1, '7', '宫保鸡丁', 'Kung Pao', 38.5, 3, 0);\n"
            "INSERT INTO order_head (order_head_id, table_id, table_name, order_start_time, customer_num, "
            "open_employee_name, check_number) VALUES (101, 1, 'A1', NOW() - INTERVAL 1 HOUR, 2, 'Lin', 5001);\n"
            "INSERT INTO order_detail (order_detail_id, order_head_id, ready_qty, menu_item_id, order_time, eat_type, "
            "description, quantity, menu_item_name, unit, condiment_belong_item, is_send, product_price) "
            "VALUES (1001, 101, 0, 7, NOW() - INTERVAL 5 MINUTE, 0, '', 2, '宫保鸡丁', '份', 0, 1, 38.5)")));
    }
    void TearDown() override
    {
        if (HasFailure()) {
            // What the station saw, for the failure report.
            QFile trace(dir.filePath(QStringLiteral("station/logs/trace.log")));
            if (trace.open(QIODevice::ReadOnly))
                std::cout << trace.readAll().right(6000).toStdString() << "\n";
            const QDir logs(dir.filePath(QStringLiteral("station/logs")));
            for (const QString& name : logs.entryList({QStringLiteral("log_*.txt")})) {
                QFile daily(logs.filePath(name));
                if (daily.open(QIODevice::ReadOnly))
                    std::cout << daily.readAll().right(3000).toStdString() << "\n";
            }
        }
        if (station && station->state() != QProcess::NotRunning) {
            station->kill();
            station->waitForFinished();
        }
        if (xvfb) {
            xvfb->terminate();
            xvfb->waitForFinished();
        }
    }

    // 1. The installed station folder, its settings and the POS installation's print folder;
    // 2. an X server of its own. Fills folder, printFolder and env.
    void prepare()
    {

        // 1. The installed station folder, its settings and the POS installation's print folder.
        folder = dir.filePath(QStringLiteral("station"));
        const QProcessEnvironment sys = QProcessEnvironment::systemEnvironment();
        QProcess install;
        install.start(QStringLiteral("cmake"),
                      {QStringLiteral("--install"), QStringLiteral(QV_BINARY_DIR), QStringLiteral("--prefix"), folder});
        ASSERT_TRUE(install.waitForFinished(120000));
        ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
        ASSERT_TRUE(QFile::exists(QDir(folder).filePath(QStringLiteral("Quorvel"))));
        QFile ini(QDir(folder).filePath(QStringLiteral("SetSystem.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[SETING]\nLanguage=1\nTimeOut=30\nRefreshTime=10\nPrintCount=1\nServingPrint=1\nDetailTime=24\n"
                  "FullScreen=0\nCXSCREEN=1366\nCYSCREEN=768\nDishListCount=3\nDishListChecked0=0\nDishListChecked1="
                  "1\nDishListChecked2=2\nClassListChecked=0\nClassListCount=1\n"
                  "PrinterListChecked0=1\nPrintListCount=1\n");
        ini.close();
        printFolder = dir.filePath(QStringLiteral("print"));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("xdg/KESTRAVO")));
        QFile pos(dir.filePath(QStringLiteral("xdg/KESTRAVO/BriskoPOS.conf")));
        ASSERT_TRUE(pos.open(QIODevice::WriteOnly));
        pos.write("[General]\nPrintDir=" + printFolder.toUtf8() + "\n");
        pos.close();

        // 2. An X server of its own; it picks a free display and names it on its output.
        xvfb = std::make_unique<QProcess>();
        xvfb->start(QStringLiteral("Xvfb"),
                    {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                     QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        ASSERT_TRUE(xvfb->waitForStarted(10000)) << "Xvfb is part of scripts/packages.txt";
        QByteArray displayText;
        while (!displayText.contains('\n') && xvfb->waitForReadyRead(30000))
            displayText += xvfb->readAllStandardOutput();
        const int display = displayText.trimmed().toInt();
        ASSERT_TRUE(displayText.contains('\n')) << "Xvfb named no display";

        env = sys;  // ODBCINI and ODBCSYSINI: the private database
        env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(display));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), dir.filePath(QStringLiteral("xdg")));
        env.insert(QStringLiteral("TMPDIR"), dir.path());
        // In the sanitizer build the station is instrumented too, and libdbus (through Qt's xcb
        // platform) keeps one allocation at exit; the station's own code is leak-checked in process
        // by the other tests.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    }

    // 3. The station program, started as on the station PC; fills window, W and H.
    void launch()
    {
        // 3. The station program, started as on the station PC.
        station = std::make_unique<QProcess>();
        station->setProcessEnvironment(env);
        station->setWorkingDirectory(folder);
        station->start(QDir(folder).filePath(QStringLiteral("Quorvel")), {});
        ASSERT_TRUE(station->waitForStarted(30000));
        window = run(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                      QStringLiteral("--name"), QStringLiteral("Version")},
                     env);
        ASSERT_FALSE(window.isEmpty()) << station->readAllStandardError().toStdString();
        const QString geometry =
            run(QStringLiteral("xdotool"),
                {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window.section('\n', 0, 0)}, env);
        W = geometry.section(QStringLiteral("WIDTH="), 1).section('\n', 0, 0).toInt();
        H = geometry.section(QStringLiteral("HEIGHT="), 1).section('\n', 0, 0).toInt();
        ASSERT_GT(W, 0) << geometry.toStdString();
    }

    // Until the first rebuild has shown the dish (selected, with its table line).
    void waitForRebuild()
    {
        const QString trace = QDir(folder).filePath(QStringLiteral("logs/trace.log"));
        auto rebuilt = [&] {
            QFile f(trace);
            return f.open(QIODevice::ReadOnly) && f.readAll().count("DishesListAddAllItem end") > rebuildsBefore;
        };
        ASSERT_TRUE(qv::test::waitUntil(rebuilt, 30000)) << "no rebuild in " << trace.toStdString();
        QFile f(trace);
        if (f.open(QIODevice::ReadOnly))
            rebuildsBefore = static_cast<int>(f.readAll().count("DishesListAddAllItem end"));
    }

    QString folder, printFolder, window;
    QProcessEnvironment env;
    int W = 0, H = 0;
    int rebuildsBefore = 0;

    QTemporaryDir dir;
    std::unique_ptr<QProcess> xvfb;
    std::unique_ptr<QProcess> station;
};

TEST_F(StationPrinting, ServedDishReachesThePrintFolderAsItsDocument)
{
    ASSERT_NO_FATAL_FAILURE(prepare());
    ASSERT_NO_FATAL_FAILURE(launch());
    const QString window = this->window;
    const int W = this->W, H = this->H;

    // 4. Once the first rebuild has shown the dish (selected, with its table line), the
    // operator serves it with Enter.
    auto click = [&](const QRect& r) {
        run(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(r.center().x()),
             QString::number(r.center().y()), QStringLiteral("click"), QStringLiteral("1")},
            env);
    };
    const QString trace = QDir(folder).filePath(QStringLiteral("logs/trace.log"));
    auto rebuilt = [&] {
        QFile f(trace);
        return f.open(QIODevice::ReadOnly) && f.readAll().contains("DishesListAddAllItem end");
    };
    qv::test::waitUntil(rebuilt, 30000, 50);
    ASSERT_TRUE(rebuilt()) << "no rebuild in " << trace.toStdString();
    // There is no window manager: give the board the keyboard, as a click on it would.
    run(QStringLiteral("xdotool"),
        {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window.section('\n', 0, 0)}, env);
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")}, env);

    // 5. The row is served and the ticket arrives as a complete .pf file.
    TestPosDb& db = TestPosDb::instance();
    QString ready;
    qv::test::waitUntil(
        [&] {
            ready = db.scalar(QStringLiteral("SELECT ready_qty FROM order_detail WHERE order_detail_id = 1001"));
            return ready == QLatin1String("2.000000");
        },
        15000, 50);
    ASSERT_EQ(ready, QStringLiteral("2.000000")) << "the dish was not served";
    QStringList files;
    qv::test::waitUntil(
        [&] {
            files = QDir(printFolder).entryList({QStringLiteral("*.pf")}, QDir::Files);
            return !files.isEmpty();
        },
        15000, 50);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith(QStringLiteral("101_"))) << files[0].toStdString();
    EXPECT_TRUE(files[0].endsWith(QStringLiteral("_1.pf"))) << files[0].toStdString();
    const QString document = readPf(QDir(printFolder).filePath(files[0]));
    const QString time = document.section(QStringLiteral("\"time\":\""), 1).left(16);
    EXPECT_TRUE(QDateTime::fromString(time, QStringLiteral("yyyy-MM-dd HH:mm")).isValid()) << document.toStdString();
    EXPECT_EQ(document,
              QStringLiteral(R"({"template":"send_order","printer_type":2,"paper_width":80,"printer":"PASS-80",)"
                             R"("head":"上菜信息","serial":101,"tbl_name":"A1","emp_name":"Lin","chk_num":5001,)"
                             R"("gst_num":2,"time":"%1","items":[{"name":"宫保鸡丁","name2":"Kung Pao",)"
                             R"("unit":"份","num":2.00,"print_id":1001,"id":7,"price":38,"total":77}]})")
                  .arg(time));

    // 6. The Close button ends the program normally.
    click(board::layout::FixedControlRect(board::ids::kClose, W, H, false));
    ASSERT_TRUE(station->waitForFinished(30000));
    EXPECT_EQ(station->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(station->exitCode(), 0) << station->readAllStandardError().toStdString();
    EXPECT_EQ(QDir(printFolder).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file stays behind";
}

// The print folder is away when a dish is served, and a system shutdown (SIGTERM) ends the
// station: it closes like the close button within its bound, the slip stays queued on the
// station's disk, and the next start (the folder back) delivers it; Ctrl+C (SIGINT) ends
// that run the same way.
TEST_F(StationPrinting, SignalClosesTheStationInTimeAndTheQueuedSlipGoesOutAtTheNextStart)
{
    ASSERT_NO_FATAL_FAILURE(prepare());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(printFolder).path()));
    QFile blocker(printFolder);  // a plain file where the print folder belongs
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(waitForRebuild());
    run(QStringLiteral("xdotool"),
        {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window.section('\n', 0, 0)}, env);
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")}, env);
    TestPosDb& db = TestPosDb::instance();
    ASSERT_TRUE(qv::test::waitUntil(
        [&] {
            return db.scalar(QStringLiteral("SELECT ready_qty FROM order_detail WHERE order_detail_id = 1001")) ==
                   QLatin1String("2.000000");
        },
        15000))
        << "the dish was not served";
    const QDir queue(QDir(folder).filePath(QStringLiteral("print_queue")));
    // The ticket is queued right after the row was written.
    ASSERT_TRUE(qv::test::waitUntil([&] { return queue.entryList({QStringLiteral("*.ticket")}).size() == 1; }, 5000));

    QElapsedTimer closing;
    closing.start();
    station->terminate();  // SIGTERM
    ASSERT_TRUE(station->waitForFinished(10000));
    EXPECT_LT(closing.elapsed(), 5000) << "the station must end within 5 s";
    EXPECT_EQ(station->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(station->exitCode(), 0);
    EXPECT_EQ(queue.entryList({QStringLiteral("*.ticket")}).size(), 1) << "the undelivered slip stays on disk";

    // The next start, with the print folder back: the kept slip goes out first.
    ASSERT_TRUE(QFile::remove(printFolder));
    ASSERT_TRUE(QDir().mkpath(printFolder));
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(
        qv::test::waitUntil([&] { return !QDir(printFolder).entryList({QStringLiteral("*.pf")}).isEmpty(); }, 15000));
    ASSERT_TRUE(qv::test::waitUntil([&] { return queue.entryList({QStringLiteral("*.ticket")}).isEmpty(); }, 5000));
    const QStringList files = QDir(printFolder).entryList({QStringLiteral("*.pf")}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(readPf(QDir(printFolder).filePath(files[0])).contains(QStringLiteral(R"("print_id":1001,)")));
    closing.restart();
    ::kill(static_cast<pid_t>(station->processId()), SIGINT);
    ASSERT_TRUE(station->waitForFinished(10000));
    EXPECT_LT(closing.elapsed(), 5000);
    EXPECT_EQ(station->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(station->exitCode(), 0);
}

}  // namespace
