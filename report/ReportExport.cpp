/*
 * Renders a computed ServiceReport as CSV or as an HTML page and writes it to disk.
 * writeReportFile() picks the format from the path's extension, builds the whole document in
 * memory and then saves it. Both documents go through the same sections: totals, hours, stations,
 * dishes and the longest open lines. The HTML page also embeds the chart from svgChart(). Escaping
 * is done by the row helpers and at the point of insertion, so names are passed around as plain
 * text.
 */
#include "report/ReportExport.h"

#include "app/LanguageTable.h"
#include "report/ReportTexts.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace qv::report {

// Looks only at the part after the last dot, so "day.csv.html" is Html. No extension gives None,
// which callers treat as an error.
ExportFormat exportFormatOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("csv"))
        return ExportFormat::Csv;
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return ExportFormat::Html;
    return ExportFormat::None;
}

// ---- CSV ------------------------------------------------------------------------------

namespace {
QString csvField(const QString& value)
{
    // A leading =, +, - or @ would make a spreadsheet run the cell as a formula.
    QString v = value;
    // Done before the quoting below, so that the apostrophe lands inside the quotes. A value such
    // as "-1" gets the apostrophe too.
    if (!v.isEmpty() && QStringLiteral("=+-@").contains(v.front()) && v != QStringLiteral("–"))
        v.prepend(QLatin1Char('\''));
    if (v.contains(QLatin1Char(',')) || v.contains(QLatin1Char('"')) || v.contains(QLatin1Char('\n')) ||
        v.contains(QLatin1Char('\r'))) {
        // Inner quotes are doubled before the outer ones are added, or the outer ones would be
        // doubled as well. The text 12" pan, hot becomes "12"" pan, hot".
        v.replace(QLatin1String("\""), QLatin1String("\"\""));
        return QLatin1Char('"') + v + QLatin1Char('"');
    }
    return v;
}

// Callers pass raw values, because each field is escaped here; a field escaped beforehand would be
// quoted twice.
QString csvRow(const QStringList& fields)
{
    QStringList out;
    for (const QString& f : fields)
        out << csvField(f);
    return out.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

// The unit stands in the heading, so the cells below need not carry it.
QString minutesHeader(int id)
{
    return GetText(id) + QStringLiteral(" (") + GetText(text::kMinutes) + QLatin1Char(')');
}

// The share served late in percent with one decimal ("40.0"); empty without lines.
QString latePercent(const WaitFigures& w)
{
    const std::optional<double> share = w.lateShare();
    // An empty cell keeps "no lines to judge" apart from "0.0", which means that none was late.
    return share ? QString::number(*share * 100.0, 'f', 1) : QString();
}

// The order has to match waitHeaders(), as nothing but position ties a figure to its heading.
QStringList waitColumns(const WaitFigures& w)
{
    return {QString::number(w.lines), formatPortions(w.portions), formatMinutes(w.medianSeconds),
            formatMinutes(w.p90Seconds), latePercent(w)};
}

QStringList waitHeaders()
{
    return {GetText(text::kLines), GetText(text::kPortions), minutesHeader(text::kMedian), minutesHeader(text::kP90),
            GetText(text::kLate) + QStringLiteral(" (%)")};
}
}  // namespace

// Several tables in one file, set apart by blank rows. Their widths differ: the hour and station
// tables have one leading column before the five wait columns, the dish table has two.
QByteArray csvDocument(const ServiceReport& r)
{
    QString out;
    out += csvRow({GetText(text::kTitle), r.day.toString(Qt::ISODate), windowText(r)});
    out += QStringLiteral("\r\n");
    const WaitFigures& t = r.total;
    out += csvRow({GetText(text::kLinesServed), QString::number(t.lines)});
    out += csvRow({GetText(text::kPortionsServed), formatPortions(t.portions)});
    out += csvRow({minutesHeader(text::kMedianWait), formatMinutes(t.medianSeconds)});
    out += csvRow({minutesHeader(text::kP90Wait), formatMinutes(t.p90Seconds)});
    out += csvRow({GetText(text::kServedLate) + QStringLiteral(" (%)"), latePercent(t)});
    out += csvRow({GetText(text::kLinesOpen), QString::number(r.openLines)});
    out += csvRow({minutesHeader(text::kLongestWaiting), formatMinutes(r.longestWaitingSeconds)});

    out += QStringLiteral("\r\n") + csvRow({GetText(text::kPerHour)});
    out += csvRow(QStringList{GetText(text::kHour)} + waitHeaders());
    // Every hour of the report gets a row, also one without lines; the HTML table leaves those
    // out.
    for (const HourFigures& h : r.hours)
        out += csvRow(QStringList{formatHour(h.hour)} + waitColumns(h.wait));

    out += QStringLiteral("\r\n") + csvRow({GetText(text::kPerStation)});
    out += csvRow(QStringList{GetText(text::kStation)} + waitHeaders());
    for (const StationFigures& s : r.stations)
        out += csvRow(QStringList{s.name} + waitColumns(s.wait));

    out += QStringLiteral("\r\n") + csvRow({GetText(text::kPerDish)});
    out += csvRow(QStringList{GetText(text::kDish), GetText(text::kStation)} + waitHeaders());
    for (const DishFigures& d : r.dishes)
        out += csvRow(QStringList{d.name, d.station} + waitColumns(d.wait));

    out += QStringLiteral("\r\n") + csvRow({GetText(text::kStillOpen)});
    out += csvRow({GetText(text::kDish), GetText(text::kTable), GetText(text::kOrdered), minutesHeader(text::kWaiting),
                   GetText(text::kUnserved)});
    // The order time is written with its full date in a fixed pattern, independent of the report's
    // day and of the language.
    for (const OpenLineFigures& o : r.longestOpen)
        out += csvRow({o.dish, o.table, o.ordered.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                       formatMinutes(static_cast<double>(o.waitingSeconds)), formatPortions(o.unserved)});
    // The mark is put before the encoded bytes. Without it a spreadsheet may read the UTF-8 text
    // in a local code page and garble Chinese names.
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

// ---- SVG chart ------------------------------------------------------------------------

namespace {
QString esc(const QString& text) { return text.toHtmlEscaped(); }

// A round step for about `count` grid lines up to `top`.
double niceStep(double top, int count)
{
    // The logarithm below has no finite value for 0, and a step of 0 would keep the grid loops
    // from ending.
    if (top <= 0)
        return 1;
    const double raw = top / count;
    // The power of ten at or below raw; the first of 1, 2, 5 or 10 times it that reaches raw is
    // the step. For top 130 and count 4, raw is 32.5 and power 10, so the step is 50.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * power)
            return m * power;
    // Reached only if rounding in the logarithm leaves raw just above ten times the power.
    return 10 * power;
}

// QString::number() ignores the user's locale, so the decimal sign is a point, as SVG coordinates
// require.
QString num(double v) { return QString::number(v, 'f', 1); }
}  // namespace

// Draws two scales over one plot area: lines served on the left axis, minutes on the right. Later
// elements cover earlier ones, so the order is grid, bars with their dots, the median line, then
// the base line.
QString svgChart(const ServiceReport& r, int width, int height)
{
    // Margins around the plot for the axis labels, the legend and the hour labels. At the default
    // 960 by 320 the plot is 840 wide and 244 high.
    const double left = 56, right = 64, top = 40, bottom = 36;
    const double plotW = width - left - right, plotH = height - top - bottom;
    int maxLines = 0;
    double maxMinutes = 0;
    for (const HourFigures& h : r.hours) {
        maxLines = std::max(maxLines, h.wait.lines);
        // Medians are held in seconds, while the axis and its step are in minutes.
        if (h.wait.medianSeconds)
            maxMinutes = std::max(maxMinutes, *h.wait.medianSeconds / 60.0);
    }
    // Lines are whole, so the step is too: a maximum of 1 gives a nice step of 0.5, which is
    // raised to 1.
    const double lineStep = std::max(1.0, std::ceil(niceStep(maxLines, 4)));
    // The axis ends on a full step: 130 lines with step 50 give 150. At least one step is kept,
    // because the heights below are divided by this value and a day without lines has a maximum of
    // 0.
    const double linesTop = std::max(lineStep, std::ceil(maxLines / lineStep) * lineStep);
    const double minuteStep = niceStep(std::max(1.0, maxMinutes), 4);
    // Same rounding for the minutes: a largest median of 7.5 gives step 2 and an axis up to 8.
    // Without a median the axis is still one step high.
    const double minutesTop = std::max(minuteStep, std::ceil(maxMinutes / minuteStep) * minuteStep);

    QString s;
    s +=
        QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\" "
                       "role=\"img\" font-family=\"'Noto Sans CJK SC','Microsoft YaHei',sans-serif\" font-size=\"13\">")
            .arg(width)
            .arg(height);
    s += QStringLiteral("<rect x=\"0\" y=\"0\" width=\"%1\" height=\"%2\" fill=\"#ffffff\"/>").arg(width).arg(height);
    // Grid and the two axes' labels.
    for (double v = 0; v <= linesTop + 0.001; v += lineStep) {
        // SVG's y grows downward, so 0 lies on the base line and linesTop at the upper margin.
        const double y = top + plotH - v / linesTop * plotH;
        s += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%2\" stroke=\"#dddddd\"/>")
                 .arg(num(left), num(y), num(left + plotW));
        s += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"end\" fill=\"#1f4e79\">%3</text>")
                 .arg(num(left - 6), num(y + 4), QString::number(v, 'f', 0));
    }
    // v is a sum of steps; the 0.001 keeps the top label when rounding puts the sum slightly above
    // minutesTop. These labels get no grid lines, since they may fall at other heights than those
    // of the left axis.
    for (double v = 0; v <= minutesTop + 0.001; v += minuteStep) {
        const double y = top + plotH - v / minutesTop * plotH;
        // The step can be a fraction here, such as 0.5, and the 'g' format shows decimals only
        // where there are some.
        s += QStringLiteral("<text x=\"%1\" y=\"%2\" fill=\"#b34700\">%3</text>")
                 .arg(num(left + plotW + 6), num(y + 4), QString::number(v, 'g', 4));
    }
    // The width is split into 24 hour slots, 35 each at the default size. Hours beyond 24 would
    // run out of the plot.
    const double slot = plotW / 24.0;
    QStringList points;
    for (size_t i = 0; i < r.hours.size(); ++i) {
        const HourFigures& h = r.hours[i];
        // The place comes from the position in r.hours and only the label from h.hour, so the
        // chart keeps the report's order of hours.
        const double x = left + slot * static_cast<double>(i);
        const double barH = h.wait.lines / linesTop * plotH;
        s += QStringLiteral("<rect class=\"bar\" x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"#5b9bd5\">"
                            "<title>%5: %6</title></rect>")
                 .arg(num(x + slot * 0.15), num(top + plotH - barH), num(slot * 0.7), num(barH), formatHour(h.hour),
                      QString::number(h.wait.lines));
        s += QStringLiteral("<text x=\"%1\" y=\"%2\" text-anchor=\"middle\" fill=\"#333333\">%3</text>")
                 .arg(num(x + slot / 2), num(top + plotH + 18), formatHour(h.hour));
        // An hour without a median gets no dot at 0, which would read as no wait. The line then
        // joins its neighbours straight across the gap.
        if (h.wait.medianSeconds) {
            // With an axis up to 8, a median of 450 seconds is 7.5 minutes: 228.75 of the 244
            // units up, so y is 55.25 at the default size.
            const double y = top + plotH - (*h.wait.medianSeconds / 60.0) / minutesTop * plotH;
            points << num(x + slot / 2) + QLatin1Char(',') + num(y);
            s += QStringLiteral("<circle class=\"median\" cx=\"%1\" cy=\"%2\" r=\"3.5\" fill=\"#ed7d31\"/>")
                     .arg(num(x + slot / 2), num(y));
        }
    }
    // A line needs two points; a single median shows as its dot alone.
    if (points.size() > 1)
        s += QStringLiteral("<polyline points=\"%1\" fill=\"none\" stroke=\"#ed7d31\" stroke-width=\"2\"/>")
                 .arg(points.join(QLatin1Char(' ')));
    // Drawn after the bars so that they do not cover the base line.
    s += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%2\" stroke=\"#666666\"/>")
             .arg(num(left), num(top + plotH), num(left + plotW));
    // Legend.
    s += QStringLiteral("<rect x=\"%1\" y=\"12\" width=\"14\" height=\"14\" fill=\"#5b9bd5\"/>"
                        "<text x=\"%2\" y=\"24\" fill=\"#1f4e79\">%3</text>")
             .arg(num(left), num(left + 20), esc(GetText(text::kLines)));
    s += QStringLiteral("<line x1=\"%1\" y1=\"19\" x2=\"%2\" y2=\"19\" stroke=\"#ed7d31\" stroke-width=\"2\"/>"
                        "<circle cx=\"%3\" cy=\"19\" r=\"3.5\" fill=\"#ed7d31\"/>"
                        "<text x=\"%4\" y=\"24\" fill=\"#b34700\">%5</text>")
             .arg(num(left + 160), num(left + 184), num(left + 172), num(left + 190),
                  esc(GetText(text::kMedianWait) + QStringLiteral(" (") + GetText(text::kMinutes) + QLatin1Char(')')));
    s += QStringLiteral("</svg>");
    return s;
}

// ---- HTML -----------------------------------------------------------------------------

namespace {
// Escapes each cell, as td() does. Callers must pass plain text, or an ampersand would show up as
// its entity.
QString th(const QStringList& cells)
{
    QString s = QStringLiteral("<tr>");
    for (const QString& c : cells)
        s += QStringLiteral("<th>") + esc(c) + QStringLiteral("</th>");
    return s + QStringLiteral("</tr>");
}

// One row: the first `textColumns` cells are texts, the others figures (right-aligned).
QString td(const QStringList& cells, int textColumns = 1)
{
    QString s = QStringLiteral("<tr>");
    for (int i = 0; i < cells.size(); ++i)
        s += (i < textColumns ? QStringLiteral("<td>") : QStringLiteral("<td class=\"n\">")) + esc(cells[i]) +
             QStringLiteral("</td>");
    return s + QStringLiteral("</tr>");
}

// The same five figures in the same order as waitColumns(), but through formatWait() and
// formatShare(). waitHeadings() must keep that order, and names no unit.
QStringList waitCells(const WaitFigures& w)
{
    return {QString::number(w.lines), formatPortions(w.portions), formatWait(w.medianSeconds), formatWait(w.p90Seconds),
            formatShare(w.lateShare())};
}

QStringList waitHeadings()
{
    return {GetText(text::kLines), GetText(text::kPortions), GetText(text::kMedian), GetText(text::kP90),
            GetText(text::kLate)};
}

// The page's lang attribute helps the browser choose the right glyphs for characters that Chinese
// scripts share. A language name other than the two tested here counts as Simplified Chinese.
QString htmlLanguage()
{
    const QString name = LanguageTable().languageName();
    if (name == QStringLiteral("English"))
        return QStringLiteral("en");
    if (name == QStringLiteral("繁體中文"))
        return QStringLiteral("zh-Hant");
    return QStringLiteral("zh-Hans");
}
}  // namespace

// Builds the page from top to bottom as one string; the open tags are closed by the literals
// further down, so a section has to be moved together with its closing tag.
QString htmlDocument(const ServiceReport& r)
{
    const QString title = GetText(text::kTitle) + QStringLiteral(" ") + r.day.toString(Qt::ISODate);
    QString s;
    s += QStringLiteral("<!DOCTYPE html>\n<html lang=\"%1\"><head><meta charset=\"utf-8\"><title>%2</title>\n")
             .arg(htmlLanguage(), esc(title));
    s += QStringLiteral(
        "<style>body{font-family:'Noto Sans CJK SC','Microsoft YaHei',sans-serif;margin:24px;color:#222}"
        "h1{font-size:24px;margin:0 0 4px}h2{font-size:18px;margin:24px 0 8px}.window{color:#555;margin:0 0 16px}"
        ".tiles{display:flex;flex-wrap:wrap;gap:12px}.tile{border:1px solid #ccd;border-radius:6px;padding:8px 14px;"
        "min-width:120px}.tile .k{color:#555;font-size:13px}.tile .v{font-size:24px;font-weight:600}"
        "table{border-collapse:collapse;font-size:14px}th,td{border:1px solid #ccd;padding:4px 10px}"
        "th{background:#eef2f8;text-align:left}td.n{text-align:right}</style>\n</head><body>\n");
    // Both texts go into one arg() call, which replaces in a single pass, so a "%2" inside a text
    // is left alone.
    s += QStringLiteral("<h1>%1</h1><p class=\"window\">%2</p>\n").arg(esc(title), esc(windowText(r)));
    const WaitFigures& t = r.total;
    const std::pair<int, QString> tiles[] = {
        {text::kLinesServed, QString::number(t.lines)},
        {text::kPortionsServed, formatPortions(t.portions)},
        {text::kMedianWait, formatWait(t.medianSeconds)},
        {text::kP90Wait, formatWait(t.p90Seconds)},
        {text::kServedLate, formatShare(t.lateShare())},
        {text::kLinesOpen, QString::number(r.openLines)},
        {text::kLongestWaiting, formatWait(r.longestWaitingSeconds)},
    };
    s += QStringLiteral("<div class=\"tiles\">");
    // Values are escaped here together with their labels, so the list above holds plain text.
    for (const auto& [id, value] : tiles)
        s += QStringLiteral("<div class=\"tile\"><div class=\"k\">%1</div><div class=\"v\">%2</div></div>")
                 .arg(esc(GetText(id)), esc(value));
    s += QStringLiteral("</div>\n");

    s += QStringLiteral("<h2>%1</h2>\n").arg(esc(GetText(text::kPerHour))) + svgChart(r) + QLatin1Char('\n');
    s += QStringLiteral("<table class=\"hours\">") + th(QStringList{GetText(text::kHour)} + waitHeadings());
    // Quiet hours are skipped to keep the table short; the chart above still gives them a slot.
    for (const HourFigures& h : r.hours)
        if (h.wait.lines > 0)
            s += td(QStringList{formatHour(h.hour)} + waitCells(h.wait));
    s += QStringLiteral("</table>\n");

    s += QStringLiteral("<h2>%1</h2>\n<table class=\"stations\">").arg(esc(GetText(text::kPerStation)));
    s += th(QStringList{GetText(text::kStation)} + waitHeadings());
    for (const StationFigures& st : r.stations)
        s += td(QStringList{st.name} + waitCells(st.wait));
    s += QStringLiteral("</table>\n");

    s += QStringLiteral("<h2>%1</h2>\n<table class=\"dishes\">").arg(esc(GetText(text::kPerDish)));
    s += th(QStringList{GetText(text::kDish), GetText(text::kStation)} + waitHeadings());
    // Dish and station are both texts, so two columns stay left-aligned instead of the default
    // one.
    for (const DishFigures& d : r.dishes)
        s += td(QStringList{d.name, d.station} + waitCells(d.wait), 2);
    s += QStringLiteral("</table>\n");

    s += QStringLiteral("<h2>%1</h2>\n<table class=\"open\">").arg(esc(GetText(text::kStillOpen)));
    s += th({GetText(text::kDish), GetText(text::kTable), GetText(text::kOrdered), GetText(text::kWaiting),
             GetText(text::kUnserved)});
    for (const OpenLineFigures& o : r.longestOpen)
        s += td({o.dish, o.table, formatOrdered(o.ordered, r.day), formatWait(static_cast<double>(o.waitingSeconds)),
                 formatPortions(o.unserved)},
                2);
    s += QStringLiteral("</table>\n</body></html>\n");
    return s;
}

// Tests the extension itself, so it does not depend on the caller having done so. error may be
// null.
bool writeReportFile(const ServiceReport& report, const QString& path, QString* error)
{
    const ExportFormat format = exportFormatOf(path);
    if (format == ExportFormat::None) {
        if (error)
            *error = reportText(text::kBadExtension, {path});
        return false;
    }
    // QSaveFile writes to a temporary file and puts it in place of the target on commit(). Leaving
    // this function without a commit keeps an earlier report unchanged.
    QSaveFile file(path);
    // The CSV is already encoded, with its mark; the page is encoded here as the UTF-8 its meta
    // tag declares.
    const QByteArray bytes = format == ExportFormat::Csv ? csvDocument(report) : htmlDocument(report).toUtf8();
    // The tests run in order and stop at the first failure. A short write counts as one, so
    // commit() is reached only with the whole document written.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = reportText(text::kWriteFailed, {path});
        return false;
    }
    return true;
}

}  // namespace qv::report
