#pragma once
// A restaurant's service day: from 04:00 to 04:00 the next morning, so the servings after
// midnight belong to the evening they finish.
#include <QDate>
#include <QDateTime>

namespace qv::report {

inline constexpr int kServiceDayStartHour = 4;

// Start (inclusive) and end (exclusive) of the service day `day`, local time.
QDateTime serviceDayStart(const QDate& day);
QDateTime serviceDayEnd(const QDate& day);
// The service day a moment belongs to (before 04:00: the day before).
QDate serviceDayOf(const QDateTime& moment);
// Position of an hour of the day in service order: 04 is 0, 03 is 23.
int serviceHourIndex(int hourOfDay);
int hourOfServiceIndex(int index);

}  // namespace qv::report
