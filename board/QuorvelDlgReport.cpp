// CQuorvelDlg: the speed-of-service report (F6 and button 1096).
#include "board/QuorvelDlg.h"

#include "app/Guard.h"

void CQuorvelDlg::OnBnClickedReport()
{
    QV_GUARD_VOID("CQuorvelDlg::OnBnClickedReport", [&] {
        // The report reads on a thread and connection of its own, so it opens whether or
        // not the board reached the database; the board's timers keep running meanwhile.
        if (m_env.showReportDialog)
            m_env.showReportDialog(*this);
        focusSearchEdit();
    });
}
