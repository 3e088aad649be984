#include "report/ReportTexts.h"

#include "app/LanguageTable.h"

#include <cmath>

namespace qv::report {

QString reportText(int id, const QStringList& values)
{
    QString text = GetText(id);
    // The language files write their placeholders printf-style: one %s per value, in order.
    for (const QString& value : values)
        if (!qv::fillPlaceholder(text, QLatin1String("%s"), value))
            break;
    return text;
}

QString formatWait(std::optional<double> seconds)
{
    if (!seconds)
        return QStringLiteral("–");
    const qint64 whole = std::llround(std::max(0.0, *seconds));
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString formatMinutes(std::optional<double> seconds)
{
    if (!seconds)
        return {};
    return QString::number(std::max(0.0, *seconds) / 60.0, 'f', 1);
}

QString formatShare(std::optional<double> share)
{
    if (!share)
        return QStringLiteral("–");
    return QString::number(*share * 100.0, 'f', 1) + QLatin1Char('%');
}

QString formatPortions(double portions)
{
    if (std::abs(portions - std::round(portions)) < 0.000001)
        return QString::number(std::llround(portions));
    return QString::number(portions, 'f', 2);
}

QString formatHour(int hour) { return QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0')); }

QString formatOrdered(const QDateTime& ordered, const QDate& serviceDay)
{
    if (!ordered.isValid())
        return QStringLiteral("–");
    return ordered.date() == serviceDay ? ordered.toString(QStringLiteral("HH:mm"))
                                        : ordered.toString(QStringLiteral("MM-dd HH:mm"));
}

QString windowText(const ServiceReport& report)
{
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm");
    return reportText(text::kWindow, {report.from.toString(format), report.to.toString(format)}) +
           QStringLiteral(" · ") + GetText(report.allStations ? text::kAllStations : text::kThisStation);
}

}  // namespace qv::report
