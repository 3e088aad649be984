#include "report/ServiceFigures.h"

#include "report/ServiceDay.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

namespace qv::report {

std::optional<double> percentile(const std::vector<double>& ascending, double p)
{
    if (ascending.empty())
        return std::nullopt;
    const double position = (static_cast<double>(ascending.size()) - 1.0) * std::clamp(p, 0.0, 1.0);
    const size_t below = static_cast<size_t>(std::floor(position));
    const size_t above = std::min(below + 1, ascending.size() - 1);
    const double fraction = position - static_cast<double>(below);
    return ascending[below] + fraction * (ascending[above] - ascending[below]);
}

WaitFigures waitFigures(const std::vector<const ServedLine*>& lines)
{
    WaitFigures f;
    std::vector<double> waits;
    waits.reserve(lines.size());
    for (const ServedLine* line : lines) {
        ++f.lines;
        f.portions += line->portions;
        if (line->late)
            ++f.late;
        // A serving stamped before its order (clocks set apart) waited nothing.
        waits.push_back(static_cast<double>(std::max<qint64>(0, line->waitSeconds)));
    }
    std::sort(waits.begin(), waits.end());
    f.medianSeconds = percentile(waits, 0.5);
    f.p90Seconds = percentile(waits, 0.9);
    return f;
}

void keepOneCopyPerLine(ReportRows& rows)
{
    std::unordered_map<qint64, size_t> latest;
    std::vector<ServedLine> served;
    served.reserve(rows.served.size());
    for (ServedLine& line : rows.served) {
        const auto [it, fresh] = latest.try_emplace(line.id, served.size());
        if (fresh)
            served.push_back(std::move(line));
        else if (line.endTime > served[it->second].endTime)
            served[it->second] = std::move(line);
    }
    rows.served = std::move(served);

    std::unordered_map<qint64, size_t> openAt;
    std::vector<OpenLine> open;
    for (OpenLine& line : rows.open) {
        if (latest.count(line.id))
            continue;
        const auto [it, fresh] = openAt.try_emplace(line.id, open.size());
        if (fresh)
            open.push_back(std::move(line));
        else if (line.unserved < open[it->second].unserved)  // the copy served further
            open[it->second] = std::move(line);
    }
    rows.open = std::move(open);
}

QString dishTitle(const ReportRows& rows, int menuItemId)
{
    const auto it = rows.dishes.find(menuItemId);
    if (it == rows.dishes.end())
        return QStringLiteral("#%1").arg(menuItemId);
    const QString a = it->second.name1.trimmed(), b = it->second.name2.trimmed();
    if (a.isEmpty())
        return b.isEmpty() ? QStringLiteral("#%1").arg(menuItemId) : b;
    return b.isEmpty() || b == a ? a : a + QStringLiteral(" / ") + b;
}

namespace {
QString stationTitle(const ReportRows& rows, int printClass)
{
    const auto it = rows.stations.find(printClass);
    return it == rows.stations.end() || it->second.trimmed().isEmpty() ? QStringLiteral("#%1").arg(printClass)
                                                                       : it->second.trimmed();
}

// Slowest first: the higher median, then the higher 90th percentile, then more lines.
bool slower(const WaitFigures& a, const WaitFigures& b)
{
    const double am = a.medianSeconds.value_or(-1), bm = b.medianSeconds.value_or(-1);
    if (am != bm)
        return am > bm;
    const double ap = a.p90Seconds.value_or(-1), bp = b.p90Seconds.value_or(-1);
    if (ap != bp)
        return ap > bp;
    return a.lines > b.lines;
}
}  // namespace

ServiceReport computeReport(const ReportRequest& request, ReportRows rows)
{
    keepOneCopyPerLine(rows);
    ServiceReport report;
    report.day = request.day;
    report.from = serviceDayStart(request.day);
    report.to = serviceDayEnd(request.day);
    report.now = request.now;
    report.allStations = request.allStations;

    std::vector<const ServedLine*> all;
    std::vector<std::vector<const ServedLine*>> byHour(24);
    std::map<int, std::vector<const ServedLine*>> byStation, byDish;
    for (const ServedLine& line : rows.served) {
        all.push_back(&line);
        byHour[static_cast<size_t>(serviceHourIndex(line.hour))].push_back(&line);
        byStation[line.printClass].push_back(&line);
        byDish[line.menuItemId].push_back(&line);
    }
    report.total = waitFigures(all);
    for (int i = 0; i < 24; ++i)
        report.hours.push_back(HourFigures{hourOfServiceIndex(i), waitFigures(byHour[static_cast<size_t>(i)])});
    for (const auto& [printClass, lines] : byStation)
        report.stations.push_back(StationFigures{printClass, stationTitle(rows, printClass), waitFigures(lines)});
    for (const auto& [item, lines] : byDish)
        report.dishes.push_back(DishFigures{item, dishTitle(rows, item), stationTitle(rows, lines.front()->printClass),
                                            waitFigures(lines)});
    std::stable_sort(report.stations.begin(), report.stations.end(),
                     [](const StationFigures& a, const StationFigures& b) { return slower(a.wait, b.wait); });
    std::stable_sort(report.dishes.begin(), report.dishes.end(),
                     [](const DishFigures& a, const DishFigures& b) { return slower(a.wait, b.wait); });

    std::vector<OpenLineFigures> open;
    for (const OpenLine& line : rows.open) {
        if (line.unserved <= 0.000001)
            continue;  // nothing left to serve: the board shows no such line either
        ++report.openLines;
        report.openPortions += line.unserved;
        OpenLineFigures f;
        f.id = line.id;
        f.dish = dishTitle(rows, line.menuItemId);
        f.table = line.tableName;
        f.ordered = line.orderTime;
        f.waitingSeconds = line.orderTime.isValid() ? std::max<qint64>(0, line.orderTime.secsTo(request.now)) : 0;
        f.unserved = line.unserved;
        open.push_back(std::move(f));
    }
    std::stable_sort(open.begin(), open.end(), [](const OpenLineFigures& a, const OpenLineFigures& b) {
        return a.waitingSeconds != b.waitingSeconds ? a.waitingSeconds > b.waitingSeconds : a.id < b.id;
    });
    if (!open.empty())
        report.longestWaitingSeconds = open.front().waitingSeconds;
    if (open.size() > ServiceReport::kOpenListed)
        open.resize(ServiceReport::kOpenListed);
    report.longestOpen = std::move(open);
    return report;
}

}  // namespace qv::report
