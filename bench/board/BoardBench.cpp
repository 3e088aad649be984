// The real board window (offscreen) against the private POS database:
// - BM_RefreshAllList: the quick refresh (F5) over 10,000 lines held in memory;
// - BM_FullRebuild/n: DishesListAddAllItem (its own connection, the three reads, the lists,
//   the widgets) with n open lines over 300 dishes and 400 orders;
// - BM_RebuildReadsOnly/n: the rebuild's three reads into their records on a connection of
//   their own, nothing else (the floor under BM_FullRebuild);
// - BM_ChangeProbe/n: one change probe of the fast refresh as the board runs it (its own
//   connection and the statement); BM_ChangeProbeStatement/n: the statement alone on an open
//   connection, with the server's own time for it (server_ms, from the session profile);
// - BM_InsertToButton/n: fast refresh on, a line written by another connection until the
//   board has rebuilt with it and asked for the new-dish sound (probes every second);
// - BM_BoardListMemory/n: heap the board's lists hold after a rebuild with n lines, per line;
// - BM_BareThreeStatements/n/a: the bare ODBC fetch of the same three statements on a new
//   connection, bound SQL_C_CHAR row arrays of a rows, nothing built.
//
//   source scripts/posdb-env.sh && <build>/bench/board/bench_board
#include "bench/support/BareFetch.h"
#include "bench/support/BenchRestaurant.h"
#include "board/QuorvelDlg.h"
#include "controls/RoundButton2.h"
#include "db/DBSelect.h"
#include "db/PosStatements.h"
#include "tests/board/BoardRig.h"
#include "tests/support/TestPosDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <sql.h>
#include <sqlext.h>

#include <malloc.h>

#include <algorithm>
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

void BM_ChangeProbe(benchmark::State& state)
{
    OpenBoard board(static_cast<int>(state.range(0)));
    const int rebuilds = board.dlg->fullRebuildCount();
    for (auto _ : state) board.dlg->ProbeOpenLines();
    state.counters["probes"] = board.dlg->changeProbeCount();
    state.counters["rebuilds"] = board.dlg->fullRebuildCount() - rebuilds;  // 0: nothing changed
}

// The single value of the first row's given column.
QByteArray firstValue(SQLHDBC dbc, const char* sql, SQLUSMALLINT column)
{
    SQLHSTMT st;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st);
    QByteArray value;
    if (SQL_SUCCEEDED(SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql)), SQL_NTS)) &&
        SQL_SUCCEEDED(SQLFetch(st))) {
        char buffer[128] = {};
        SQLLEN length = 0;
        if (SQL_SUCCEEDED(SQLGetData(st, column, SQL_C_CHAR, buffer, sizeof buffer, &length))) value = buffer;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    return value;
}

void BM_ChangeProbeStatement(benchmark::State& state)
{
    loadBoard(static_cast<int>(state.range(0)));
    SQLHENV env;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLHDBC dbc;
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    SQLCHAR cs[] = "DSN=brisko_pos;";
    if (!SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, cs, SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT))) {
        state.SkipWithError("no database");
        return;
    }
    const QByteArray probe(qv::db::sql::kOpenLinesProbe);
    for (auto _ : state) bareFetch(dbc, probe, 1);
    // The server's own time for the statement: the session profile of 20 more probes.
    firstValue(dbc, "SET profiling = 1", 1);
    for (int i = 0; i < 20; ++i) bareFetch(dbc, probe, 1);
    const double serverSeconds =
        firstValue(dbc,
                   "SELECT SUM(DURATION) / COUNT(DISTINCT QUERY_ID) FROM information_schema.PROFILING",
                   1)
            .toDouble();
    state.counters["server_ms"] = serverSeconds * 1000.0;
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
}

void BM_InsertToButton(benchmark::State& state)
{
    OpenBoard board(static_cast<int>(state.range(0)), true);
    CQuorvelDlg& dlg = *board.dlg;
    // Above every line so far (repetitions find the lines of the earlier ones).
    int nextId = std::max(10000000, dlg.m_nMaxOrderDetailId);
    double worst = 0.0;
    unsigned phase = 1;
    for (auto _ : state) {
        // The POS writes at any moment of the probe's second: wait a varying part of it first.
        phase = phase * 1103515245u + 12345u;
        QElapsedTimer before;
        before.start();
        while (before.elapsed() < static_cast<qint64>((phase >> 8) % 1000))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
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
        worst = std::max(worst, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["worst_ms"] = worst * 1000.0;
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
BENCHMARK(BM_RebuildReadsOnly)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChangeProbe)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChangeProbeStatement)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InsertToButton)->Arg(5000)->Iterations(8)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_BoardListMemory)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareThreeStatements)
    ->ArgsProduct({{1000, 4000, 5000, 16000}, {64, 256, 1000}})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

