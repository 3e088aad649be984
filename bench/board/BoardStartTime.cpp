// Process start to the first rebuilt board: loads 2,000 open lines (300 dishes, 400 orders)
// into the private POS database and lays out a station folder, then starts itself as a new
// process that builds the real board, runs its start-up and its event loop, and reports when
// the first rebuild (timer 1, 200 ms after start-up) has shown the board. The time is taken
// from just before the process is started to that report.
//   source scripts/posdb-env.sh && board_start_time [runs] [path of the Quorvel program]
// With the program named, the program itself is started as well, in the same station folder
// with the station's log4cplus.properties; its first rebuild is seen in logs/trace.log
// ("DishesListAddAllItem end "), and the program is ended then.
#include "bench/support/BenchRestaurant.h"
#include "board/QuorvelDlg.h"
#include "controls/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "tests/board/BoardRig.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int runChild(const QString& folder)
{
    QDir::setCurrent(folder);
    qv::platform::setProgramFolderOverride(folder);
    setMsgBoxHook([](const QString& text, bool) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return 2;
    });
    BoardEnvironment env;
    env.screen = board::ScreenInfo{1920, 1080, 1040, 30, 4};
    env.sound = std::make_shared<RecordingSound>();
    env.plainMessage = [](const QString& text) { std::fprintf(stderr, "plain: %s\n", qPrintable(text)); };
    CQuorvelDlg board(std::move(env));
    board.OnInitDialog();
    board.show();
    if (!board.boardTimer(1)->isActive()) {
        std::printf("no database\n");
        return 1;
    }
    // Connected after the board's own handler: runs once the first rebuild is done.
    QObject::connect(board.boardTimer(1), &QTimer::timeout, &board, [&board] {
        QApplication::processEvents();  // let the rebuilt board paint
        std::printf("ready %zu dishes %zu lines\n", board.m_d_DishButton.size(), board.m_d_Order_detail.size());
        std::fflush(stdout);
        QApplication::exit(0);
    });
    return QApplication::exec();
}

// The station program itself: from its start to the first "DishesListAddAllItem end " line.
int runProgram(const QString& program, const QString& folder, int runs)
{
    const QDir station = QFileInfo(program).absoluteDir();
    QFile::remove(QDir(folder).filePath("log4cplus.properties"));
    QFile::copy(station.filePath("log4cplus.properties"), QDir(folder).filePath("log4cplus.properties"));
    QDir(folder).mkpath("logs");
    const QString log = QDir(folder).filePath("logs/trace.log");
    std::vector<qint64> times;
    for (int i = 0; i < runs; ++i) {
        QFile::remove(log);
        QProcess quorvel;
        quorvel.setWorkingDirectory(folder);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUORVEL_HOME"), folder);  // its settings and logs
        quorvel.setProcessEnvironment(env);
        quorvel.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer clock;
        clock.start();
        quorvel.start(program, {});
        qint64 ms = -1;
        while (clock.elapsed() < 20000 && quorvel.state() != QProcess::NotRunning) {
            QFile file(log);
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains("DishesListAddAllItem end ")) {
                ms = clock.elapsed();
                break;
            }
            QThread::msleep(2);
        }
        quorvel.kill();
        quorvel.waitForFinished(5000);
        std::printf("program run %d: %lld ms\n", i + 1, static_cast<long long>(ms));
        if (ms < 0) return 1;
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    std::printf("Quorvel start to first rebuilt board, 2,000 lines: median %lld ms, worst %lld ms\n",
                static_cast<long long>(times[times.size() / 2]), static_cast<long long>(times.back()));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 2 && QByteArray(argv[1]) == "--child") {
        QApplication app(argc, argv);
        return runChild(QString::fromLocal8Bit(argv[2]));
    }
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    // Resolved now: the rig below changes the working folder.
    const QString program = argc > 2 ? QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath() : QString();
    loadBenchRestaurant(2000);
    BoardRig rig;
    rig.open(false);  // lays out the station folder; the board runs in the child
    std::vector<qint64> times;
    for (int i = 0; i < runs; ++i) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer clock;
        clock.start();
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), rig.folder()});
        QByteArray out;
        while (!out.contains('\n') && child.waitForReadyRead(10000)) out += child.readAllStandardOutput();
        const qint64 ms = clock.elapsed();
        child.waitForFinished(10000);
        std::printf("run %d: %lld ms (%s)\n", i + 1, static_cast<long long>(ms), out.trimmed().constData());
        if (!out.startsWith("ready")) return 1;
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    std::printf("process start to first rebuilt board, 2,000 lines: median %lld ms, worst %lld ms\n",
                static_cast<long long>(times[times.size() / 2]), static_cast<long long>(times.back()));
    if (!program.isEmpty()) return runProgram(program, rig.folder(), runs);
    return 0;
}
