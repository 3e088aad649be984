#pragma once
// Reads the rows of one report from the POS database over a connection of its own (so it
// can run on any thread), bounded by the request's time-outs. Read-only.
#include "report/ReportRecords.h"

namespace qv::report {

struct ReadResult {
    bool ok = false;
    QString error;  // the driver's message when the read failed
    ReportRows rows;
};

ReadResult readReportRows(const ReportRequest& request);

// A station whose print classes hold 0 serves every class.
bool servesEveryClass(const std::vector<int>& stationClasses);
// The request's stations: every class when asked for or when the station serves them all,
// else the station's own classes.
void chooseStations(ReportRequest& request, const std::vector<int>& stationClasses, bool allStations);

// The request's connection string with its login and read/write time-outs.
QString boundedConnectionString(const ReportRequest& request);

}  // namespace qv::report
