// The report's rules without a database: percentiles, the service day, one copy per line,
// and how figures are written.
#include "report/ReportTexts.h"
#include "report/ServiceDay.h"
#include "report/ServiceFigures.h"

#include <gtest/gtest.h>

using namespace qv::report;

namespace {

// Checks the calculations behind the report on values built in memory, from the single rules up to
// a whole report. Percentiles and wait figures come first, then the mapping of moments and hours
// to a service day, then the removal of duplicate lines. computeReport is run on made-up rows to
// check sorting and limits, and the last test covers the written form of the figures. The tests
// share no state, and served lines are filled by position, so the order of the fields in
// ServedLine matters to them.
TEST(Percentile, LinearBetweenTheClosestRanks)
{
    struct Case {
        std::vector<double> values;
        double p;
        double expected;
    };
    // The rank is p x (n - 1), counted from 0. For five values and p = 0.9 it is 3.6, which gives
    // 1200 + 0.6 x (1800 - 1200) = 1560; for ten values it is 8.1, which gives 9.1.
    const Case cases[] = {
        {{42}, 0.5, 42},
        {{42}, 0.9, 42},
        {{10, 20}, 0.5, 15},
        {{10, 20}, 0.9, 19},
        {{240, 600, 720, 1200, 1800}, 0.5, 720},
        {{240, 600, 720, 1200, 1800}, 0.9, 1560},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.5, 5.5},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.9, 9.1},
        {{5, 5, 5}, 0.9, 5},
        {{1, 2, 3}, 0.0, 1},
        {{1, 2, 3}, 1.0, 3},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(*percentile(c.values, c.p), c.expected) << c.values.size() << " " << c.p;
    // No values give no percentile, so callers have to check before they read the result.
    EXPECT_FALSE(percentile({}, 0.5).has_value());
}

TEST(WaitFigures, CountsLinesPortionsLateAndNoNegativeWait)
{
    const ServedLine a{1, "2026-03-10 18:00:00", 300, 18, 2, false, 101, 1};
    const ServedLine b{2, "2026-03-10 18:10:00", -60, 18, 1.5, true, 101, 1};  // stamped before its order
    // The lines are passed by address, so a and b must outlive the call.
    const WaitFigures f = waitFigures({&a, &b});
    EXPECT_EQ(f.lines, 2);
    EXPECT_DOUBLE_EQ(f.portions, 3.5);
    // Late comes from the line's own flag and not from its wait: b counts as late although its
    // wait is taken as 0.
    EXPECT_EQ(f.late, 1);
    EXPECT_DOUBLE_EQ(*f.medianSeconds, 150);  // (0 + 300) / 2
    EXPECT_DOUBLE_EQ(*f.lateShare(), 0.5);
    // Without lines there is nothing to divide by, so the share is absent and not 0.
    EXPECT_FALSE(waitFigures({}).lateShare().has_value());
}

TEST(ServiceDay, RunsFromFourToFour)
{
    const QDate day(2026, 3, 10);
    EXPECT_EQ(serviceDayStart(day), QDateTime(day, QTime(4, 0)));
    EXPECT_EQ(serviceDayEnd(day), QDateTime(QDate(2026, 3, 11), QTime(4, 0)));
    struct Case {
        QDateTime moment;
        QDate day;
    };
    // The start at 04:00 belongs to the new day and the second before it to the old one. The last
    // case crosses a year: 01:00 on 1 January still counts for 31 December.
    for (const Case& c :
         {Case{QDateTime(day, QTime(3, 59, 59)), QDate(2026, 3, 9)}, Case{QDateTime(day, QTime(4, 0)), day},
          Case{QDateTime(day, QTime(23, 59)), day}, Case{QDateTime(QDate(2026, 3, 11), QTime(0, 10)), day},
          Case{QDateTime(QDate(2026, 1, 1), QTime(1, 0)), QDate(2025, 12, 31)}})
        EXPECT_EQ(serviceDayOf(c.moment), c.day) << c.moment.toString().toStdString();
    // The two functions must undo each other for the 24 hours. The index counts from 04:00, so
    // midnight is (0 + 20) mod 24 = 20.
    for (int hour = 0; hour < 24; ++hour)
        EXPECT_EQ(hourOfServiceIndex(serviceHourIndex(hour)), hour);
    EXPECT_EQ(serviceHourIndex(4), 0);
    EXPECT_EQ(serviceHourIndex(0), 20);
    EXPECT_EQ(serviceHourIndex(3), 23);
}

TEST(OneCopyPerLine, ServedWinsAndTheLaterServingCounts)
{
    ReportRows rows;
    rows.served = {{7, "2026-03-10 18:00:00", 100, 18, 1, false, 1, 1},
                   {7, "2026-03-10 18:30:00", 1900, 18, 1, true, 1, 1},
                   {7, "2026-03-10 18:10:00", 700, 18, 1, false, 1, 1},
                   {8, "2026-03-10 19:00:00", 60, 19, 1, false, 1, 1}};
    OpenLine open7;
    open7.id = 7;
    open7.unserved = 1;
    OpenLine open9a, open9b;
    open9a.id = open9b.id = 9;
    open9a.unserved = 2;
    open9b.unserved = 0.5;
    rows.open = {open7, open9a, open9b};
    keepOneCopyPerLine(rows);
    // The size is asserted because the lines below index into the list.
    ASSERT_EQ(rows.served.size(), 2u);
    EXPECT_EQ(rows.served[0].id, 7);
    EXPECT_EQ(rows.served[0].waitSeconds, 1900);
    EXPECT_TRUE(rows.served[0].late);
    ASSERT_EQ(rows.open.size(), 1u);
    EXPECT_EQ(rows.open[0].id, 9);
    EXPECT_DOUBLE_EQ(rows.open[0].unserved, 0.5);
}

TEST(ReportFigures, SlowestDishesFirstAndTenLongestOpenLines)
{
    ReportRequest request;
    request.day = QDate(2026, 3, 10);
    request.now = QDateTime(QDate(2026, 3, 10), QTime(22, 0));
    ReportRows rows;
    // Dish 100 + k waits k minutes: the slowest first means 112, 111, ... 100.
    for (int k = 0; k <= 12; ++k)
        rows.served.push_back({k + 1, "2026-03-10 20:00:00", k * 60, 20, 1, false, 100 + k, 1});
    for (int k = 0; k < 12; ++k) {
        OpenLine o;
        o.id = 100 + k;
        o.orderTime = QDateTime(QDate(2026, 3, 10), QTime(21, k));  // 21:00 waited longest
        o.unserved = 1;
        // Dish 100 is among the served ones, so the open lines bring no further dish into the
        // count of 13.
        o.menuItemId = 100;
        rows.open.push_back(o);
    }
    const ServiceReport r = computeReport(request, rows);
    ASSERT_EQ(r.dishes.size(), 13u);
    for (size_t i = 0; i < r.dishes.size(); ++i)
        EXPECT_EQ(r.dishes[i].menuItemId, 112 - static_cast<int>(i));
    // The rows hold no menu names, so the dish is shown by its number.
    EXPECT_EQ(r.dishes[0].name, QStringLiteral("#112"));  // not in the menu any more
    // The count covers the 12 open lines although only the longest waiting are listed: ids 100 to
    // 109, the ten ordered first.
    EXPECT_EQ(r.openLines, 12);
    ASSERT_EQ(r.longestOpen.size(), ServiceReport::kOpenListed);
    EXPECT_EQ(r.longestOpen.front().id, 100);
    EXPECT_EQ(r.longestOpen.front().waitingSeconds, 3600);
    EXPECT_EQ(*r.longestWaitingSeconds, 3600);
    EXPECT_EQ(r.longestOpen.back().id, 109);
}

TEST(ReportTexts, HowFiguresAreWritten)
{
    struct WaitCase {
        std::optional<double> seconds;
        const char* shown;
        const char* minutes;
    };
    // 59.6 s is rounded before it is split, giving 1:00 and not 0:60. Minutes run past 60 without
    // an hour part, and 725 / 60 = 12.08 is written as 12.1.
    for (const WaitCase& c :
         {WaitCase{std::nullopt, "–", ""}, WaitCase{0.0, "0:00", "0.0"}, WaitCase{59.6, "1:00", "1.0"},
          WaitCase{725.0, "12:05", "12.1"}, WaitCase{7500.0, "125:00", "125.0"}}) {
        EXPECT_EQ(formatWait(c.seconds), QString::fromUtf8(c.shown));
        EXPECT_EQ(formatMinutes(c.seconds), QString::fromLatin1(c.minutes));
    }
    EXPECT_EQ(formatShare(0.4), QStringLiteral("40.0%"));
    EXPECT_EQ(formatShare(2.0 / 3.0), QStringLiteral("66.7%"));
    EXPECT_EQ(formatShare(std::nullopt), QStringLiteral("–"));
    EXPECT_EQ(formatPortions(9), QStringLiteral("9"));
    EXPECT_EQ(formatPortions(1.5), QStringLiteral("1.50"));
    EXPECT_EQ(formatHour(0), QStringLiteral("00"));
    EXPECT_EQ(formatOrdered(QDateTime(QDate(2026, 3, 10), QTime(19, 30)), QDate(2026, 3, 10)), QStringLiteral("19:30"));
    // An order taken after midnight falls on another date than the service day, so the date is put
    // in front.
    EXPECT_EQ(formatOrdered(QDateTime(QDate(2026, 3, 11), QTime(0, 5)), QDate(2026, 3, 10)),
              QStringLiteral("03-11 00:05"));
}

}  // namespace
