#include "tables/TableDialogLauncher.h"

#include "app/TextNumbers.h"
#include "board/QuorvelDlg.h"

#include <QApplication>

namespace qv::tables {

void ShowTableDialog(CQuorvelDlg& board, const TableDlgEnvironment& environment)
{
    CTableDlg dialog(&board, environment);
    // After the board's start-up, DetailTime holds the order window start.
    dialog.m_strWindowStart = board.m_SetingIniInfo.DetailTime;
    dialog.m_nPrintCount = qv::ToInt(board.m_SetingIniInfo.PrintCount);
    dialog.DoModal();
}

CQuorvelDlg* RunningBoard()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* board = dynamic_cast<CQuorvelDlg*>(widget)) return board;
    return nullptr;
}

}  // namespace qv::tables
