#pragma once
// The report's language texts (ids 340..379) and how its figures are written.
#include "report/ReportRecords.h"

#include <QString>
#include <optional>

namespace qv::report {

namespace text {
inline constexpr int kTitle = 340;
inline constexpr int kBoardButton = 341;
inline constexpr int kServiceDay = 342;
inline constexpr int kThisStation = 343;
inline constexpr int kAllStations = 344;
inline constexpr int kExportCsv = 345;
inline constexpr int kExportHtml = 346;
inline constexpr int kClose = 347;
inline constexpr int kLinesServed = 348;
inline constexpr int kPortionsServed = 349;
inline constexpr int kMedianWait = 350;
inline constexpr int kP90Wait = 351;
inline constexpr int kServedLate = 352;
inline constexpr int kLinesOpen = 353;
inline constexpr int kLongestWaiting = 354;
inline constexpr int kPerHour = 355;
inline constexpr int kPerStation = 356;
inline constexpr int kPerDish = 357;
inline constexpr int kStillOpen = 358;
inline constexpr int kHour = 359;
inline constexpr int kStation = 360;
inline constexpr int kDish = 361;
inline constexpr int kLines = 362;
inline constexpr int kPortions = 363;
inline constexpr int kMedian = 364;
inline constexpr int kP90 = 365;
inline constexpr int kLate = 366;
inline constexpr int kTable = 367;
inline constexpr int kOrdered = 368;
inline constexpr int kWaiting = 369;
inline constexpr int kUnserved = 370;
inline constexpr int kReading = 371;
inline constexpr int kReadFailed = 372;  // %1: the driver's message
inline constexpr int kSaved = 373;  // %1: the file
inline constexpr int kWriteFailed = 374;  // %1: the file
inline constexpr int kMinutes = 375;
inline constexpr int kWindow = 376;  // %1, %2: start and end of the service day
inline constexpr int kUsage = 377;
inline constexpr int kBadDate = 378;  // %1: what was given
inline constexpr int kBadExtension = 379;  // %1: the file
}  // namespace text

// GetText(id) with "%1", "%2" ... filled in (the language files write %s).
QString reportText(int id, const QStringList& values = {});

// A wait as minutes and seconds ("12:05", "125:00"); "–" when there is none.
QString formatWait(std::optional<double> seconds);
// A wait in minutes with one decimal ("12.1"); empty when there is none (CSV).
QString formatMinutes(std::optional<double> seconds);
// A share as a percentage with one decimal ("40.0%"); "–" when there is none.
QString formatShare(std::optional<double> share);
// A quantity: a whole number without decimals, else two decimals.
QString formatPortions(double portions);
// "04"..."03": an hour of the day.
QString formatHour(int hour);
// "HH:mm" on the service day, "MM-dd HH:mm" on another day.
QString formatOrdered(const QDateTime& ordered, const QDate& serviceDay);
// The service day's window and station choice, as the exports head it.
QString windowText(const ServiceReport& report);

}  // namespace qv::report
