#include "app/QuorvelApp.h"
#include "board/QuorvelDlgSession.h"
#include "tables/TableDialogLauncher.h"

#include <QApplication>

namespace {
// The table serving dialog's reprints. No print channel is prepared yet, so its printer
// list is empty and F2 says that no printer is chosen.
TableDlgEnvironment tableDialogEnvironment()
{
    TableDlgEnvironment environment;
    environment.printers = [] { return std::deque<PrinterInfo>{}; };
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
