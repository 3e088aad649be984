#include "report/ServiceDay.h"

namespace qv::report {

QDateTime serviceDayStart(const QDate& day) { return QDateTime(day, QTime(kServiceDayStartHour, 0)); }

QDateTime serviceDayEnd(const QDate& day) { return serviceDayStart(day.addDays(1)); }

QDate serviceDayOf(const QDateTime& moment)
{
    const QDate date = moment.date();
    return moment.time().hour() < kServiceDayStartHour ? date.addDays(-1) : date;
}

int serviceHourIndex(int hourOfDay) { return ((hourOfDay - kServiceDayStartHour) % 24 + 24) % 24; }

int hourOfServiceIndex(int index) { return (index + kServiceDayStartHour) % 24; }

}  // namespace qv::report
