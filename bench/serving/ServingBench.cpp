// Completing one line (database write, list maintenance, the areas rebuilt) on a board that
// holds 5,000 open lines, against the private MariaDB server on loopback.
//   source scripts/posdb-env.sh && build-serving/bench/serving/bench_serving
#include "board/ServingActions.h"
#include "board/rules/BoardLists.h"
#include "board/rules/OrderRules.h"
#include "tests/serving/ListBoardView.h"
#include "tests/support/TestPosDb.h"

#include <QDateTime>
#include <benchmark/benchmark.h>

namespace {
// Line l belongs to order l % kOrders and dish l % kDishes, which gives 10 lines an order and 50 a
// dish. As 100 divides 500, the ten lines of one order all carry the same dish.
constexpr int kLines = 5000;
constexpr int kDishes = 100;
constexpr int kOrders = 500;

// Keeps the same rows twice: in the test database, written once by the constructor, and in the
// three vectors, from which load() can refill the state as often as needed. The state is declared
// before the view and the actions because both are constructed from it.
struct Board {
    BoardState state;
    ListBoardView view{state};
    ServingActions actions{state, view};
    std::vector<MenuItemInfo> dishes;
    std::vector<OrderHeadInfo> orders;
    std::vector<OrderDetailInfo> lines;

    Board()
    {
        state.m_SetingIniInfo.TimeOut = QStringLiteral("30");
        state.m_SetingIniInfo.RefreshTime = QStringLiteral("10");
        state.m_SetingIniInfo.ClassListChecked = {0};
        state.m_bShowItemName1 = state.m_bShowQuantity = true;
        state.m_bDBConnected = 1;
        state.m_nClientWidth = 1920;
        state.m_nClientHeight = 1080;
        // Answers at once with 1, so no message box can hold up a timed run.
        state.m_messageBox = [](const QString&, bool) { return 1; };

        TestPosDb& db = TestPosDb::instance();
        db.reset();
        // Taken once, so all lines share one order time and the vectors and the table hold the
        // same string.
        const QString now = QDateTime::currentDateTime().addSecs(-300).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QStringList dishRows, orderRows, lineRows;
        for (int d = 0; d < kDishes; ++d) {
            MenuItemInfo dish;
            dish.item_id = QString::number(100 + d);
            dish.item_name1 = QStringLiteral("dish %1").arg(d);
            dish.print_class = QStringLiteral("3");
            dishes.push_back(dish);
            dishRows << QStringLiteral("(%1, 'dish %2', 3)").arg(100 + d).arg(d);
        }
        for (int o = 0; o < kOrders; ++o) {
            OrderHeadInfo order;
            order.order_head_id = QString::number(1 + o);
            order.table_name = QStringLiteral("T%1").arg(o);
            orders.push_back(order);
            orderRows << QStringLiteral("(%1, 'T%2')").arg(1 + o).arg(o);
        }
        for (int l = 0; l < kLines; ++l) {
            OrderDetailInfo line;
            line.order_detail_id = QString::number(10000 + l);
            line.order_head_id = QString::number(1 + l % kOrders);
            line.menu_item_id = QString::number(100 + l % kDishes);
            line.quantity = QStringLiteral("2");
            line.ready_qty = QStringLiteral("0");
            line.order_time = now;
            line.menu_item_name = QStringLiteral("dish");
            line.condiment_belong_item = QStringLiteral("0");
            line.eat_type = QStringLiteral("0");
            line.is_send = QStringLiteral("1");
            lines.push_back(line);
            // The literal 0, 2 and 1 repeat ready_qty, quantity and is_send from above; change
            // them together or the two copies differ.
            lineRows << QStringLiteral("(%1, %2, 0, %3, '%4', 2, 1)")
                            .arg(10000 + l)
                            .arg(1 + l % kOrders)
                            .arg(100 + l % kDishes)
                            .arg(now);
        }
        // One INSERT with many rows per table keeps the set-up short.
        db.exec(QStringLiteral("INSERT INTO menu_item (item_id, item_name1, print_class) VALUES ") + dishRows.join(','));
        db.exec(QStringLiteral("INSERT INTO order_head (order_head_id, table_name) VALUES ") + orderRows.join(','));
        db.exec(QStringLiteral("INSERT INTO order_detail (order_detail_id, order_head_id, ready_qty, menu_item_id, "
                               "order_time, quantity, is_send) VALUES ") +
                lineRows.join(','));
    }

    // Puts the state back to all lines open. The lists come first, since the rebuild works on the
    // state they fill, and the view is shown last.
    void load()
    {
        state.m_d_MenuItem.clear();
        for (const MenuItemInfo& d : dishes)
            state.m_d_MenuItem.emplace(d.item_id, d);
        state.m_OrderHeadMap.clear();
        for (const OrderHeadInfo& o : orders)
            state.m_OrderHeadMap.emplace(o.order_head_id, o);
        state.m_d_Order_detail.assign(lines.begin(), lines.end());
        board::RebuildFromReadData(state);
        view.showCurrentView();
    }
};

void BM_CompleteOneLineOf5000(benchmark::State& st)
{
    // Built and loaded before the loop, so the inserts stay out of the measured time.
    Board board;
    board.load();
    for (auto _ : st) {
        // Refills below 4,800 lines, or when no table button is left to complete. At one line a
        // call, 150 iterations end at 4,850, so the size limit alone does not trigger it.
        if (board.state.m_d_Order_detail.size() < kLines - 200 || board.state.m_d_TableButton.empty()) {
            st.PauseTiming();
            // load() refills from the vectors only, so served rows must be reopened here for the
            // table to match them.
            TestPosDb::instance().exec(QStringLiteral("UPDATE order_detail SET ready_qty = 0, end_time = NULL"));
            board.load();
            st.ResumeTiming();
        }
        board.actions.OnBnClickedButtonComplete();
    }
    // Counts the lines left after the last iteration, not those at the start.
    st.counters["open_lines"] = static_cast<double>(board.state.m_d_Order_detail.size());
}
BENCHMARK(BM_CompleteOneLineOf5000)->Unit(benchmark::kMillisecond)->Iterations(150);

}  // namespace

BENCHMARK_MAIN();
