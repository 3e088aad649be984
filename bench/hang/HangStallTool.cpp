// The longest time the board's window thread does not process events while the database
// server hangs, per step of the pass: the real board window (offscreen) against a server of
// this process only, paused with SIGSTOP (connections are accepted, nothing answers) for a
// whole hang, while the step is repeated on the window thread. A 5 ms timer on that thread
// measures the gaps between its firings; the longest gap of the hang is the step's stall.
//
//   source scripts/posdb-env.sh && QT_QPA_PLATFORM=offscreen <build>/bench/hang/bench_hang_stall [--unbounded]
//
// --unbounded sets every time-out past the hang (300 s) and no pause after one: the way the
// connections behaved before they had time-outs. QV_HANG_SECONDS (default 60) sets the hang.
#include "board/ControlIds.h"
#include "board/QuorvelDlg.h"
#include "board/QuorvelDlgSession.h"
#include "controls/RoundButton2.h"
#include "db/ConnectionTimeouts.h"
#include "settings/dialog/SetSystemDlg.h"
#include "tables/TableDialogLauncher.h"
#include "tests/board/BoardRig.h"
#include "tests/support/TestPosDb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

namespace {

// Gaps between the firings of a short timer of the window thread.
class StallMonitor {
public:
    StallMonitor()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this] { m_longest = std::max(m_longest, m_sinceLast.restart()); });
    }
    void start()
    {
        m_longest = 0;
        m_sinceLast.start();
        m_timer.start();
    }
    qint64 stop()
    {
        m_timer.stop();
        return std::max(m_longest, m_sinceLast.elapsed());
    }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceLast;
    qint64 m_longest = 0;
};

void runEventsFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void loadRestaurant()
{
    TestPosDb& db = TestPosDb::instance();
    db.reset();
    posdata::printClasses();
    for (int i = 1; i <= 20; ++i) {
        posdata::dish(i, QStringLiteral("菜%1").arg(i), QStringLiteral("Dish %1").arg(i));
        posdata::order(100 + i, QStringLiteral("T%1").arg(i));
        posdata::line(1000 + i, 100 + i, i, 2, 0, 5);
    }
    db.exec(QStringLiteral("INSERT INTO print_devices (print_device_id, print_device_name) VALUES (4, 'Pass')"));
    db.exec(QStringLiteral("INSERT INTO rvc_center VALUES (1, 'Hall', '', 0, 0)"));
    db.exec(QStringLiteral("INSERT INTO `tables` VALUES (101, 'T1', 4, 3, '', 1, 1, '', 0, 0, 0)"));
}

// A board as the program builds it (its message boxes answered at once by the rig): the real table and settings dialogs (closed as soon
// as they show), the real print worker.
struct Station {
    BoardRig rig;
    explicit Station(bool fastRefresh)
    {
        rig.fastRefresh = fastRefresh;
        rig.settings[QStringLiteral("ServingPrint")] = QStringLiteral("1");
        rig.settings[QStringLiteral("PrintListCount")] = QStringLiteral("1");
        rig.settings[QStringLiteral("PrinterListChecked0")] = QStringLiteral("4");
        rig.configureEnvironment = [this](BoardEnvironment& env) {
            wireBoardPrinting(env);
            env.showTableDialog = [](CQuorvelDlg& board) {
                QTimer::singleShot(0, [] {
                    if (QWidget* modal = QApplication::activeModalWidget())
                        modal->close();
                });
                qv::tables::ShowTableDialog(board, qv::tables::PrintChannelReprints(&board.m_printQueue));
            };
            env.showSettingsDialog = [](CQuorvelDlg& board) {
                SetSystemDlgEnvironment settings;
                settings.databaseAvailable = [] { return true; };
                CSetSystemDlg dlg(settings, false, &board);
                QTimer::singleShot(0, &dlg, [&dlg] { dlg.reject(); });
                dlg.DoModal();
            };
        };
        rig.open();
        rig.board().show();
        rig.tick();
    }
};

struct Step {
    const char* name;
    bool fastRefresh;
    // One go of the step on the window thread; false when it cannot be repeated (close).
    std::function<bool(Station&)> once;
};

qint64 measure(const Step& step, int hangSeconds)
{
    auto station = std::make_unique<Station>(step.fastRefresh);
    runEventsFor(300);
    StallMonitor monitor;
    TestPosDb::instance().pauseOwnServer();
    // The server comes back after the hang whatever the window thread is doing: a call
    // without time-outs returns only then.
    std::atomic<bool> hanging{true};
    std::thread ending([&] {
        std::this_thread::sleep_for(std::chrono::seconds(hangSeconds));
        TestPosDb::instance().resumeOwnServer();
        hanging = false;
    });
    monitor.start();
    bool again = true;
    while (hanging) {
        if (again)
            again = step.once(*station);
        if (!again)
            station.reset();  // closed: the board is gone with its print worker
        runEventsFor(200);
    }
    const qint64 longest = monitor.stop();
    ending.join();
    station.reset();
    qv::db::forgetServerUnanswered();
    runEventsFor(300);
    return longest;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const bool unbounded = argc > 1 && std::string(argv[1]) == "--unbounded";
    const int hangSeconds = std::getenv("QV_HANG_SECONDS") ? std::atoi(std::getenv("QV_HANG_SECONDS")) : 60;
    qv::db::ConnectionTimeouts timeouts;
    if (unbounded) {
        timeouts.loginSeconds = timeouts.readSeconds = timeouts.writeSeconds = 300;
        timeouts.unansweredPauseMs = 0;
    }
    qv::db::setConnectionTimeouts(timeouts);
    TestPosDb::instance().useOwnServer();
    loadRestaurant();

    const Step steps[] = {
        {"periodic rebuild", false,
         [](Station& s) {
             s.rig.tick();
             return true;
         }},
        {"fast refresh probe", true,
         [](Station& s) {
             s.rig.board().OnTimer(CQuorvelDlg::kChangeProbeTimer);
             return true;
         }},
        {"serving", false,
         [](Station& s) {
             if (CRoundButton2* dish = s.rig.board().dishButton(0); dish && dish->isVisible())
                 dish->click();
             s.rig.button(board::ids::kCompleteTables)->click();
             return true;
         }},
        {"F4", false,
         [](Station& s) {
             s.rig.board().OnBnClickedShowalldesk();
             return true;
         }},
        {"settings dialog", false,
         [](Station& s) {
             s.rig.button(board::ids::kSettings)->click();
             return true;
         }},
        {"close", false,
         [](Station& s) {
             s.rig.button(board::ids::kClose)->click();
             return false;
         }},
    };
    const qv::db::ConnectionTimeouts t = qv::db::connectionTimeouts();
    std::printf("hang %d s, time-outs login %d s, read %d s, write %d s%s\n", hangSeconds, t.loginSeconds,
                t.readSeconds, t.writeSeconds, unbounded ? " (unbounded)" : "");
    for (const Step& step : steps) {
        const qint64 ms = measure(step, hangSeconds);
        std::printf("%-20s longest window stall %6lld ms\n", step.name, static_cast<long long>(ms));
        std::fflush(stdout);
    }
    return 0;
}
