#pragma once
// The report's figures from its rows: lines and portions served, the median and 90th
// percentile of the wait from order to last serving, the share served late, per hour, per
// station and per dish, and the lines still open.
#include "report/ReportRecords.h"

namespace qv::report {

// The p-quantile (0..1) of ascending values, interpolated linearly between the closest
// ranks: position (n − 1) × p. Empty for no values.
std::optional<double> percentile(const std::vector<double>& ascending, double p);

// Figures of a set of lines (any order).
WaitFigures waitFigures(const std::vector<const ServedLine*>& lines);

// A line present in both order line tables counts once: a served copy wins over an open
// one, and of two served copies the later serving.
void keepOneCopyPerLine(ReportRows& rows);

ServiceReport computeReport(const ReportRequest& request, ReportRows rows);

// "name1 / name2" (one of them when the other is empty), "#id" for a dish not in the menu.
QString dishTitle(const ReportRows& rows, int menuItemId);

}  // namespace qv::report
