#pragma once
// One service day (2026-03-10, 04:00 to 04:00) of a small restaurant, with answers worked
// out by hand:
//
//   served (wait in s)  L1 240 (18:04)   L2 600 late (18:20)   L3 720, served in two parts,
//                       completed 19:12  H1 1200 late, 23:50 -> 00:10 across midnight
//                       H2 1800 (12:30)          sorted: 240 600 720 1200 1800
//   median 720, 90th percentile 1200 + 0.6 x 600 = 1560, late 2 of 5, portions 9
//   per hour of serving: 12 -> 1 line; 18 -> 2 (median 420); 19 -> 1; 00 -> 1
//   Hot (class 1): 240 600 1200 -> median 600, p90 1080, late 2/3; Cold (class 2): 720 1800
//   -> median 1260, p90 1692
//   open: L4 (19:30, 1 of 2 served, table A01) and H5 (20:00, 2 unserved, table B02)
// L1..L4 live in order_detail, H1..H5 in history_order_detail.
#include "report/ReportRecords.h"

#include <QString>

namespace reportfixture {
inline const QDate kDay(2026, 3, 10);
// "Now" for the open lines: 01:00 the next morning, still the same service day.
inline const QDateTime kNow(QDate(2026, 3, 11), QTime(1, 0));

void loadCatalogue();  // dishes 101 (Hot), 102 (Cold), 103 (Hot), condiment 900; two orders
void loadDay();  // the catalogue and the lines above
// One order line row: table "order_detail" or "history_order_detail"; end and ordered as
// "yyyy-MM-dd HH:mm:ss" (end may be "NULL").
QString line(const char* table, int id, int head, double ready, const QString& end, int item, const QString& ordered,
             double quantity, int belongsTo = 0, int isSend = 1, int returned = 0);
qv::report::ReportRequest request(bool allStations = true);
}  // namespace reportfixture
