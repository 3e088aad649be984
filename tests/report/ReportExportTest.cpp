// The exports of the hand-worked day: the CSV's cells, the HTML page standing alone with
// its chart, and the file written whole or not at all.
#include "app/LanguageTable.h"
#include "report/ReportExport.h"
#include "report/ReportReader.h"
#include "report/ReportTexts.h"
#include "report/ServiceFigures.h"
#include "tests/report/ReportFixture.h"
#include "tests/support/TestPosDb.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv::report;
namespace fx = reportfixture;

namespace {

// Turns the fixture's rows into a report and checks what the exports make of it. dayReport reloads
// the database, reads the rows for a day and computes the report; the tests then pass it to
// csvDocument, htmlDocument or writeReportFile. CSV output goes back through parseCsv and
// rowAfter, so the tests compare cells by section and first cell rather than by position in the
// text. HTML is searched as plain text. A failed read is reported with EXPECT, because ASSERT
// cannot leave a function that returns a value.
ServiceReport dayReport(QDate day = fx::kDay)
{
    fx::loadDay();
    ReportRequest request = fx::request();
    request.day = day;
    ReadResult read = readReportRows(request);
    EXPECT_TRUE(read.ok) << read.error.toStdString();
    return computeReport(request, std::move(read.rows));
}

// The CSV as rows of cells (quoted cells unquoted).
QList<QStringList> parseCsv(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
    // Left in place, the byte order mark would become part of the first cell, which would then
    // match no key.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one: the written cell "Grill, ""west"""
            // comes back as Grill, "west". The extra step of i skips the second quote, which would
            // otherwise close the cell.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                cell += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row << cell;
            cell.clear();
        } else if (c == QLatin1Char('\n')) {
            // A row is stored only when its newline is read, so the last row needs one too.
            // Carriage returns outside quotes are dropped further down, so both kinds of line
            // ending give the same cells.
            row << cell;
            cell.clear();
            rows << row;
            row.clear();
        } else if (c != QLatin1Char('\r')) {
            cell += c;
        }
    }
    return rows;
}

// The first row whose first cell is `key`, after the row that holds `section` alone.
QStringList rowAfter(const QList<QStringList>& rows, const QString& section, const QString& key)
{
    // With no section given, the search starts at the first row.
    bool inSection = section.isEmpty();
    for (const QStringList& row : rows) {
        if (!inSection) {
            // The heading row itself is never returned, because the search goes on with the row
            // after it. It does not stop at the next heading either, so a key missing from its own
            // section can still match in a later one.
            inSection = row.size() == 1 && row[0] == section;
            continue;
        }
        if (!row.isEmpty() && row[0] == key)
            return row;
    }
    // On an empty list value(1) gives an empty string, so a missing row shows up as a failed
    // comparison and not as a crash.
    return {};
}

TEST(ReportCsv, HoldsTheDaysFigures)
{
    const QByteArray csv = csvDocument(dayReport());
    ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    const QList<QStringList> rows = parseCsv(csv);
    using namespace qv::report::text;
    // Rows that hold a wait carry the unit in their first cell, so the key is the caption followed
    // by the word for minutes in brackets.
    const auto minutes = [](int id) { return GetText(id) + QStringLiteral(" (") + GetText(kMinutes) + ')'; };
    EXPECT_EQ(rowAfter(rows, {}, GetText(kLinesServed)).value(1), QStringLiteral("5"));
    EXPECT_EQ(rowAfter(rows, {}, GetText(kPortionsServed)).value(1), QStringLiteral("9"));
    // 720 s / 60 = 12.0, and below it 1560 s / 60 = 26.0.
    EXPECT_EQ(rowAfter(rows, {}, minutes(kMedianWait)).value(1), QStringLiteral("12.0"));
    EXPECT_EQ(rowAfter(rows, {}, minutes(kP90Wait)).value(1), QStringLiteral("26.0"));
    EXPECT_EQ(rowAfter(rows, {}, GetText(kServedLate) + QStringLiteral(" (%)")).value(1), QStringLiteral("40.0"));
    EXPECT_EQ(rowAfter(rows, {}, GetText(kLinesOpen)).value(1), QStringLiteral("2"));
    // L4 was ordered at 19:30 and "now" is 01:00, which makes 5 h 30 min, or 330 minutes.
    EXPECT_EQ(rowAfter(rows, {}, minutes(kLongestWaiting)).value(1), QStringLiteral("330.0"));

    // Hour, lines, portions, median, p90, late %: all 24 hours, the empty ones blank.
    EXPECT_EQ(rowAfter(rows, GetText(kPerHour), QStringLiteral("18")),
              (QStringList{"18", "2", "3", "7.0", "9.4", "50.0"}));
    // Only H1 was served in this hour, after 1200 s, so the median and the 90th percentile are
    // both 20.0. The hour 18 above has waits of 240 and 600 s: the 90th percentile is 240 + 0.9 x
    // 360 = 564 s, or 9.4 minutes.
    EXPECT_EQ(rowAfter(rows, GetText(kPerHour), QStringLiteral("00")),
              (QStringList{"00", "1", "1", "20.0", "20.0", "100.0"}));
    EXPECT_EQ(rowAfter(rows, GetText(kPerHour), QStringLiteral("05")), (QStringList{"05", "0", "0", "", "", ""}));
    // Waits of 720 and 1800 s give a median of 1260 s (21.0) and a 90th percentile of 720 + 0.9 x
    // 1080 = 1692 s (28.2). The portions are 3 + 2.
    EXPECT_EQ(rowAfter(rows, GetText(kPerStation), QStringLiteral("Cold")),
              (QStringList{"Cold", "2", "5", "21.0", "28.2", "0.0"}));
    // The dish with a '/' and a name that needs no quoting; the slowest first.
    const QStringList firstDish = rowAfter(rows, GetText(kPerDish), GetText(kDish));
    // The key is a column caption, so the row found is the head of the table and not a dish.
    EXPECT_FALSE(firstDish.isEmpty());
    EXPECT_EQ(rowAfter(rows, GetText(kPerDish), QStringLiteral("凉皮 / Cold Noodles")).value(2), QStringLiteral("2"));
    const QStringList open = rowAfter(rows, GetText(kStillOpen), QStringLiteral("凉皮 / Cold Noodles"));
    EXPECT_EQ(open, (QStringList{"凉皮 / Cold Noodles", "A01", "2026-03-10 19:30:00", "330.0", "1"}));
}

TEST(ReportCsv, CellsThatNeedQuotingOrCouldRunAsFormulas)
{
    // No line of the fixture falls on this day; the two stations added by hand have empty figures,
    // as only their names matter here.
    ServiceReport r = dayReport(QDate(2026, 3, 12));
    r.stations.push_back(StationFigures{7, QStringLiteral("Grill, \"west\""), {}});
    r.stations.push_back(StationFigures{8, QStringLiteral("=HYPERLINK(\"x\")"), {}});
    const QList<QStringList> rows = parseCsv(csvDocument(r));
    EXPECT_FALSE(rowAfter(rows, GetText(text::kPerStation), QStringLiteral("Grill, \"west\"")).isEmpty());
    // The leading apostrophe makes a spreadsheet take the cell as text instead of running it.
    EXPECT_FALSE(rowAfter(rows, GetText(text::kPerStation), QStringLiteral("'=HYPERLINK(\"x\")")).isEmpty());
}

TEST(ReportHtml, StandsAloneWithTheChart)
{
    ServiceReport r = dayReport();
    r.dishes.front().name = QStringLiteral("<b>Fish & Chips</b>");
    const QString html = htmlDocument(r);
    EXPECT_TRUE(html.startsWith(QStringLiteral("<!DOCTYPE html>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    // Nothing loaded from elsewhere: no scripts, style sheets, pictures or frames.
    for (const char* outside : {"<script", "<link", "<img", "<iframe", "src=", "url("})
        EXPECT_FALSE(html.contains(QLatin1String(outside), Qt::CaseInsensitive)) << outside;
    // Escaping the ampersand after the angle brackets would escape their entities a second time
    // and fail this match.
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;Fish &amp; Chips&lt;/b&gt;")));
    EXPECT_FALSE(html.contains(QStringLiteral("<b>Fish")));

    ASSERT_EQ(html.count(QStringLiteral("<svg")), 1);
    // Hours without lines keep their bar, so the count does not depend on the data; only the
    // median dots do.
    EXPECT_EQ(html.count(QStringLiteral("<rect class=\"bar\"")), 24);
    EXPECT_EQ(html.count(QStringLiteral("<circle class=\"median\"")), 4);  // the four hours with lines
    // The figures as shown: median 12:00, 90th percentile 26:00, 40.0% late.
    for (const char* figure : {">12:00<", ">26:00<", ">40.0%<", ">5<", ">9<", ">330:00<"})
        EXPECT_TRUE(html.contains(QLatin1String(figure))) << figure;
    // The tallest bar is the hour with two lines, the full plot height.
    const QRegularExpression bar(QStringLiteral("<rect class=\"bar\" x=\"[0-9.]+\" y=\"[0-9.]+\" width=\"[0-9.]+\" "
                                                "height=\"([0-9.]+)\" fill=\"#5b9bd5\"><title>18: 2</title>"));
    // The pattern fixes the order of the attributes and the colour as well, so a change to either
    // fails here before the height is compared.
    const QRegularExpressionMatch tallest = bar.match(html);
    ASSERT_TRUE(tallest.hasMatch());
    EXPECT_EQ(tallest.captured(1), QStringLiteral("244.0"));  // 320 less the top and bottom margins
}

TEST(ReportHtml, AnEmptyDayStillMakesAPage)
{
    const ServiceReport r = dayReport(QDate(2026, 3, 12));
    const QString html = htmlDocument(r);
    EXPECT_EQ(html.count(QStringLiteral("<rect class=\"bar\"")), 24);
    EXPECT_EQ(html.count(QStringLiteral("<circle class=\"median\"")), 0);
    // The dash stands where a figure has no value, such as the median of no lines; counts are
    // still written as 0.
    EXPECT_TRUE(html.contains(QStringLiteral(">–<")));
    const QList<QStringList> rows = parseCsv(csvDocument(r));
    EXPECT_EQ(rowAfter(rows, {}, GetText(text::kLinesServed)).value(1), QStringLiteral("0"));
}

TEST(ReportFile, FormatByExtensionAndWholeOrNothing)
{
    const ServiceReport r = dayReport();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // `starts` is compared only when a file was written, so the refused cases leave it empty.
    struct Case {
        const char* name;
        bool written;
        const char* starts;
    };
    // The extension is matched without regard to case. An unknown one, none at all and a folder
    // that does not exist are refused.
    for (const Case& c : {Case{"day.csv", true, "\xEF\xBB\xBF"}, Case{"day.HTML", true, "<!DOCTYPE html>"},
                          Case{"day.htm", true, "<!DOCTYPE html>"}, Case{"day.pdf", false, ""}, Case{"day", false, ""},
                          Case{"missing-folder/day.csv", false, ""}}) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QString error;
        // The return value, the error text and the file on disk have to agree: a refusal gives a
        // message and leaves no file behind.
        EXPECT_EQ(writeReportFile(r, path, &error), c.written) << c.name;
        EXPECT_EQ(error.isEmpty(), c.written) << c.name;
        QFile file(path);
        EXPECT_EQ(file.exists(), c.written) << c.name;
        if (c.written && file.open(QIODevice::ReadOnly))
            EXPECT_TRUE(file.readAll().startsWith(c.starts)) << c.name;
    }
}

}  // namespace
