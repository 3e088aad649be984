// One service day's report over a month of 1,000,000 history lines (and an evening of open
// lines in order_detail): the two statements through the index, the rows, the figures.
//
//   source scripts/posdb-env.sh && <build>/bench/report/bench_report
//
// The month is loaded once into the database qv_report_bench_month of the development server
// (INSERT ... SELECT over the sequence engine, about half a minute) and kept there: later
// runs against the same server find it and start at once.
#include "report/ReportReader.h"
#include "report/ServiceFigures.h"
#include "tests/support/TestPosDb.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

const char* const kDatabase = "qv_report_bench_month";
constexpr int kHistoryLines = 1000000;
constexpr int kMarkerVersion = 1;  // raise when the rows below change

// November 2026: 30 days, about 33,000 lines a day between 11:00 and 00:30, served 1 to
// 51 minutes after ordering, one in seven late; returned lines, condiments and markers
// among them as a POS writes them.
void loadMonth()
{
    TestPosDb& db = TestPosDb::instance();
    const QString d = QString::fromLatin1(kDatabase);
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    const bool marked = db.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE "
                                                 "table_schema = '%1' AND table_name = 'bench_marker'")
                                      .arg(d)) == QLatin1String("1");
    const QList<QStringList> marker =
        marked ? db.query(QStringLiteral("SELECT version, history_lines FROM %1.bench_marker").arg(d))
               : QList<QStringList>();
    if (!marker.isEmpty() && marker[0].value(0).toInt() == kMarkerVersion &&
        marker[0].value(1).toInt() == kHistoryLines) {
        std::printf("using the month already loaded in %s\n", kDatabase);
        return;
    }
    std::printf("loading %d history lines into %s ...\n", kHistoryLines, kDatabase);
    std::fflush(stdout);
    const QString own = db.databaseName();
    QString script = QStringLiteral("DROP DATABASE IF EXISTS %1;\nCREATE DATABASE %1;\n").arg(d);
    for (const char* table :
         {"order_head", "history_order_head", "order_detail", "history_order_detail", "menu_item", "print_class"})
        script += QStringLiteral("CREATE TABLE %1.%2 LIKE %3.%2;\n").arg(d, QLatin1String(table), own);
    script +=
        QStringLiteral(
            "INSERT INTO %1.print_class VALUES (1, 'Hot'), (2, 'Cold'), (3, 'Grill'), (4, 'Bar');\n"
            "INSERT INTO %1.menu_item (item_id, item_name1, item_name2, print_class, item_type) "
            "SELECT seq, CONCAT('菜', seq), CONCAT('Dish ', seq), 1 + seq % 4, 0 FROM seq_1_to_300;\n"
            "INSERT INTO %1.menu_item (item_id, item_name1, print_class, item_type) VALUES (9001, '少辣', 1, 1);\n"
            "INSERT INTO %1.history_order_head (order_head_id, table_name) "
            "SELECT seq, CONCAT('T', seq % 40) FROM seq_1_to_170000;\n"
            "INSERT INTO %1.history_order_detail (order_detail_id, order_head_id, ready_qty, end_time, menu_item_id, "
            "order_time, quantity, condiment_belong_item, is_send, is_return_item) "
            "SELECT seq, 1 + seq DIV 6, IF(seq % 7 = 0, -q, q), ot + INTERVAL w SECOND, "
            "IF(seq % 97 = 0, -3, IF(seq % 20 = 0, 9001, item)), ot, q, IF(seq % 20 = 0, seq - 1, 0), 1, "
            "IF(seq % 50 = 0, 1, 0) FROM (SELECT seq, 1 + seq % 3 AS q, 60 + (seq * 104729) % 3000 AS w, "
            "1 + (seq * 31) % 300 AS item, TIMESTAMP('2026-11-01 11:00:00') + INTERVAL (seq % 30) DAY + "
            "INTERVAL ((seq * 7919) % 48600) SECOND AS ot FROM seq_1_to_%2) s;\n"
            // This evening: 6,000 lines in order_detail, every third still open.
            "INSERT INTO %1.order_head (order_head_id, table_name) SELECT 200000 + seq, CONCAT('A', seq % 40) "
            "FROM seq_1_to_1000;\n"
            "INSERT INTO %1.order_detail (order_detail_id, order_head_id, ready_qty, end_time, menu_item_id, "
            "order_time, "
            "quantity) SELECT 2000000 + seq, 200001 + seq % 1000, IF(seq % 3 = 0, 0, 1), "
            "IF(seq % 3 = 0, NULL, ot + INTERVAL 600 SECOND), 1 + seq % 300, ot, 1 FROM (SELECT seq, "
            "TIMESTAMP('2026-11-15 17:00:00') + INTERVAL seq SECOND AS ot FROM seq_1_to_6000) s;\n"
            "ANALYZE TABLE %1.order_detail, %1.history_order_detail;\n"
            "CREATE TABLE %1.bench_marker (version INT, history_lines INT);\n"
            "INSERT INTO %1.bench_marker VALUES (%3, %2);\n")
            .arg(d)
            .arg(kHistoryLines)
            .arg(kMarkerVersion);
    if (!db.exec(script))
        std::fprintf(stderr, "loading the month failed\n");
}

qv::report::ReportRequest dayRequest(bool allStations)
{
    qv::report::ReportRequest request;
    request.day = QDate(2026, 11, 15);
    request.now = QDateTime(QDate(2026, 11, 15), QTime(21, 0));
    request.allStations = allStations;
    if (!allStations)
        request.printClasses = {1, 2};
    request.connectionString = QStringLiteral("DSN=brisko_pos;DATABASE=%1;").arg(QString::fromLatin1(kDatabase));
    return request;
}

// The whole report as the dialog and the command line make it: connect, both statements,
// the names, the figures.
void BM_OneDayReport(benchmark::State& state)
{
    loadMonth();
    const qv::report::ReportRequest request = dayRequest(state.range(0) == 0);
    int lines = 0, open = 0;
    for (auto _ : state) {
        qv::report::ReadResult read = qv::report::readReportRows(request);
        if (!read.ok) {
            state.SkipWithError(read.error.toUtf8().constData());
            return;
        }
        const qv::report::ServiceReport report = qv::report::computeReport(request, std::move(read.rows));
        lines = report.total.lines;
        open = report.openLines;
        benchmark::DoNotOptimize(report.total.medianSeconds);
    }
    state.counters["lines_served"] = lines;
    state.counters["lines_open"] = open;
}
BENCHMARK(BM_OneDayReport)->Arg(0)->Arg(1)->ArgName("station_only")->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
