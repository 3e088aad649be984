#pragma once
// The records of the speed-of-service report: what one report asks for, the rows it reads
// from the POS database, and the figures made from them.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace qv::report {

// What one report reads.
struct ReportRequest {
    QDate day;  // the service day (ServiceDay.h)
    bool allStations = true;  // every print class, or only printClasses
    std::vector<int> printClasses;  // this station's print classes when allStations is false
    QDateTime now;  // open lines have waited until this moment
    QString connectionString = QStringLiteral("DSN=brisko_pos;");
    // Bounds of the report's own connection (the read runs on a thread of its own, but
    // nothing waits forever).
    int loginTimeoutSeconds = 5;
    int readTimeoutSeconds = 10;  // a day reads in well under a second
};

// One line served within the day, as read (order_detail and history_order_detail alike).
struct ServedLine {
    qint64 id = 0;  // order_detail_id
    QString endTime;  // "yyyy-MM-dd HH:mm:ss": its last serving
    qint64 waitSeconds = 0;
    int hour = 0;  // hour of day of its last serving, 0..23
    double portions = 0;  // |ready_qty|
    bool late = false;  // ready_qty stored negative
    int menuItemId = 0;
    int printClass = 0;
};

// One line ordered within the day that is not finished yet.
struct OpenLine {
    qint64 id = 0;
    QDateTime orderTime;
    double unserved = 0;  // quantity - |ready_qty|
    int menuItemId = 0;
    int printClass = 0;
    QString tableName;
};

struct DishName {
    QString name1;
    QString name2;
    int printClass = 0;
};

// Everything one report reads.
struct ReportRows {
    std::vector<ServedLine> served;
    std::vector<OpenLine> open;
    std::map<int, DishName> dishes;  // by menu item id
    std::map<int, QString> stations;  // print class names by id
};

// Lines, portions and the wait of a set of served lines. The percentiles are empty
// without lines.
struct WaitFigures {
    int lines = 0;
    double portions = 0;
    int late = 0;
    std::optional<double> medianSeconds;
    std::optional<double> p90Seconds;
    std::optional<double> lateShare() const
    {
        return lines > 0 ? std::optional<double>(static_cast<double>(late) / lines) : std::nullopt;
    }
};

struct HourFigures {
    int hour = 0;  // of the day, 0..23
    WaitFigures wait;
};

struct StationFigures {
    int printClass = 0;
    QString name;
    WaitFigures wait;
};

struct DishFigures {
    int menuItemId = 0;
    QString name;
    QString station;
    WaitFigures wait;
};

struct OpenLineFigures {
    qint64 id = 0;
    QString dish;
    QString table;
    QDateTime ordered;
    qint64 waitingSeconds = 0;
    double unserved = 0;
};

struct ServiceReport {
    QDate day;
    QDateTime from;  // the service day's window [from, to)
    QDateTime to;
    QDateTime now;
    bool allStations = true;
    WaitFigures total;
    std::vector<HourFigures> hours;  // 24, in service order (the day's first hour first)
    std::vector<StationFigures> stations;  // slowest first
    std::vector<DishFigures> dishes;  // slowest first
    int openLines = 0;
    double openPortions = 0;
    std::optional<qint64> longestWaitingSeconds;
    std::vector<OpenLineFigures> longestOpen;  // the longest waiting first, at most kOpenListed
    static constexpr size_t kOpenListed = 10;
};

}  // namespace qv::report
