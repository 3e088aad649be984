// The data side of the full rebuild (attach lines, dish and order buttons, the three line
// views, sorting) for 1,000 / 4,000 / 16,000 order lines.
#include "board/rules/BoardLists.h"
#include "board/rules/ButtonBuilders.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

class CountingMeasurer : public ITextMeasurer {
public:
    int textWidth(const QString& text, MeasureFont) const override { return static_cast<int>(text.size()) * 9; }
};

const QDateTime kNow(QDate(2024, 5, 15), QTime(12, 0, 0), Qt::LocalTime);

// A station with one dish per ten lines, one order per eight lines, a marker every
// twentieth line, a condiment every seventh, a takeout every fifth and a third of the
// lines past the time-out; the previous rebuild's buttons sit in the lists, selected.
void loadBoard(BoardState& state, int lines)
{
    state.m_nClientWidth = 1920;
    state.m_nClientHeight = 1080;
    state.m_bShowItemName1 = state.m_bShowItemName2 = state.m_bShowQuantity = true;
    state.m_SetingIniInfo.TimeOut = QStringLiteral("30");
    state.m_SetingIniInfo.ClassListChecked = {3, 7};
    state.m_d_PrintClass = {PrintClassInfo{QStringLiteral("3"), {}}, PrintClassInfo{QStringLiteral("7"), {}}};
    state.m_d_Condiment = {QStringLiteral("9000"), QStringLiteral("9001")};
    state.m_clock = [] { return kNow; };

    const int dishes = std::max(50, lines / 10);
    const int orders = std::max(10, lines / 8);
    for (int d = 1; d <= dishes; ++d) {
        MenuItemInfo item;
        item.item_id = QString::number(d);
        item.item_name1 = QStringLiteral("Dish %1").arg(d);
        item.item_name2 = QStringLiteral("D%1").arg(d);
        item.print_class = d % 4 == 0 ? QStringLiteral("5") : QStringLiteral("7");
        state.m_d_MenuItem.emplace(item.item_id, item);
        ButtonInfo shown;
        shown.id = d;
        shown.selected = d % 3 == 0;
        state.m_d_ShowDishButton.push_back(shown);
    }
    for (int o = 1; o <= orders; ++o) {
        OrderHeadInfo head;
        head.order_head_id = QString::number(o);
        head.table_name = QStringLiteral("T%1").arg(o);
        state.m_OrderHeadMap.emplace(head.order_head_id, head);
        ButtonInfo previous;
        previous.id = o;
        previous.selected = o % 5 == 0;
        state.m_d_OrderHeadButton.push_back(previous);
    }
    for (int i = 0; i < lines; ++i) {
        OrderDetailInfo l;
        l.order_detail_id = QString::number(100000 + i);
        l.order_head_id = QString::number(1 + i % orders);
        l.quantity = QStringLiteral("2");
        l.ready_qty = i % 4 == 0 ? QStringLiteral("0.5") : QStringLiteral("0");
        l.order_time = kNow.addSecs(i % 3 == 0 ? -3600 : -60).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        l.unit = QStringLiteral("份");
        l.eat_type = i % 5 == 0 ? QStringLiteral("1") : QStringLiteral("0");
        if (i % 20 == 0) {
            l.menu_item_id = QStringLiteral("-3");
        } else if (i % 7 == 0) {
            l.menu_item_id = QStringLiteral("9000");
            l.condiment_belong_item = QString::number(100000 + i - 1);
        } else {
            l.menu_item_id = QString::number(1 + i % dishes);
        }
        state.m_d_Order_detail.push_back(l);
    }
}

void BM_RebuildFromReadData(benchmark::State& st)
{
    const int lines = static_cast<int>(st.range(0));
    CountingMeasurer measurer;
    board::resetNoAttributeNotice();
    std::unique_ptr<BoardState> state;
    for (auto _ : st) {
        st.PauseTiming();
        // Not copyable (its print queue holds a lock): load afresh, and let the previous
        // round's board go while the clock is stopped.
        state = std::make_unique<BoardState>();
        loadBoard(*state, lines);
        state->m_measurer = &measurer;
        st.ResumeTiming();
        board::RebuildFromReadData(*state);
        benchmark::DoNotOptimize(state->m_d_DishButton.size());
        benchmark::DoNotOptimize(state->m_d_AddDishButton.size());
    }
    st.SetComplexityN(lines);
    st.SetItemsProcessed(st.iterations() * lines);
}
BENCHMARK(BM_RebuildFromReadData)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Complexity();

// Lines attach to one order only: the "already in the order" check is what grows here.
void BM_AttachToOneOrder(benchmark::State& st)
{
    const int lines = static_cast<int>(st.range(0));
    std::unique_ptr<BoardState> state;
    for (auto _ : st) {
        st.PauseTiming();
        state = std::make_unique<BoardState>();
        loadBoard(*state, lines);
        for (auto& l : state->m_d_Order_detail)
            l.order_head_id = QStringLiteral("1");
        st.ResumeTiming();
        board::AttachLinesToDishesAndOrders(*state, state->m_d_Order_detail);
        benchmark::DoNotOptimize(state->m_OrderHeadMap.begin()->second.lines.size());
    }
    st.SetComplexityN(lines);
}
BENCHMARK(BM_AttachToOneOrder)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
