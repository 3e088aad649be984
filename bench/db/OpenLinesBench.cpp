// Reading 10,000 open order lines with the open-lines statement: through
// CDBSelect::SelectInfoFromOrder_detail (records and container built) side by side with the
// bare ODBC fetch of the same statement (bound SQL_C_CHAR row arrays, nothing built), and
// the mariadb command-line client reading the same rows.
//
//   source scripts/posdb-env.sh && <build>/bench/db/bench_db_open_lines
#include "db/DBSelect.h"
#include "db/PosStatements.h"
#include "tests/support/TestPosDb.h"

#include "bench/support/BareFetch.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QProcess>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kLines = 10000;

QString windowStart()
{
    return QDateTime::currentDateTime().addDays(-1).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

const QString& statement()
{
    static const QString s = qv::db::sql::openOrderLines(windowStart(), 0);
    return s;
}

void loadLines()
{
    static bool loaded = false;
    if (loaded)
        return;
    TestPosDb& db = TestPosDb::instance();
    db.reset();
    // 9,500 current lines and 500 history lines (the history part's cap): 10,000 rows.
    db.exec(QStringLiteral(
        "INSERT INTO order_detail (order_detail_id, order_head_id, ready_qty, end_time, check_id, menu_item_id, "
        "order_time, eat_type, description, quantity, menu_item_name, unit, condiment_belong_item, is_send, "
        "product_price, is_return_item) SELECT seq, 500 + seq DIV 8, IF(seq MOD 7 = 0, -1, 0), NULL, seq DIV 8, "
        "100 + seq MOD 40, NOW() - INTERVAL (seq MOD 300) MINUTE, seq MOD 3, IF(seq MOD 5 = 0, '少辣 less spicy', ''), "
        "1 + seq MOD 4, ELT(1 + seq MOD 4, '宫保鸡丁', '麻婆豆腐', 'Lemonade', '拍黄瓜'), '份', 0, 1, 48.5, 0 "
        "FROM seq_1_to_9500;\n"
        "INSERT INTO history_order_detail (order_detail_id, order_head_id, ready_qty, menu_item_id, order_time, "
        "description, quantity, menu_item_name, unit, is_send, product_price) SELECT 20000 + seq, 9000 + seq DIV 8, 0, "
        "100 + seq MOD 40, NOW() - INTERVAL (seq MOD 300) MINUTE, '', 2, '凉皮', '份', 1, 20 FROM seq_1_to_600"));
    loaded = true;
}

// CDBSelect on one open connection: statement, reading, acceptance, records, container.
void BM_SelectInfoFromOrder_detail(benchmark::State& state)
{
    loadLines();
    CDBSelect dbs;
    if (!dbs.Connect()) {
        state.SkipWithError("no database");
        return;
    }
    size_t rows = 0;
    OrderDetailList out;
    for (auto _ : state) {
        // Emptying the previous result is the caller's work, not the reading's.
        state.PauseTiming();
        out.clear();
        state.ResumeTiming();
        if (!dbs.SelectInfoFromOrder_detail(statement(), out)) {
            state.SkipWithError("query failed");
            return;
        }
        rows = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// The bare fetch: bound SQL_C_CHAR row arrays of `range(0)` rows, nothing built.
void BM_BareOdbcFetch(benchmark::State& state)
{
    loadLines();
    SQLHENV env;
    SQLHDBC dbc;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    SQLCHAR cs[] = "DSN=brisko_pos;";
    if (!SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, cs, SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT))) {
        state.SkipWithError("no database");
        return;
    }
    const SQLULEN arraySize = static_cast<SQLULEN>(state.range(0));
    const QByteArray sql = statement().toUtf8();
    size_t rows = 0;
    for (auto _ : state) {
        rows = bareFetch(dbc, sql, arraySize);
    }
    state.counters["rows"] = static_cast<double>(rows);
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
}

// The mariadb client reading the same rows (process start and connection included).
void BM_MariadbClient(benchmark::State& state)
{
    loadLines();
    const QString port = qEnvironmentVariable("QV_DB_PORT");
    const QStringList args{QStringLiteral("-h127.0.0.1"), QStringLiteral("-P") + port,
                           QStringLiteral("-u") + qEnvironmentVariable("QV_DB_USER", QStringLiteral("quorvel")),
                           QStringLiteral("-p") + qEnvironmentVariable("QV_DB_PASSWORD", QStringLiteral("quorvel-test")),
                           QStringLiteral("-N"), QStringLiteral("-B"), TestPosDb::instance().databaseName(),
                           QStringLiteral("-e"), statement()};
    qint64 bytes = 0;
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral("mariadb"), args);
        p.waitForFinished(60000);
        bytes = p.readAllStandardOutput().size();
        if (p.exitCode() != 0) {
            state.SkipWithError("mariadb client failed");
            return;
        }
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

}  // namespace

BENCHMARK(BM_SelectInfoFromOrder_detail)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareOdbcFetch)->Arg(1)->Arg(64)->Arg(256)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MariadbClient)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
