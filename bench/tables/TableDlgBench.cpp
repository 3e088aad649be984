// Opening the table serving dialog for a restaurant of 3 floors and 120 tables (80 of them
// with an open order): construction, the picker's reads (one order-heads query per table)
// and the first floor shown, until the dialog has painted. Target: under 300 ms on loopback.
//   source scripts/posdb-env.sh && build/bench/tables/bench_tables
#include "tables/StaticTable.h"
#include "tables/TableDlg.h"
#include "tests/support/TestPosDb.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {
// Fills the emptied database with tables that follow from their number alone, so that each run
// opens the same restaurant.
void loadRestaurant()
{
    TestPosDb& db = TestPosDb::instance();
    db.reset();
    db.exec(QStringLiteral("INSERT INTO rvc_center VALUES (1, 'Hall', '', 0, 0), (2, 'Rooms', '', 0, 0), "
                           "(3, 'Terrace', '', 0, 0)"));
    QStringList tables, heads, lines;
    for (int t = 1; t <= 120; ++t) {
        // Forty tables a floor: table 40 gives 39 / 40 + 1 = 1, table 41 gives 2.
        const int floor = (t - 1) / 40 + 1;
        // Every third table stays free, which leaves 80 of the 120 with an order.
        const bool busy = t % 3 != 0;
        // Table 7 becomes (7, 'T007', 4, 3, '', 1, 1, ...): busy, on floor 1.
        tables << QStringLiteral("(%1, 'T%2', 4, %3, '', %4, %4, '', 0, 0, 0)")
                      .arg(t)
                      .arg(t, 3, 10, QLatin1Char('0'))
                      .arg(busy ? 3 : 1)
                      .arg(floor);
        if (!busy)
            continue;
        // Orders started 1 to 60 minutes ago, well inside the six-hour window the benchmark gives
        // the dialog.
        heads << QStringLiteral("(%1, %2, 'T%3', %2, NOW() - INTERVAL %4 MINUTE, 88, 3, 'Ana', %1, '', NULL)")
                     .arg(1000 + t)
                     .arg(t)
                     .arg(t, 3, 10, QLatin1Char('0'))
                     .arg(t % 60 + 1);
        for (int n = 0; n < 5; ++n)
            lines << QStringLiteral("(%1, %2, 0, NULL, 101, NOW() - INTERVAL 5 MINUTE, '', 1, 'dish', '', 0, 1, 10, 0)")
                         .arg(t * 10 + n)
                         .arg(1000 + t);
    }
    db.exec(QStringLiteral("INSERT INTO `tables` VALUES ") + tables.join(QLatin1Char(',')));
    db.exec(QStringLiteral("INSERT INTO order_head VALUES ") + heads.join(QLatin1Char(',')));
    db.exec(QStringLiteral("INSERT INTO order_detail (order_detail_id, order_head_id, ready_qty, end_time, "
                           "menu_item_id, order_time, description, quantity, menu_item_name, unit, "
                           "condiment_belong_item, is_send, product_price, is_return_item) VALUES ") +
            lines.join(QLatin1Char(',')));
}

QString stationFolder()
{
    const char* dir = std::getenv("QV_STATION_DIR");
    // An empty variable counts as unset.
    return dir && *dir ? QString::fromLocal8Bit(dir) : QStringLiteral(QV_STATION_DIR_DEFAULT);
}

void BM_OpenTableDialog(benchmark::State& state)
{
    loadRestaurant();
    QDir::setCurrent(stationFolder());
    // Computed once before the loop, so it is not part of the measured time.
    const QString windowStart =
        QDateTime::currentDateTime().addSecs(-6 * 3600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    size_t tables = 0;
    for (auto _ : state) {
        // Constructed anew in each iteration and destroyed at its end, so the destruction is timed
        // as well.
        CTableDlg dlg;
        dlg.m_strWindowStart = windowStart;
        dlg.resize(1920, 1080);
        dlg.show();
        QApplication::processEvents();
        // Counted afresh each time; after the loop it holds the last iteration's number, not a
        // sum.
        tables = 0;
        for (const CStaticTable::Floor& floor : dlg.picker()->floors())
            tables += floor.tables.size();
        benchmark::DoNotOptimize(tables);
    }
    state.counters["tables"] = static_cast<double>(tables);
    // A dialog that read nothing would open quickly and give a good figure, so a wrong count marks
    // the run as failed.
    if (tables != 120)
        state.SkipWithError("the picker did not read 120 tables");
}
}  // namespace

// Real time, because waiting for the database server uses hardly any processor time in this
// process.
BENCHMARK(BM_OpenTableDialog)->Unit(benchmark::kMillisecond)->UseRealTime();
