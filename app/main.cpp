#include "app/QuorvelApp.h"
#include "board/QuorvelDlgSession.h"
#include "board/StationClose.h"
#include "settings/dialog/SetSystemDlg.h"
#include "tables/TableDialogLauncher.h"
#include "tickets/PrintWorker.h"

#include <QApplication>
#include <QPointer>
#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The station runs with its own folder as working folder (see README).
    QuorvelAppHooks hooks;
    // The settings dialog fills its printer and station lists only once the board found
    // the database.
    SetSystemDlgEnvironment settingsEnv;
    settingsEnv.databaseAvailable = board::DatabaseAvailable;
    hooks.runFirstRunSettings = [settingsEnv] {
        CSetSystemDlg firstRun(settingsEnv, true);
        firstRun.DoModal();
    };

    hooks.createBoard = [settingsEnv](const SetingIniInfo& settings) {
        BoardEnvironment env;
        // Served dishes leave the station as serving tickets for the POS print service.
        wireBoardPrinting(env);
        // Button 1002: the board's one settings dialog, made on first use as a child of the
        // board (so the board owns it and it stays above a full-screen board).
        auto dialog = std::make_shared<QPointer<CSetSystemDlg>>();
        env.showSettingsDialog = [settingsEnv, dialog] {
            if (!*dialog) {
                QWidget* board = QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                                   : QApplication::activeWindow();
                *dialog = new CSetSystemDlg(settingsEnv, false, board);
            }
            (*dialog)->DoModal();
        };
        // F4 and the table button: the dialog over the board, modally; its reprints go
        // through the print channel like the board's tickets.
        env.showTableDialog = [] {
            if (CQuorvelDlg* board = qv::tables::RunningBoard())
                qv::tables::ShowTableDialog(*board, qv::tables::PrintChannelReprints());
        };
        return makeBoardSession(settings, std::move(env));
    };
    // A system shutdown (SIGTERM), Ctrl+C and a closed terminal close like the close button.
    board::CloseStationOnTerminationSignals();
    CQuorvelApp quorvel(std::move(hooks));
    quorvel.InitInstance();
    // A print worker stuck past its bound keeps its ticket on disk; end without waiting on it.
    if (PrintWorkerAbandoned())
        std::_Exit(0);
    return 0;
}
