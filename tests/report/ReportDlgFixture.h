#pragma once
// The report dialog's tests: the hand-worked day's station and clock, and the wait for a read.
#include "report/dialog/ReportDlg.h"
#include "tests/report/ReportFixture.h"
#include "tests/support/WaitUntil.h"

namespace reportfixture {

inline qv::report::ReportDlgEnvironment fixtureEnvironment()
{
    qv::report::ReportDlgEnvironment env;
    env.stationClasses = {1};
    env.clock = [] { return kNow; };
    return env;
}

// Until the dialog's read has ended (it runs on a thread of its own). The deadline is wide:
// under the thread sanitizer the first painting of the chart alone can take many seconds.
inline bool waitForRead(const qv::report::CReportDlg& dlg)
{
    return qv::test::waitUntil([&] { return !dlg.reading(); }, 60000);
}

}  // namespace reportfixture
