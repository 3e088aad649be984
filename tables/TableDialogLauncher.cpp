#include "tables/TableDialogLauncher.h"

#include "app/TextNumbers.h"
#include "board/QuorvelDlg.h"
#include "tickets/PrintChannel.h"
#include "tickets/ServingDocument.h"

#include <QApplication>

namespace qv::tables {

TableDlgEnvironment PrintChannelReprints()
{
    TableDlgEnvironment environment;
    environment.printers = [] { return PrinterList(); };
    environment.sendServingTicket = [](const ServingTicketDocument& d) {
        // Through the board's print queue, like the board's own tickets: kept on disk until
        // delivered, retried while the print folder or the database is away.
        CQuorvelDlg* board = RunningBoard();
        if (!board || board->m_printQueue.folder().isEmpty()) {
            SendServingTicket(d.printer, d.items, d.tableName, d.serial, d.employee, d.checkNumber, d.checkName,
                              d.guests, d.title, d.nameLabel, d.name2Label, d.quantityLabel, d.quantityLabel2,
                              d.unitLabel, d.descLabel, d.last);
            return;
        }
        ServingTicket t;
        t.items = d.items;
        t.tableName = d.tableName;
        t.serial = d.serial;
        t.employee = d.employee;
        t.checkNumber = d.checkNumber;
        t.checkName = d.checkName;
        t.guests = d.guests;
        t.title = d.title;
        t.reprint = true;
        t.labels = {d.nameLabel, d.name2Label, d.quantityLabel, d.quantityLabel2, d.unitLabel, d.descLabel};
        t.printer = d.printer;
        t.last = d.last;
        board->m_printQueue.push(std::move(t));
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

CQuorvelDlg* RunningBoard()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* board = dynamic_cast<CQuorvelDlg*>(widget))
            return board;
    return nullptr;
}

}  // namespace qv::tables
