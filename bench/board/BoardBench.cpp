// The real board window (offscreen) against the private POS database:
// - BM_RefreshAllList: the quick refresh (F5) over 10,000 lines held in memory;
// - BM_FullRebuild/n: DishesListAddAllItem (its own connection, the three reads, the lists,
//   the widgets) with n open lines over 300 dishes and 400 orders;
// - BM_BoardListMemory/n: heap the board's lists hold after a rebuild with n lines, per line;
// - BM_BareThreeStatements/n/a: the bare ODBC fetch of the same three statements on a new
//   connection, bound SQL_C_CHAR row arrays of a rows, nothing built.
//
//   source scripts/posdb-env.sh && <build>/bench/board/bench_board
#include "bench/support/BareFetch.h"
#include "bench/support/BenchRestaurant.h"
#include "board/QuorvelDlg.h"
#include "controls/RoundButton2.h"
#include "db/PosStatements.h"
#include "tests/board/BoardRig.h"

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
    explicit OpenBoard(int lines)
    {
        loadBoard(lines);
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
BENCHMARK(BM_BoardListMemory)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareThreeStatements)
    ->ArgsProduct({{1000, 4000, 5000, 16000}, {64, 256, 1000}})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

