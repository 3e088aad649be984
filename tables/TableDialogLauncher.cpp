#include "tables/TableDialogLauncher.h"

#include "app/TextNumbers.h"
#include "board/QuorvelDlg.h"
#include "tickets/PrintChannel.h"
#include "tickets/ServingDocument.h"

namespace qv::tables {

TableDlgEnvironment PrintChannelReprints(PrintQueue* boardQueue)
{
    TableDlgEnvironment environment;
    environment.printers = [] { return PrinterList(); };
    environment.sendServingTicket = [boardQueue](const ServingTicket& ticket) {
        // Through the board's print queue, like the board's own tickets: kept on disk until
        // delivered, retried while the print folder or the database is away.
        if (!boardQueue || boardQueue->folder().isEmpty()) {
            SendServingTicket(ticket.printer, ticket, ticket.last);
            return;
        }
        boardQueue->push(ticket);
    };
    return environment;
}

void ShowTableDialog(CQuorvelDlg& board, const TableDlgEnvironment& environment)
{
    CTableDlg dialog(&board, environment);
    // After the board's start-up, DetailTime holds the order window start.
    dialog.m_strWindowStart = board.m_SetingIniInfo.DetailTime;
    dialog.m_nPrintCount = qv::ToInt(board.m_SetingIniInfo.PrintCount);
    dialog.DoModal();
}

}  // namespace qv::tables
