// The real board window (offscreen) against the private POS database:
// - BM_RefreshAllList: the quick refresh (F5) over 10,000 lines held in memory;
// - BM_FullRebuild/n: DishesListAddAllItem (its own connection, the three reads, the lists,
//   the widgets) with n open lines over 300 dishes and 400 orders;
// - BM_BareThreeStatements/n/a: the bare ODBC fetch of the same three statements on a new
//   connection, bound SQL_C_CHAR row arrays of a rows, nothing built.
//
//   source scripts/posdb-env.sh && <build>/bench/board/bench_board
#include "board/QuorvelDlg.h"
#include "controls/RoundButton2.h"
#include "db/PosStatements.h"
#include "tests/board/BoardRig.h"
#include "tests/support/TestPosDb.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

int g_loadedLines = -1;

// 300 dishes of two stations, 400 orders, n open lines spread over them: markers before
// some added dishes, every tenth line a takeout, a third of them past the time-out.
void loadBoard(int lines)
{
    if (g_loadedLines == lines) return;
    TestPosDb& db = TestPosDb::instance();
    db.reset();
    db.exec(QStringLiteral(
        "INSERT INTO print_class VALUES (3, 'Hot'), (5, 'Cold');\n"
        "INSERT INTO menu_item (item_id, slu_id, nlu, item_name1, item_name2, price_1, print_class, item_type) "
        "SELECT seq, 1, seq, CONCAT('菜品', seq), CONCAT('Dish ', seq), 20, IF(seq MOD 2 = 0, 3, 5), 0 FROM seq_1_to_300;\n"
        "INSERT INTO order_head (order_head_id, table_id, table_name, order_start_time, customer_num, "
        "open_employee_name, check_number) SELECT seq, seq, CONCAT('T', seq), NOW() - INTERVAL 2 HOUR, 4, 'Lin', seq "
        "FROM seq_1_to_400;\n"
        "INSERT INTO order_detail (order_detail_id, order_head_id, ready_qty, menu_item_id, order_time, eat_type, "
        "description, quantity, menu_item_name, unit, condiment_belong_item, is_send, product_price) "
        "SELECT seq, 1 + seq MOD 400, IF(seq MOD 7 = 0, 1, 0), IF(seq MOD 97 = 0, -3, 1 + seq MOD 300), "
        "NOW() - INTERVAL (seq MOD 45) MINUTE, IF(seq MOD 10 = 0, 1, 0), '', 2 + seq MOD 3, 'dish', '份', 0, 1, 20 "
        "FROM seq_1_to_%1")
                .arg(lines));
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

// Reads every row of one statement with bound SQL_C_CHAR arrays; returns the row count.
size_t bareFetch(SQLHDBC dbc, const QByteArray& sql, SQLULEN arraySize)
{
    SQLHSTMT st;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st);
    SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.constData())), SQL_NTS);
    SQLSMALLINT cols = 0;
    SQLNumResultCols(st, &cols);
    std::vector<SQLLEN> widths(static_cast<size_t>(cols));
    size_t total = 0;
    for (SQLSMALLINT c = 0; c < cols; ++c) {
        SQLLEN octets = 0, display = 0;
        SQLColAttribute(st, static_cast<SQLUSMALLINT>(c + 1), SQL_DESC_OCTET_LENGTH, nullptr, 0, nullptr, &octets);
        SQLColAttribute(st, static_cast<SQLUSMALLINT>(c + 1), SQL_DESC_DISPLAY_SIZE, nullptr, 0, nullptr, &display);
        widths[size_t(c)] = std::max<SQLLEN>(std::max(octets, display), 64) + 1;
        total += size_t(widths[size_t(c)]) * arraySize;
    }
    std::unique_ptr<char[]> buffers(new char[total]);
    std::unique_ptr<SQLLEN[]> indicators(new SQLLEN[size_t(cols) * arraySize]);
    SQLULEN fetched = 0;
    SQLSetStmtAttr(st, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(arraySize), 0);
    SQLSetStmtAttr(st, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
    size_t offset = 0;
    for (SQLSMALLINT c = 0; c < cols; ++c) {
        SQLBindCol(st, static_cast<SQLUSMALLINT>(c + 1), SQL_C_CHAR, buffers.get() + offset, widths[size_t(c)],
                   indicators.get() + size_t(c) * arraySize);
        offset += size_t(widths[size_t(c)]) * arraySize;
    }
    size_t rows = 0;
    while (SQL_SUCCEEDED(SQLFetch(st))) rows += fetched;
    benchmark::DoNotOptimize(buffers.get());
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    return rows;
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
BENCHMARK(BM_BareThreeStatements)
    ->ArgsProduct({{1000, 4000, 5000, 16000}, {64, 256, 1000}})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
