// What one save of the settings costs with many list entries: the dialog's save and the
// rewrite after the database settings tool, with 10,000 entries in each list (as many as
// the loader accepts).
//   bench_settings_save --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
std::deque<int> entries(int n)
{
    std::deque<int> ids;
    for (int i = 0; i < n; ++i)
        ids.push_back(100000 + i);
    return ids;
}

class InFolder {
public:
    InFolder() : m_previous(QDir::currentPath())
    {
        QDir::setCurrent(m_dir.path());
        QFile config(QStringLiteral("config.ini"));
        if (config.open(QIODevice::WriteOnly))
            config.write("[POS]\r\nLOCAL_PRINT=0\r\nLANGUAGE=English\r\n[FONT]\r\ndish_button_textsize=20\r\n");
    }
    ~InFolder() { QDir::setCurrent(m_previous); }

private:
    QString m_previous;
    QTemporaryDir m_dir;
};

void BM_DialogSave(benchmark::State& state)
{
    InFolder folder;
    SettingsDialogValues v;
    v.DishListChecked = entries(static_cast<int>(state.range(0)));
    v.PrinterListChecked = entries(static_cast<int>(state.range(0)));
    v.ClassListChecked = {0, 3, 5};
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveSettingsFromDialog(v));
    state.counters["entries"] = static_cast<double>(2 * state.range(0));
}
BENCHMARK(BM_DialogSave)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The follow-up of the database settings tool: the rewrite and the two list writes.
void BM_RewriteAfterTool(benchmark::State& state)
{
    InFolder folder;
    SetingIniInfo record;
    record.Language = QStringLiteral("1");
    record.d_DishAttributeList = entries(static_cast<int>(state.range(0)));
    record.PrinterListChecked = entries(static_cast<int>(state.range(0)));
    const std::deque<int> printers = entries(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(WriteSetingIniInfo(record));
        benchmark::DoNotOptimize(WriteClassListChecked({1, 2, 3}));
        benchmark::DoNotOptimize(WritePrinterListChecked(printers));
    }
}
BENCHMARK(BM_RewriteAfterTool)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
}  // namespace
