#include "report/dialog/ReportChart.h"

#include "app/LanguageTable.h"
#include "report/ReportTexts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <cmath>

namespace qv::report {

ReportChartView::ReportChartView(QWidget* parent) : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    // The view comes with a chart of its own, which setChart() gives up without deleting.
    QChart* initial = this->chart();
    setChart(new QChart());
    delete initial;
    chart()->legend()->setAlignment(Qt::AlignTop);
    chart()->setMargins(QMargins(4, 4, 4, 4));
}

void ReportChartView::setTextPixelSize(int pixels) { m_nTextPixels = std::max(8, pixels); }

void ReportChartView::showReport(const ServiceReport& report)
{
    auto* chart = new QChart();
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->legend()->setAlignment(Qt::AlignTop);
    QFont font = this->font();
    font.setPixelSize(m_nTextPixels);
    chart->legend()->setFont(font);

    auto* bars = new QBarSet(GetText(text::kLines));
    bars->setColor(QColor(0x5b, 0x9b, 0xd5));
    auto* median = new QLineSeries();
    median->setName(GetText(text::kMedianWait) + QStringLiteral(" (") + GetText(text::kMinutes) + QLatin1Char(')'));
    median->setColor(QColor(0xed, 0x7d, 0x31));
    median->setPointsVisible(true);
    QStringList hours;
    int maxLines = 0;
    double maxMinutes = 0;
    for (size_t i = 0; i < report.hours.size(); ++i) {
        const HourFigures& h = report.hours[i];
        hours << formatHour(h.hour);
        *bars << h.wait.lines;
        maxLines = std::max(maxLines, h.wait.lines);
        if (h.wait.medianSeconds) {
            median->append(static_cast<double>(i), *h.wait.medianSeconds / 60.0);
            maxMinutes = std::max(maxMinutes, *h.wait.medianSeconds / 60.0);
        }
    }
    auto* barSeries = new QBarSeries();
    barSeries->append(bars);
    barSeries->setBarWidth(0.7);
    chart->addSeries(barSeries);
    chart->addSeries(median);

    auto* hourAxis = new QBarCategoryAxis();
    hourAxis->append(hours);
    hourAxis->setLabelsFont(font);
    chart->addAxis(hourAxis, Qt::AlignBottom);
    barSeries->attachAxis(hourAxis);
    median->attachAxis(hourAxis);

    auto* linesAxis = new QValueAxis();
    linesAxis->setRange(0, std::max(4, maxLines + (4 - maxLines % 4) % 4));
    linesAxis->setTickCount(5);
    linesAxis->setLabelFormat(QStringLiteral("%d"));
    linesAxis->setLabelsFont(font);
    linesAxis->setLabelsColor(QColor(0x1f, 0x4e, 0x79));
    chart->addAxis(linesAxis, Qt::AlignLeft);
    barSeries->attachAxis(linesAxis);

    auto* minutesAxis = new QValueAxis();
    minutesAxis->setRange(0, std::max(4.0, std::ceil(maxMinutes / 4.0) * 4.0));
    minutesAxis->setTickCount(5);
    minutesAxis->setLabelFormat(QStringLiteral("%.0f"));
    minutesAxis->setLabelsFont(font);
    minutesAxis->setLabelsColor(QColor(0xb3, 0x47, 0x00));
    minutesAxis->setGridLineVisible(false);
    chart->addAxis(minutesAxis, Qt::AlignRight);
    median->attachAxis(minutesAxis);

    QChart* old = this->chart();
    setChart(chart);
    delete old;
}

}  // namespace qv::report
