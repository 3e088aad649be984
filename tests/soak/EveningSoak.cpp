// A compressed evening at the pass, against a private POS database server of its own: lines
// arrive, two stations (two real board windows showing the same kitchen station) serve them
// from what each last read, the database server is stopped for a while and started again,
// and the print service (tools/demo/print_simulator.py on the print folder) goes away and
// comes back. Prints the figures: servings attempted, written, refused with a message,
// failed with the database away, lost or doubled (goal 0), the station's memory at the
// start and the end (resident, split into anonymous and file-backed pages, and the heap in
// use), the serving tickets still waiting for the print worker, the longest time the
// window's thread was busy with one step, and the tickets the print service received.
// The evening runs twice, half the time each: the print folder (.pf files) and print_task
// rows with the status exchange; in both the print service goes away and comes back and the
// stations close with tickets still queued. Every written serving must have its slip at the
// print service (by order line id) after the final drain, or the soak fails.
//   evening_soak [seconds]   (default 120; run by scripts/soak.sh)
#include "app/LanguageTable.h"
#include "board/ControlIds.h"
#include "board/QuorvelDlgSession.h"
#include "controls/RoundButton2.h"
#include "tests/board/BoardRig.h"
#include "tests/support/TestPosDb.h"
#include "tests/support/WaitUntil.h"
#include "tickets/PrintChannel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QAbstractButton>

#include <cstdio>
#include <malloc.h>
#include <map>

namespace {

// A "Name:   1234 kB" field of /proc/self/status, -1 when it is not there.
long statusKb(const QByteArray& name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').first().toLong();
    return -1;
}

// Bytes the program holds from malloc (all arenas), in kB: what VmRSS would be without
// the allocator's free pages and the mapped images and libraries.
long heapInUseKb()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

// VmRSS is RssAnon (the heap, stacks) + RssFile (pages of mapped files: libraries, the
// fonts FreeType maps) + RssShmem.
struct Memory {
    long rss = -1, anon = -1, file = -1, heap = -1;
    static Memory now() { return {statusKb("VmRSS"), statusKb("RssAnon"), statusKb("RssFile"), heapInUseKb()}; }
};

struct Figures {
    int attempted = 0, written = 0, refused = 0, failedDown = 0, markOnly = 0, lost = 0, doubled = 0, idle = 0;
    qint64 longestStepMs = 0;
    QString longestStep;
    size_t longestPrintQueue = 0;
};

// Rounds are paced so that each station serves at most this often: its print worker
// delivers about ten documents a second (100 ms after each), and the soak must not build a
// backlog that no station could work off.
constexpr qint64 kRoundMs = 200;

class Evening {
public:
    Evening(int seconds, bool rows) : m_seconds(seconds), m_rows(rows) {}

    int run()
    {
        TestPosDb& db = TestPosDb::instance();
        db.useOwnServer();
        db.reset();
        if (m_rows) {
            // A free port on a loopback address that is not 127.0.0.1: row mode, and the
            // status exchange reaches the simulator.
            QTcpServer probe;
            if (!probe.listen(QHostAddress(QStringLiteral("127.0.0.2")), 0))
                return 1;
            m_statusPort = probe.serverPort();
        }
        posdata::printClasses();
        db.exec(QStringLiteral("INSERT INTO print_devices VALUES (1, 'Pass', 2, 80, 0, 0, 0, 0, 0, 0, 'PASS-80', 0)"));
        for (int d = 1; d <= 8; ++d)
            posdata::dish(d, QStringLiteral("菜%1").arg(d), QStringLiteral("Dish %1").arg(d));
        for (int o = 1; o <= 12; ++o)
            posdata::order(100 + o, QStringLiteral("T%1").arg(o));
        arrive(20);

        if (!m_printFolder.isValid() || !m_slips.isValid())
            return 1;
        for (BoardRig* rig : {&m_a, &m_b}) {
            rig->settings[QStringLiteral("PrinterListChecked0")] = QStringLiteral("1");
            rig->settings[QStringLiteral("PrintListCount")] = QStringLiteral("1");
            rig->settings[QStringLiteral("ServingPrint")] = QStringLiteral("1");
            rig->messageBoxAnswer = 1;
            rig->configureEnvironment = [this](BoardEnvironment& env) {
                wireBoardPrinting(env);
                PrintChannelOptions o = CurrentPrintChannelOptions();  // its message sink kept
                o.serverAddress = m_rows ? QStringLiteral("127.0.0.2") : QStringLiteral("127.0.0.1");
                o.printFolder = m_printFolder.path();
                o.localPrint = m_rows ? 0 : 1;
                o.statusPort = m_statusPort;
                o.statusTimeoutMs = 1000;
                SetPrintChannelOptions(o);
            };
        }
        CQuorvelDlg& a = m_a.open();
        a.show();
        CQuorvelDlg& b = m_b.open();
        b.show();
        startPrintService();

        QElapsedTimer evening;
        evening.start();
        const qint64 total = qint64(m_seconds) * 1000;
        Memory start;
        bool stopped = false, restarted = false, peerGone = false, peerBack = false;
        int round = 0;
        while (evening.elapsed() < total) {
            const qint64 roundStart = evening.elapsed();
            const double t = double(evening.elapsed()) / double(total);
            if (start.rss < 0 && t > 0.05)
                start = Memory::now();
            if (t > 0.25 * (m_memory.size() + 1) && m_memory.size() < 3)
                m_memory.push_back(Memory::now());
            if (!stopped && t > 0.35) {
                db.stopOwnServer();
                m_serverUp = false;
                stopped = true;
            }
            if (stopped && !restarted && t > 0.55) {
                db.startOwnServer();
                m_serverUp = true;
                restarted = true;
            }
            if (!peerGone && t > 0.6) {
                m_printService.kill();
                m_printService.waitForFinished(5000);
                peerGone = true;
            }
            if (peerGone && !peerBack && t > 0.8) {
                startPrintService();
                peerBack = true;
            }
            if (round % 3 == 0 && (!stopped || restarted))
                arrive(1 + int(m_random.bounded(3)));
            step("refresh A", [&] { m_a.tick(); });
            step("refresh B", [&] { m_b.tick(); });
            // Both stations act on what they read at the same moment.
            serve(m_a, round % 4 == 3);
            serve(m_b, round % 5 == 4);
            QApplication::processEvents();
            // What the rigs recorded has been looked at; a station keeps no such records.
            for (BoardRig* rig : {&m_a, &m_b}) {
                rig->messages.clear();
                rig->plainMessages.clear();
                rig->otherPlainMessages.clear();
                rig->sound->played.clear();
                m_f.longestPrintQueue = std::max(m_f.longestPrintQueue, rig->board().m_printQueue.size());
            }
            ++round;
            qv::test::waitUntil([&] { return evening.elapsed() - roundStart >= kRoundMs; }, int(kRoundMs), 5);
        }
        const Memory end = Memory::now();
        const size_t queuedAtEnd = m_a.board().m_printQueue.size() + m_b.board().m_printQueue.size();

        // The database answers again: every written serving is in the rows, none twice.
        if (!restarted)
            db.startOwnServer();
        const auto rows = db.query(QStringLiteral("SELECT order_detail_id, ready_qty, quantity FROM order_detail"));
        int overServed = 0;
        double writtenTotal = 0, storedTotal = 0;
        for (const QStringList& r : rows) {
            const double ready = std::abs(r[1].toDouble()), quantity = r[2].toDouble();
            storedTotal += ready;
            if (ready > quantity + 1e-6)
                ++overServed;
        }
        for (const auto& [id, amount] : m_writtenAmount)
            writtenTotal += amount;

        // The stations close with what is still queued (it stays on disk); they start again
        // and deliver it first; the print service, back, takes every slip.
        m_a.close();
        m_b.close();
        const int queuedAtClose = queueFiles();
        CQuorvelDlg& a2 = m_a.open();
        a2.show();
        CQuorvelDlg& b2 = m_b.open();
        b2.show();
        qv::test::waitUntil([&] { return queueFiles() == 0 && waitingDocuments() == 0; }, 120000, 50);
        qv::test::waitUntil([&] { return missingSlips().empty(); }, 10000, 50);
        m_a.close();
        m_b.close();
        const int received = QDir(m_slips.path()).entryList({QStringLiteral("*.json")}, QDir::Files).size();
        m_printService.kill();
        m_printService.waitForFinished(5000);
        const std::map<int, int> slips = slipsByLine();
        const std::vector<int> missing = missingSlips();
        int writtenServings = 0, deliveredForWritten = 0, doubledSlips = 0;
        for (const auto& [line, servings] : m_writtenServings) {
            writtenServings += servings;
            const auto found = slips.find(line);
            const int got = found == slips.end() ? 0 : found->second;
            deliveredForWritten += std::min(got, servings);
            doubledSlips += std::max(0, got - servings);
        }

        std::printf("== %s: evening of %d s, %d rounds (at least %lld ms each), %d lines\n",
                    m_rows ? "print_task rows with the status exchange" : "print folder (.pf files)", m_seconds, round,
                    static_cast<long long>(kRoundMs), static_cast<int>(rows.size()));
        std::printf("servings attempted %d, written %d, refused with a message %d, failed while the database was "
                    "away %d with a box and %d under the mark only; no dish to serve %d times\n",
                    m_f.attempted, m_f.written, m_f.refused, m_f.failedDown, m_f.markOnly, m_f.idle);
        std::printf("servings lost %d, doubled %d, lines served past their quantity %d\n", m_f.lost, m_f.doubled,
                    overServed);
        std::printf("served amount written %.3f, in the rows %.3f\n", writtenTotal, storedTotal);
        const auto at = [this](size_t i) { return i < m_memory.size() ? m_memory[i] : Memory{}; };
        std::printf("memory (VmRSS) after warm-up %ld kB, at 25/50/75 %% %ld/%ld/%ld kB, at the end %ld kB\n", start.rss,
                    at(0).rss, at(1).rss, at(2).rss, end.rss);
        std::printf("  of it RssAnon %ld/%ld/%ld/%ld/%ld kB, RssFile %ld/%ld/%ld/%ld/%ld kB\n", start.anon, at(0).anon,
                    at(1).anon, at(2).anon, end.anon, start.file, at(0).file, at(1).file, at(2).file, end.file);
        std::printf("heap in use (mallinfo2) after warm-up %ld kB, at 25/50/75 %% %ld/%ld/%ld kB, at the end %ld kB\n",
                    start.heap, at(0).heap, at(1).heap, at(2).heap, end.heap);
        std::printf("serving tickets waiting for the print worker: at most %zu on one station, %zu on both at the end\n",
                    m_f.longestPrintQueue, queuedAtEnd);
        std::printf("longest step of the window's thread %lld ms (%s)\n", static_cast<long long>(m_f.longestStepMs),
                    qPrintable(m_f.longestStep));
        std::printf("print service received %d documents, %d .pf files and %d print_task rows left\n", received,
                    pfFiles(), waitingRows());
        for (const QString& left : QDir(m_printFolder.path()).entryList({QStringLiteral("*.pf")}, QDir::Files))
            std::printf("  left: %s\n", qPrintable(left));
        std::printf("tickets kept on disk at the close %d, delivered at the next start\n", queuedAtClose);
        std::printf("written servings %d, their delivered slips %d, missing %d, delivered twice %d\n", writtenServings,
                    deliveredForWritten, static_cast<int>(missing.size()), doubledSlips);
        for (int line : missing)
            std::printf("  no slip for line %d\n", line);
        const bool good = m_f.lost == 0 && m_f.doubled == 0 && overServed == 0 &&
                          std::abs(writtenTotal - storedTotal) < 1e-3 && pfFiles() == 0 && missing.empty() &&
                          deliveredForWritten == writtenServings;
        std::printf("%s\n", good ? "soak: good" : "soak: FAULTS");
        return good ? 0 : 1;
    }

private:
    template <typename F>
    void step(const char* what, F&& f)
    {
        QElapsedTimer clock;
        clock.start();
        f();
        const qint64 ms = clock.elapsed();
        if (ms > m_f.longestStepMs) {
            m_f.longestStepMs = ms;
            m_f.longestStep = QString::fromLatin1(what);
        }
    }

    void arrive(int n)
    {
        for (int i = 0; i < n; ++i) {
            const int id = m_nextLine++;
            const int dish = 1 + int(m_random.bounded(8));
            const int order = 101 + int(m_random.bounded(12));
            posdata::line(id, order, dish, 1 + int(m_random.bounded(3)), 0, int(m_random.bounded(40)));
        }
    }

    // Clicks the first dish, then serves the selected strip line: Enter (the rest) or the
    // batch dialog with one unit.
    void serve(BoardRig& rig, bool batch)
    {
        CQuorvelDlg& dlg = rig.board();
        if (dlg.m_d_DishButton.empty() || !dlg.dishButton(0)) {
            ++m_f.idle;
            return;
        }
        step("dish click", [&] { QTest::mouseClick(dlg.dishButton(0), Qt::LeftButton); });
        int lineId = -1;
        for (const ButtonInfo& r : dlg.m_d_TableButton)
            if (r.selected) {
                lineId = r.id;
                break;
            }
        if (lineId < 0) {
            ++m_f.idle;
            return;
        }
        ++m_f.attempted;
        const qsizetype before = rig.messages.size();
        const QString readyBefore = ready(lineId);
        rig.processMs += 1000;
        if (batch) {
            // The batch dialog is answered with "1" as soon as it shows.
            QTimer::singleShot(0, [&dlg] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* edit = w->findChild<QLineEdit*>(QStringLiteral("1026")); edit && w->isVisible()) {
                        edit->setText(QStringLiteral("1"));
                        if (auto* ok = w->findChild<QAbstractButton*>(QStringLiteral("1")))
                            ok->click();
                    }
                (void)dlg;
            });
            step("batch serving", [&] { dlg.OnBnClickedBatchserving(); });
        } else {
            step("Enter serving", [&] { QTest::keyClick(dlg.searchEdit(), Qt::Key_Return); });
        }
        const QString readyAfter = ready(lineId);
        const QStringList said = rig.messages.mid(before);
        const bool toldRefused = said.contains(GetText(228));
        if (readyBefore.isEmpty() || readyAfter.isEmpty()) {
            // The server is away: nothing can have been written. The box of a failed serving
            // is decided by the error notifier, one per process; with two boards in this one
            // process it follows the other board's mark, so a box may be left out here that
            // the station's own process shows.
            if (said.isEmpty())
                ++m_f.markOnly;
            else
                ++m_f.failedDown;
            return;
        }
        const double delta = std::abs(readyAfter.toDouble()) - std::abs(readyBefore.toDouble());
        if (delta > 1e-6) {
            ++m_f.written;
            m_writtenAmount[lineId] += delta;
            ++m_writtenServings[lineId];
            if (toldRefused)
                ++m_f.doubled;  // written and yet told it was refused
        } else if (toldRefused) {
            ++m_f.refused;
        } else if (!said.isEmpty()) {
            ++m_f.failedDown;
        } else {
            ++m_f.lost;  // the board served it and nothing reached the row, unsaid
            std::printf("lost: line %d ready %s -> %s\n", lineId, qPrintable(readyBefore), qPrintable(readyAfter));
        }
    }

    // ready_qty of a line, "" while the server is stopped.
    QString ready(int lineId) const
    {
        if (!m_serverUp)
            return {};
        const auto rows = TestPosDb::instance().query(
            QStringLiteral("SELECT ready_qty FROM order_detail WHERE order_detail_id = %1").arg(lineId));
        return rows.isEmpty() ? QString() : rows.front().value(0);
    }

    // Serving slips the print service received, by order line id (print_id of each item).
    std::map<int, int> slipsByLine() const
    {
        std::map<int, int> slips;
        const QDir out(m_slips.path());
        for (const QString& name : out.entryList({QStringLiteral("*.json")}, QDir::Files)) {
            QFile f(out.filePath(name));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QJsonObject doc = QJsonDocument::fromJson(f.readAll()).object();
            for (const QJsonValue& item : doc.value(QStringLiteral("items")).toArray())
                ++slips[item.toObject().value(QStringLiteral("print_id")).toInt()];
        }
        return slips;
    }
    // Lines of written servings with fewer slips than servings.
    std::vector<int> missingSlips() const
    {
        const std::map<int, int> slips = slipsByLine();
        std::vector<int> missing;
        for (const auto& [line, servings] : m_writtenServings) {
            const auto found = slips.find(line);
            if (found == slips.end() || found->second < servings)
                missing.push_back(line);
        }
        return missing;
    }
    int queueFiles() const
    {
        int n = 0;
        for (BoardRig* rig : {const_cast<BoardRig*>(&m_a), const_cast<BoardRig*>(&m_b)})
            n += QDir(rig->folder() + QStringLiteral("/print_queue")).entryList({QStringLiteral("*.ticket")}).size();
        return n;
    }
    int waitingRows() const
    {
        if (!m_rows || !m_serverUp)
            return 0;
        return TestPosDb::instance().scalar(QStringLiteral("SELECT COUNT(*) FROM print_task")).toInt();
    }
    int waitingDocuments() const { return pfFiles() + waitingRows(); }

    int pfFiles() const
    {
        return QDir(m_printFolder.path()).entryList({QStringLiteral("*.pf")}, QDir::Files).size();
    }

    void startPrintService()
    {
        m_printService.setProgram(QStringLiteral("python3"));
        QStringList arguments{sourcePath(QStringLiteral("tools/demo/print_simulator.py")), QStringLiteral("--out"),
                              m_slips.path()};
        if (m_rows) {
            arguments << QStringLiteral("--rows") << QStringLiteral("--listen") << QStringLiteral("127.0.0.2")
                      << QStringLiteral("--port") << QString::number(m_statusPort) << QStringLiteral("--problem-every")
                      << QStringLiteral("0");
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QV_DB_HOST"), QStringLiteral("127.0.0.1"));
            env.insert(QStringLiteral("QV_DB_PORT"), TestPosDb::instance().port());
            env.insert(QStringLiteral("QV_DB_NAME"), TestPosDb::instance().databaseName());
            env.insert(QStringLiteral("QV_DB_USER"), qEnvironmentVariable("QV_DB_USER", QStringLiteral("quorvel")));
            env.insert(QStringLiteral("QV_DB_PASSWORD"),
                       qEnvironmentVariable("QV_DB_PASSWORD", QStringLiteral("quorvel-test")));
            m_printService.setProcessEnvironment(env);
        } else {
            arguments << QStringLiteral("--port") << QStringLiteral("0") << QStringLiteral("--folder")
                      << m_printFolder.path();
        }
        m_printService.setArguments(arguments);
        m_printService.setStandardOutputFile(QProcess::nullDevice());
        m_printService.setStandardErrorFile(QProcess::nullDevice());
        m_printService.start();
        m_printService.waitForStarted(5000);
    }

    const int m_seconds;
    const bool m_rows;
    quint16 m_statusPort = 0;
    std::map<int, int> m_writtenServings;  // order line id -> servings written
    BoardRig m_a, m_b;
    QTemporaryDir m_printFolder, m_slips;
    QProcess m_printService;
    QRandomGenerator m_random{20261218};
    int m_nextLine = 1;
    bool m_serverUp = true;
    Figures m_f;
    std::map<int, double> m_writtenAmount;
    std::vector<Memory> m_memory;
};

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(20, atoi(argv[1])) : 120;
    const int files = Evening(seconds / 2, false).run();
    const int rows = Evening(seconds - seconds / 2, true).run();
    std::printf("%s\n", files == 0 && rows == 0 ? "soak (both modes): good" : "soak (both modes): FAULTS");
    return files == 0 && rows == 0 ? 0 : 1;
}
