#pragma once
// The report as a file a manager can mail: CSV (UTF-8 with a byte-order mark, for
// spreadsheets) or one self-contained HTML page with the hourly chart as inline SVG.
#include "report/ReportRecords.h"

#include <QString>

namespace qv::report {

enum class ExportFormat { None, Csv, Html };
// By the file's extension (.csv, .html or .htm, any case).
ExportFormat exportFormatOf(const QString& path);

QByteArray csvDocument(const ServiceReport& report);
QString htmlDocument(const ServiceReport& report);
// The hourly chart: bars of lines served, a line of the median wait in minutes.
QString svgChart(const ServiceReport& report, int width = 960, int height = 320);

// Writes the file in the format of its extension, replacing it whole or not at all.
// False with *error (the text to show) when the extension is unknown or the write failed.
bool writeReportFile(const ServiceReport& report, const QString& path, QString* error);

}  // namespace qv::report
