// Off-screen picture rebuilds of a full dish page (30 buttons, 230 × 92, text-lines mode with
// two names and a quantity, as at 1920 × 1080), the re-dress of an unchanged page, and paints
// of buttons that are not stale.
#include "controls/RoundButton2.h"

#include <QWidget>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

struct DishPage {
    QWidget parent;
    QImage normal{230, 92, QImage::Format_ARGB32};
    QImage pressed{230, 92, QImage::Format_ARGB32};
    std::vector<CRoundButton2*> buttons;

    DishPage()
    {
        parent.resize(1920, 1080);
        normal.fill(QColor(240, 240, 240, 255));
        pressed.fill(QColor(30, 60, 120, 255));
        dress();
    }
    // The board's re-dress of every button: pictures, font, mode, lines and state.
    void dress()
    {
        QFont font;
        font.setFamilies({QStringLiteral("Microsoft YaHei"), QStringLiteral("Noto Sans CJK SC")});
        font.setPixelSize(20);
        const bool create = buttons.empty();
        for (int i = 0; i < 30; ++i) {
            if (create) {
                auto* b = new CRoundButton2(&parent);
                b->setGeometry(5 + (i % 6) * 235, 57 + (i / 6) * 99, 230, 92);
                buttons.push_back(b);
            }
            CRoundButton2* b = buttons[static_cast<size_t>(i)];
            b->SetImages(&normal, &pressed, false);
            b->SetButtonFont(font);
            b->SetTextLinesMode(true);
            b->SetTextLines({ButtonTextLine{10, 40, 220, 65, 0x000000, 20, 0, QStringLiteral("宫保鸡丁 %1").arg(i)},
                             ButtonTextLine{10, 65, 220, 90, 0x000000, 20, 1, QStringLiteral("Kung Pao Chicken")},
                             ButtonTextLine{190, 10, 230, 45, 0x000000, 20, 2, QStringLiteral("x%1").arg(i + 1)}});
            b->SetPressed(i % 7 == 0);
        }
    }
};

void BM_RebuildFullDishPage(benchmark::State& state)
{
    DishPage page;
    for (CRoundButton2* b : page.buttons) b->EnsureRendered();  // fonts and glyph caches warm
    for (auto _ : state) {
        for (CRoundButton2* b : page.buttons) {
            b->SetStale();
            b->EnsureRendered();
        }
    }
    int rebuilds = 0;
    for (CRoundButton2* b : page.buttons) rebuilds += b->rebuildCount();
    state.counters["rebuilds_per_page"] = benchmark::Counter(double(rebuilds) / double(state.iterations() + 1));
}
BENCHMARK(BM_RebuildFullDishPage)->Unit(benchmark::kMillisecond);

// The board's refresh dresses every button again with what it already shows: with setters
// that see no change, the page costs no rebuild.
void BM_RedressUnchangedDishPage(benchmark::State& state)
{
    DishPage page;
    for (CRoundButton2* b : page.buttons) b->EnsureRendered();
    int before = 0;
    for (CRoundButton2* b : page.buttons) before += b->rebuildCount();
    for (auto _ : state) {
        page.dress();
        for (CRoundButton2* b : page.buttons) b->EnsureRendered();
    }
    int rebuilds = 0;
    for (CRoundButton2* b : page.buttons) rebuilds += b->rebuildCount();
    state.counters["rebuilds_per_page"] = benchmark::Counter(double(rebuilds - before) / double(state.iterations()));
}
BENCHMARK(BM_RedressUnchangedDishPage)->Unit(benchmark::kMicrosecond);

// A paint of a fresh button: no rebuild, one copy of the shown half.
void BM_PaintFreshButton(benchmark::State& state)
{
    DishPage page;
    CRoundButton2* b = page.buttons[1];
    QImage target(230, 92, QImage::Format_ARGB32_Premultiplied);
    b->render(&target);
    const int before = b->rebuildCount();
    for (auto _ : state) b->render(&target);
    state.counters["rebuilds"] = b->rebuildCount() - before;
    if (b->rebuildCount() != before) state.SkipWithError("a paint without a stale mark rebuilt the picture");
}
BENCHMARK(BM_PaintFreshButton)->Unit(benchmark::kMicrosecond);

}  // namespace

