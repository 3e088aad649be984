#pragma once
// The hourly chart of the report dialog (Qt Charts): bars of lines served per hour on the
// left axis, the median wait in minutes as a line on the right axis.
#include "report/ReportRecords.h"

#include <QChartView>

namespace qv::report {

class ReportChartView : public QChartView {
public:
    explicit ReportChartView(QWidget* parent = nullptr);
    // Shows the report's hours; an empty report shows empty hours.
    void showReport(const ServiceReport& report);
    void setTextPixelSize(int pixels);

private:
    int m_nTextPixels = 13;
};

}  // namespace qv::report
