#include "app/QuorvelApp.h"
#include "board/QuorvelDlgSession.h"
#include "tables/TableDialogLauncher.h"
#include "tickets/PrintChannel.h"
#include "tickets/ServingDocument.h"

#include <QApplication>

namespace {
// The table serving dialog's reprints go to the printers of the print channel, through the
// same SendServingTicket as the board's tickets.
TableDlgEnvironment tableDialogEnvironment()
{
    TableDlgEnvironment environment;
    environment.printers = [] { return PrinterList(); };
    environment.sendServingTicket = [](const ServingTicketDocument& d) {
        SendServingTicket(d.printer, d.items, d.tableName, d.serial, d.employee, d.checkNumber, d.checkName,
                          d.guests, d.title, d.nameLabel, d.name2Label, d.quantityLabel, d.quantityLabel2,
                          d.unitLabel, d.descLabel, d.last);
    };
    return environment;
}
}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The station runs with its own folder as working folder (see README).
    QuorvelAppHooks hooks;
    hooks.createBoard = [](const SetingIniInfo& settings) {
        BoardEnvironment environment;
        // Served dishes leave the station as serving tickets for the POS print service.
        wireBoardPrinting(environment);
        // F4 and the table button: the dialog over the board, modally.
        environment.showTableDialog = [] {
            if (CQuorvelDlg* board = qv::tables::RunningBoard())
                qv::tables::ShowTableDialog(*board, tableDialogEnvironment());
        };
        return makeBoardSession(settings, std::move(environment));
    };
    CQuorvelApp quorvel(std::move(hooks));
    quorvel.InitInstance();
    return 0;
}
