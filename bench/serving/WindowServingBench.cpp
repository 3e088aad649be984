// Completing one line on the real board window (offscreen) with 5,000 open lines, against
// the private MariaDB server on loopback:
// - BM_WindowCompleteOneLine/0/w: button 1060 with one strip line selected: the write on a
//   connection of its own, the list maintenance, the four areas rebuilt, the dish
//   re-selected and its ticket queued;
// - BM_WindowCompleteOneLine/1/w: the same, then the events it left (the repaints of the
//   changed buttons) processed; w is the layout's screen width (1366 or 1920);
// - BM_ServedQuantityWrite: the write alone, a new connection and one UPDATE, for scale.
//
//   source scripts/posdb-env.sh && <build>/bench/serving/bench_serving_window
#include "board/QuorvelDlg.h"
#include "board/ControlIds.h"
#include "controls/RoundButton2.h"
#include "db/DBSelect.h"
#include "tests/board/BoardRig.h"
#include "tests/support/TestPosDb.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

namespace {
constexpr int kLines = 5000;
constexpr int kDishes = 100;  // 50 lines each
constexpr int kOrders = 500;  // 10 lines each

void loadLines()
{
    TestPosDb& db = TestPosDb::instance();
    db.reset();
    db.exec(QStringLiteral(
                "INSERT INTO print_class VALUES (3, 'Hot');\n"
                "INSERT INTO menu_item (item_id, slu_id, nlu, item_name1, item_name2, price_1, print_class, item_type) "
                "SELECT seq, 1, seq, CONCAT('菜品', seq), CONCAT('Dish ', seq), 20, 3, 0 FROM seq_1_to_%1;\n"
                "INSERT INTO order_head (order_head_id, table_id, table_name, order_start_time, customer_num, "
                "open_employee_name, check_number) SELECT seq, seq, CONCAT('T', seq), NOW() - INTERVAL 2 HOUR, 4, "
                "'Lin', seq FROM seq_1_to_%2;\n"
                "INSERT INTO order_detail (order_detail_id, order_head_id, ready_qty, menu_item_id, order_time, eat_type, "
                "description, quantity, menu_item_name, unit, condiment_belong_item, is_send, product_price) "
                "SELECT seq, 1 + seq MOD %2, 0, 1 + seq MOD %1, NOW() - INTERVAL (seq MOD 45) MINUTE, 0, '', 2, "
                "'dish', '份', 0, 1, 20 FROM seq_1_to_%3")
                .arg(kDishes)
                .arg(kOrders)
                .arg(kLines));
}

void reopenLines()
{
    TestPosDb::instance().exec(QStringLiteral("UPDATE order_detail SET ready_qty = 0, end_time = NULL"));
}

struct OpenBoard {
    BoardRig rig;
    CQuorvelDlg* dlg = nullptr;
    CRoundButton2* complete = nullptr;
    explicit OpenBoard(int screenWidth)
    {
        rig.settings[QStringLiteral("ServingPrint")] = QStringLiteral("1");
        // The layout (and the skin) of a 1366 x 768 or a 1920 x 1080 station.
        rig.settings[QStringLiteral("CXSCREEN")] = QString::number(screenWidth);
        dlg = &rig.open();
        dlg->show();
        refresh();
        complete = rig.button(board::ids::kCompleteTables);
    }
    void refresh()
    {
        rig.tick();
        dlg->dishButton(0)->click();
        QApplication::processEvents();
    }
};

// Off-screen pictures built and paints done by every picture button of the window so far.
std::pair<long, long> buttonWork(const CQuorvelDlg& dlg)
{
    long rebuilds = 0, paints = 0;
    for (const CRoundButton2* b : dlg.findChildren<CRoundButton2*>()) {
        rebuilds += b->rebuildCount();
        paints += b->paintCount();
    }
    return {rebuilds, paints};
}

void BM_WindowCompleteOneLine(benchmark::State& state)
{
    const bool paint = state.range(0) != 0;
    loadLines();
    OpenBoard board(static_cast<int>(state.range(1)));
    if (board.dlg->m_d_Order_detail.size() != static_cast<size_t>(kLines) || !board.complete) {
        state.SkipWithError("the board did not read the 5,000 lines");
        return;
    }
    size_t served = 0;
    const auto workBefore = buttonWork(*board.dlg);
    long refreshWork[2] = {0, 0};  // done by the untimed refreshes
    for (auto _ : state) {
        if (board.dlg->m_d_Order_detail.size() < static_cast<size_t>(kLines - 200) ||
            board.dlg->m_d_TableButton.empty()) {
            state.PauseTiming();
            const auto a = buttonWork(*board.dlg);
            reopenLines();
            board.refresh();
            const auto b = buttonWork(*board.dlg);
            refreshWork[0] += b.first - a.first;
            refreshWork[1] += b.second - a.second;
            state.ResumeTiming();
        }
        const size_t before = board.dlg->m_d_Order_detail.size();
        board.complete->click();
        if (paint)
            QApplication::processEvents();
        served += before - board.dlg->m_d_Order_detail.size();
    }
    if (served != static_cast<size_t>(state.iterations()))
        state.SkipWithError("not every Complete served one line");
    const auto workAfter = buttonWork(*board.dlg);
    const double n = static_cast<double>(state.iterations());
    state.counters["pictures_built"] = (workAfter.first - workBefore.first - refreshWork[0]) / n;
    state.counters["button_paints"] = (workAfter.second - workBefore.second - refreshWork[1]) / n;
    state.counters["open_lines"] = static_cast<double>(board.dlg->m_d_Order_detail.size());
    state.counters["tickets"] = static_cast<double>(board.dlg->m_printQueue.snapshot().size());
}
BENCHMARK(BM_WindowCompleteOneLine)->ArgsProduct({{0, 1}, {1366, 1920}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

void BM_ServedQuantityWrite(benchmark::State& state)
{
    loadLines();
    int id = 1;
    for (auto _ : state) {
        CDBSelect db;
        const bool written = db.UpdataOrder_detail_Ready_qty(true, false, QString::number(id), 0.0f, 2.0f, 2.0f, false);
        if (!written) {
            state.SkipWithError("the write failed");
            break;
        }
        id = id % kLines + 1;
    }
}
BENCHMARK(BM_ServedQuantityWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

}  // namespace

