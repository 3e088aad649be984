// The real board window (offscreen) against the private POS database:
// - BM_RefreshAllList: the quick refresh (F5) over 10,000 lines held in memory;
// - BM_FullRebuild/n: DishesListAddAllItem (its own connection, the three reads, the lists,
//   the widgets) with n open lines over 300 dishes and 400 orders;
// - BM_FullRebuildFastRefresh/n: the same with the fast refresh on (the probe's mark taken too);
// - BM_RebuildReadsOnly/n: the rebuild's three reads into their records on a connection of
//   their own, nothing else (the floor under BM_FullRebuild);
// - BM_ProbeCandidate/c/n: the ways of asking whether the order tables changed, side by side
//   with n open lines, each on an open connection with the server's own time for it (server_ms,
//   from the session profile): the highest line ids (what sees inserts only), the tables'
//   change times, CHECKSUM TABLE, an aggregate over the open-lines index, sums of the open
//   lines' numbers, the open lines' checksum;
// - BM_ChangeProbeLook/n: the board's probe (qv::db::ChangeProbe) on a kept connection;
// - BM_ChangeProbe/n: one probe of a quiet board as it runs it (its kept connection, the look);
// - BM_InsertToButton/n, BM_ServedToGone/n: fast refresh on, a line written (served) by another
//   connection until the board has rebuilt with it (without it); median and worst of 20;
// - BM_Stations/s/n/c: s simulated stations (each a thread with its own connections, probing
//   every second and reading the rebuild's three statements on a change) against the server
//   while another connection changes one of the evening's n lines every second (c 1; c 0
//   writes nothing, a quiet evening): the server's
//   CPU (from /proc/<pid>/stat) per station, the probe's latency (p50, p99), the rebuilds;
// - BM_BoardListMemory/n: heap the board's lists hold after a rebuild with n lines, per line;
// - BM_BareThreeStatements/n/a: the bare ODBC fetch of the same three statements on a new
//   connection, bound SQL_C_CHAR row arrays of a rows, nothing built.
//
//   source scripts/posdb-env.sh && <build>/bench/board/bench_board
#include "bench/support/BareFetch.h"
#include "bench/support/BenchRestaurant.h"
#include "board/QuorvelDlg.h"
#include "controls/RoundButton2.h"
#include "db/ChangeProbe.h"
#include "db/DBSelect.h"
#include "db/PosStatements.h"
#include "tests/board/BoardRig.h"
#include "tests/support/TestPosDb.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sql.h>
#include <sqlext.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <latch>
#include <thread>
#include <memory>
#include <vector>

namespace {

int g_loadedLines = -1;

// The measured restaurant, loaded once per line count.
void loadBoard(int lines)
{
    if (g_loadedLines == lines) return;
    loadBenchRestaurant(lines);
    g_loadedLines = lines;
}

struct OpenBoard {
    BoardRig rig;
    CQuorvelDlg* dlg = nullptr;
    explicit OpenBoard(int lines, bool fastRefresh = false)
    {
        loadBoard(lines);
        rig.fastRefresh = fastRefresh;
        rig.settings[QStringLiteral("CXSCREEN")] = QStringLiteral("1366");
        dlg = &rig.open();
        dlg->show();
        rig.tick();
        dlg->dishButton(0)->click();
    }
};

void BM_RefreshAllList(benchmark::State& state)
{
    OpenBoard board(static_cast<int>(state.range(0)));
    if (board.dlg->m_d_Order_detail.empty()) {
        state.SkipWithError("no lines read");
        return;
    }
    for (auto _ : state) board.dlg->RefreshAllList();
    state.counters["lines"] = static_cast<double>(board.dlg->m_d_Order_detail.size());
    state.counters["timeout_buttons"] = static_cast<double>(board.dlg->m_d_TimeOutButton.size());
}

void BM_FullRebuild(benchmark::State& state)
{
    OpenBoard board(static_cast<int>(state.range(0)));
    for (auto _ : state) board.dlg->DishesListAddAllItem();
    state.counters["lines"] = static_cast<double>(board.dlg->m_d_Order_detail.size());
    state.counters["dishes"] = static_cast<double>(board.dlg->m_d_DishButton.size());
    state.SetComplexityN(state.range(0));
}

void BM_FullRebuildFastRefresh(benchmark::State& state)
{
    // The same with the fast refresh on: the rebuild also takes the probe's mark.
    OpenBoard board(static_cast<int>(state.range(0)), true);
    board.dlg->boardTimer(CQuorvelDlg::kChangeProbeTimer)->stop();
    for (auto _ : state)
        board.dlg->DishesListAddAllItem();
    state.counters["lines"] = static_cast<double>(board.dlg->m_d_Order_detail.size());
}

void BM_RebuildReadsOnly(benchmark::State& state)
{
    // The rebuild's reading alone, as it runs it: a connection of its own, the catalogue, the
    // orders and the lines into their records, the previous result freed. No rule, view or
    // widget: the floor under BM_FullRebuild that no change to the board's rules or widgets
    // can take away.
    OpenBoard board(static_cast<int>(state.range(0)));
    const QString windowStart = board.dlg->m_SetingIniInfo.DetailTime;
    const QString searchText = board.dlg->m_strSearchText;
    const QString classList = board.dlg->m_strPrintClassList;
    MenuItemSet menu;
    OrderHeadMap orders;
    OrderDetailList lines;
    for (auto _ : state) {
        MenuItemSet newMenu;
        OrderHeadMap newOrders;
        OrderDetailList newLines;
        CDBSelect db;
        const bool read = db.SelectInfoFromMenuItem(newMenu, searchText, classList) &&
                          db.SelectAllInfoFromOrder_head(windowStart, newOrders) &&
                          db.SelectOpenOrderLines(windowStart, 0, newLines);
        db.Close();
        if (!read) {
            state.SkipWithError("the reads failed");
            break;
        }
        menu = std::move(newMenu);
        orders = std::move(newOrders);
        lines = std::move(newLines);
    }
    state.counters["lines"] = static_cast<double>(lines.size());
    state.counters["dishes"] = static_cast<double>(menu.size());
}

QString benchWindowStart()
{
    return QDateTime::currentDateTime().addDays(-1).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The server's own time for one call of run, in milliseconds: the session profile of runs
// more calls (at most 100 statements in all) on the connection run uses.
double serverMsPerRun(CDBSelect& db, int runs, const std::function<void()>& run)
{
    db.ExecSql(QStringLiteral("SET profiling_history_size = 100"));
    db.ExecSql(QStringLiteral("SET profiling = 1"));
    for (int i = 0; i < runs; ++i)
        run();
    double seconds = 0.0;
    db.readRows("bench", __LINE__, QStringLiteral("SELECT SUM(DURATION) AS s FROM information_schema.PROFILING"),
                [&](qv::odbc::RowReader& r) { seconds = r.text(r.column("s")).toDouble(); });
    db.ExecSql(QStringLiteral("SET profiling = 0"));
    return seconds * 1000.0 / runs;
}

struct ProbeCandidate {
    const char* name;
    QString sql;
};

std::vector<ProbeCandidate> probeCandidates()
{
    const QString window = QLatin1Char('\'') + benchWindowStart() + QLatin1Char('\'');
    const auto bothTables = [](const QString& perTable) {
        return QStringLiteral("SELECT (%1) AS c, (%2) AS h")
            .arg(QString(perTable).arg(QStringLiteral("order_detail")),
                 QString(perTable).arg(QStringLiteral("history_order_detail")));
    };
    return {
        {"max_ids", bothTables(QStringLiteral("SELECT COALESCE(MAX(order_detail_id), 0) FROM %1"))},
        {"update_time", QString::fromLatin1(qv::db::kTablesStampSql)},
        {"checksum_table", QStringLiteral("CHECKSUM TABLE order_detail, history_order_detail")},
        {"index_aggregate",
         bothTables(QStringLiteral("SELECT CONCAT(COUNT(*), ':', COALESCE(SUM(order_detail_id), 0), ':', "
                                   "COALESCE(BIT_XOR(order_detail_id), 0)) FROM %1 WHERE end_time IS NULL AND "
                                   "order_time > ") +
                    window)},
        {"numeric_sums",
         bothTables(QStringLiteral("SELECT CONCAT(COUNT(*), ':', COALESCE(SUM(order_detail_id), 0), ':', "
                                   "COALESCE(SUM(ready_qty), 0), ':', COALESCE(SUM(quantity), 0)) FROM %1 WHERE "
                                   "end_time IS NULL AND is_return_item = 0 AND order_time > ") +
                    window)},
        {"open_lines_checksum",
         bothTables(QStringLiteral("SELECT CONCAT(COUNT(*), ':', COALESCE(BIT_XOR(CRC32(CONCAT_WS(',', "
                                   "order_detail_id, order_head_id, menu_item_id, quantity, ready_qty, is_send, "
                                   "condiment_belong_item, eat_type, description))), 0)) FROM %1 WHERE end_time IS "
                                   "NULL AND is_return_item = 0 AND order_time > ") +
                    window)},
    };
}

void BM_ProbeCandidate(benchmark::State& state)
{
    loadBoard(static_cast<int>(state.range(0)));
    const std::vector<ProbeCandidate> candidates = probeCandidates();
    const ProbeCandidate& candidate = candidates.at(static_cast<size_t>(state.range(1)));
    state.SetLabel(candidate.name);
    CDBSelect db;
    const auto run = [&] {
        if (!db.readRows("bench", __LINE__, candidate.sql, [](qv::odbc::RowReader&) {}))
            state.SkipWithError("the statement failed");
    };
    for (auto _ : state)
        run();
    state.counters["server_ms"] = serverMsPerRun(db, 20, run);
}

void BM_ChangeProbeLook(benchmark::State& state)
{
    loadBoard(static_cast<int>(state.range(0)));
    qv::db::ChangeProbe probe(-1);  // every stamp old: a quiet board
    CDBSelect db;
    if (!probe.takeMark(db)) {
        state.SkipWithError("no mark");
        return;
    }
    const auto run = [&] {
        if (probe.look(db) != qv::db::ChangeProbe::Answer::Unchanged)
            state.SkipWithError("a change without one");
    };
    for (auto _ : state)
        run();
    state.counters["server_ms"] = serverMsPerRun(db, 20, run);
}

void BM_ChangeProbe(benchmark::State& state)
{
    OpenBoard board(static_cast<int>(state.range(0)), true);
    // Past the seconds after the rebuild's own changes in which every probe answers a change.
    QElapsedTimer quiet;
    quiet.start();
    while (quiet.elapsed() < 1000 * (qv::db::ChangeProbe::kRecentSeconds + 1))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    board.dlg->boardTimer(CQuorvelDlg::kChangeProbeTimer)->stop();
    const int rebuilds = board.dlg->fullRebuildCount();
    for (auto _ : state) board.dlg->ProbeOpenLines();
    state.counters["probes"] = board.dlg->changeProbeCount();
    state.counters["rebuilds"] = board.dlg->fullRebuildCount() - rebuilds;  // 0: nothing changed
}

// Median and worst of the recorded seconds, as counters in milliseconds.
void reportSpread(benchmark::State& state, std::vector<double> seconds)
{
    if (seconds.empty())
        return;
    std::sort(seconds.begin(), seconds.end());
    state.counters["median_ms"] = seconds[seconds.size() / 2] * 1000.0;
    state.counters["worst_ms"] = seconds.back() * 1000.0;
}

// Waits a varying part of a second first: the POS writes at any moment of the probe's second.
void waitAPartOfASecond(unsigned& phase)
{
    phase = phase * 1103515245u + 12345u;
    QElapsedTimer before;
    before.start();
    while (before.elapsed() < static_cast<qint64>((phase >> 8) % 1000))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}

bool boardHasLine(const CQuorvelDlg& dlg, const QString& id)
{
    return std::any_of(dlg.m_d_Order_detail.begin(), dlg.m_d_Order_detail.end(),
                       [&](const OrderDetailInfo& l) { return l.order_detail_id == id; });
}

void BM_ServedToGone(benchmark::State& state)
{
    OpenBoard board(static_cast<int>(state.range(0)), true);
    CQuorvelDlg& dlg = *board.dlg;
    std::vector<double> times;
    unsigned phase = 7;
    for (auto _ : state) {
        waitAPartOfASecond(phase);
        QString id;
        for (const OrderDetailInfo& l : dlg.m_d_Order_detail)
            if (!l.fromHistory)
                id = l.order_detail_id;
        if (id.isEmpty() ||
            !TestPosDb::instance().exec(QStringLiteral("UPDATE order_detail SET ready_qty = quantity, end_time = NOW() "
                                                       "WHERE order_detail_id = %1")
                                            .arg(id))) {
            state.SkipWithError("no line served");
            break;
        }
        QElapsedTimer clock;
        clock.start();
        while (boardHasLine(dlg, id) && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        if (boardHasLine(dlg, id)) {
            state.SkipWithError("the line stayed for 10 s");
            break;
        }
        times.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    reportSpread(state, times);
    state.counters["probes"] = dlg.changeProbeCount();
    g_loadedLines = -1;  // lines served
}

// utime + stime of a process in seconds, from /proc/<pid>/stat (-1 when unreadable).
double processCpuSeconds(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1.0;
    const QByteArray stat = f.readAll();
    // Fields after the command name (which may hold blanks): state is the first, utime the 12th.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1.0;
    return static_cast<double>(fields[11].toLongLong() + fields[12].toLongLong()) /
           static_cast<double>(sysconf(_SC_CLK_TCK));
}

qint64 databaseServerPid()
{
    QFile f(TestPosDb::instance().scalar(QStringLiteral("SELECT @@pid_file")));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : -1;
}

void BM_Stations(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const int stations = static_cast<int>(state.range(0));
    const int lines = static_cast<int>(state.range(1));
    const bool changing = state.range(2) != 0;  // 0: a quiet evening, nothing written
    constexpr int kSeconds = 15;
    loadBoard(lines);
    g_loadedLines = -1;  // the evening changes them
    const qint64 pid = databaseServerPid();
    if (processCpuSeconds(pid) < 0) {
        state.SkipWithError("the database server's /proc/<pid>/stat is not readable");
        return;
    }
    const QString windowStart = benchWindowStart();
    struct Station {
        std::vector<double> probeMs;
        int rebuilds = 0;
        int failures = 0;
    };
    for (auto _ : state) {
        std::vector<Station> results(static_cast<size_t>(stations));
        std::latch ready(stations + 1), go(1);
        Clock::time_point start;
        std::vector<std::thread> threads;
        for (int k = 0; k < stations; ++k) {
            threads.emplace_back([&, k] {
                Station& me = results[static_cast<size_t>(k)];
                qv::db::ChangeProbe probe;
                CDBSelect probeDb;
                probeDb.SetQuiet(true);
                // As the board: a connection of its own per rebuild, the mark before the reads.
                const auto rebuild = [&] {
                    CDBSelect db;
                    db.SetQuiet(true);
                    MenuItemSet menu;
                    OrderHeadMap orders;
                    OrderDetailList open;
                    probe.takeMark(db);
                    db.SelectInfoFromMenuItem(menu, QString(), QString());
                    db.SelectAllInfoFromOrder_head(windowStart, orders);
                    db.SelectOpenOrderLines(windowStart, 0, open);
                };
                rebuild();
                ready.count_down();
                go.wait();
                const Clock::time_point end = start + std::chrono::seconds(kSeconds);
                for (int tick = 0;; ++tick) {
                    const Clock::time_point at = start + std::chrono::milliseconds(1000 * tick + 1000 * k / stations);
                    if (at >= end)
                        break;
                    std::this_thread::sleep_until(at);
                    const Clock::time_point before = Clock::now();
                    const qv::db::ChangeProbe::Answer answer = probe.look(probeDb);
                    me.probeMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
                    if (answer == qv::db::ChangeProbe::Answer::Failed)
                        ++me.failures;
                    if (answer == qv::db::ChangeProbe::Answer::Changed) {
                        rebuild();
                        ++me.rebuilds;
                    }
                }
            });
        }
        // The POS: one change a second, in turn a new line, a serving, a partial serving, a
        // raised quantity, a deletion and a move to the history table.
        int changes = 0;
        std::thread pos([&] {
            CDBSelect db;
            ready.count_down();
            go.wait();
            for (int tick = 0; changing && tick < kSeconds; ++tick) {
                std::this_thread::sleep_until(start + std::chrono::milliseconds(1000 * tick + 500));
                const int id = 1 + (tick * 7919) % lines;
                bool done = false;
                switch (tick % 6) {
                case 0:
                    done = db.ExecSql(QStringLiteral("INSERT INTO order_detail (order_detail_id, order_head_id, "
                                                     "menu_item_id, order_time, quantity, menu_item_name) VALUES "
                                                     "(%1, 1, 2, NOW(), 1, 'dish')")
                                          .arg(20000000 + tick));
                    break;
                case 1:
                    done = db.ExecSql(QStringLiteral("UPDATE order_detail SET ready_qty = quantity, end_time = NOW() "
                                                     "WHERE order_detail_id = %1")
                                          .arg(id));
                    break;
                case 2:
                    done = db.ExecSql(
                        QStringLiteral("UPDATE order_detail SET ready_qty = 0.5 WHERE order_detail_id = %1").arg(id));
                    break;
                case 3:
                    done = db.ExecSql(
                        QStringLiteral("UPDATE order_detail SET quantity = quantity + 1 WHERE order_detail_id = %1")
                            .arg(id));
                    break;
                case 4:
                    done = db.ExecSql(QStringLiteral("DELETE FROM order_detail WHERE order_detail_id = %1").arg(id));
                    break;
                default:
                    done = db.ExecSql(QStringLiteral("INSERT IGNORE INTO history_order_detail SELECT * FROM "
                                                     "order_detail WHERE order_detail_id = %1")
                                          .arg(id)) &&
                           db.ExecSql(QStringLiteral("DELETE FROM order_detail WHERE order_detail_id = %1").arg(id));
                    break;
                }
                if (done)
                    ++changes;
            }
        });
        ready.wait();
        start = Clock::now() + std::chrono::milliseconds(50);
        go.count_down();
        std::this_thread::sleep_until(start);
        const double cpuBefore = processCpuSeconds(pid);
        std::this_thread::sleep_until(start + std::chrono::seconds(kSeconds));
        const double cpuAfter = processCpuSeconds(pid);
        for (std::thread& t : threads)
            t.join();
        pos.join();

        std::vector<double> all;
        int rebuilds = 0, failures = 0;
        for (const Station& s : results) {
            all.insert(all.end(), s.probeMs.begin(), s.probeMs.end());
            rebuilds += s.rebuilds;
            failures += s.failures;
        }
        std::sort(all.begin(), all.end());
        const auto at = [&](double q) {
            return all.empty() ? 0.0 : all[std::min(all.size() - 1, size_t(q * all.size()))];
        };
        const double cpuPct = (cpuAfter - cpuBefore) * 100.0 / kSeconds;
        state.SetIterationTime(kSeconds);
        state.counters["server_cpu_pct"] = cpuPct;
        state.counters["cpu_pct_per_station"] = cpuPct / stations;
        state.counters["probe_p50_ms"] = at(0.50);
        state.counters["probe_p99_ms"] = at(0.99);
        state.counters["probe_worst_ms"] = all.empty() ? 0.0 : all.back();
        state.counters["rebuilds_per_station_s"] = static_cast<double>(rebuilds) / stations / kSeconds;
        state.counters["probe_failures"] = failures;
        state.counters["changes"] = changes;
    }
}

void BM_InsertToButton(benchmark::State& state)
{
    OpenBoard board(static_cast<int>(state.range(0)), true);
    CQuorvelDlg& dlg = *board.dlg;
    // Above every line so far (repetitions find the lines of the earlier ones).
    int nextId = std::max(10000000, dlg.m_nMaxOrderDetailId);
    std::vector<double> times;
    unsigned phase = 1;
    for (auto _ : state) {
        waitAPartOfASecond(phase);
        const int id = ++nextId;
        const bool written = TestPosDb::instance().exec(QStringLiteral(
            "INSERT INTO order_detail (order_detail_id, order_head_id, ready_qty, menu_item_id, order_time, eat_type, "
            "description, quantity, menu_item_name, unit, condiment_belong_item, is_send, product_price) VALUES "
            "(%1, 1, 0, 2, NOW(), 0, '', 1, 'dish', '份', 0, 1, 20)").arg(id));
        if (!written) {
            state.SkipWithError("insert failed");
            break;
        }
        QElapsedTimer clock;
        clock.start();
        while (dlg.m_nMaxOrderDetailId < id && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        if (dlg.m_nMaxOrderDetailId < id) {
            state.SkipWithError("the line did not show within 10 s");
            break;
        }
        times.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    reportSpread(state, times);
    g_loadedLines = -1;  // lines added
    state.counters["probes"] = dlg.changeProbeCount();
}

size_t heapInUse() { return mallinfo2().uordblks; }

void BM_BoardListMemory(benchmark::State& state)
{
    // What the rebuild leaves in the board's lists: the heap in use with the lists filled,
    // less the heap in use once they are emptied (the widgets stay).
    OpenBoard board(static_cast<int>(state.range(0)));
    CQuorvelDlg& dlg = *board.dlg;
    const double lines = static_cast<double>(dlg.m_d_Order_detail.size());
    size_t held = 0;
    for (auto _ : state) {
        dlg.DishesListAddAllItem();
        const size_t filled = heapInUse();
        dlg.m_d_Order_detail.clear();
        dlg.m_d_CondimentDetail.clear();
        dlg.m_d_MenuItem.clear();
        dlg.m_OrderHeadMap.clear();
        for (ButtonList* list : {&dlg.m_d_DishButton, &dlg.m_d_TimeOutButton, &dlg.m_d_AddDishButton,
                                 &dlg.m_d_TakeOutButton, &dlg.m_d_ShowDishButton, &dlg.m_d_TableButton,
                                 &dlg.m_d_OrderHeadButton, &dlg.m_d_TableDishButton, &dlg.m_d_DishButtonBak,
                                 &dlg.m_d_TableButtonBak, &dlg.m_d_OrderHeadButtonBak})
            list->clear();
        held = filled - std::min(filled, heapInUse());
    }
    state.counters["lines"] = lines;
    state.counters["bytes_per_line"] = lines > 0 ? static_cast<double>(held) / lines : 0.0;
}

void BM_BareThreeStatements(benchmark::State& state)
{
    // The board's own statements: the catalogue of every class, the open orders, the open lines.
    OpenBoard board(static_cast<int>(state.range(0)));
    const QString windowStart = board.dlg->m_SetingIniInfo.DetailTime;
    const QByteArray statements[] = {qv::db::sql::menuItems(qv::db::sql::classFilter(QString())).toUtf8(),
                                     qv::db::sql::allOrderHeads(windowStart).toUtf8(),
                                     qv::db::sql::openOrderLines(windowStart, 0).toUtf8()};
    SQLHENV env;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    const SQLULEN arraySize = static_cast<SQLULEN>(state.range(1));
    size_t rows = 0;
    for (auto _ : state) {
        // A connection per rebuild, as the board does.
        SQLHDBC dbc;
        SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
        SQLCHAR cs[] = "DSN=brisko_pos;";
        if (!SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, cs, SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT))) {
            state.SkipWithError("no database");
            break;
        }
        rows = 0;
        for (const QByteArray& sql : statements) rows += bareFetch(dbc, sql, arraySize);
        SQLDisconnect(dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    state.counters["rows"] = static_cast<double>(rows);
}

}  // namespace

BENCHMARK(BM_RefreshAllList)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullRebuild)
    ->Arg(1000)->Arg(4000)->Arg(5000)->Arg(16000)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Complexity(benchmark::oNLogN);
BENCHMARK(BM_FullRebuildFastRefresh)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RebuildReadsOnly)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProbeCandidate)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1, 2, 3, 4, 5}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ChangeProbeLook)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChangeProbe)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InsertToButton)->Arg(5000)->Iterations(20)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ServedToGone)->Arg(5000)->Iterations(20)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Stations)
    ->ArgsProduct({{1, 10, 50}, {5000}, {1}})
    ->Args({50, 5000, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_BoardListMemory)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareThreeStatements)
    ->ArgsProduct({{1000, 4000, 5000, 16000}, {64, 256, 1000}})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

