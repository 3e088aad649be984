#include "app/QuorvelApp.h"
#include "board/QuorvelDlgSession.h"
#include "report/ReportCommand.h"
#include "report/dialog/ReportDlg.h"
#include "settings/dialog/SetSystemDlg.h"
#include "tables/TableDialogLauncher.h"

#include <QApplication>
#include <QPointer>
#include <memory>

int main(int argc, char** argv)
{
    // "--report DAY --out FILE": the day's service figures into a file, without a window.
    if (qv::report::isReportCommand(argc, argv))
        return qv::report::runReportCommand(argc, argv);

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
        // F6 and the report button: the speed-of-service report over the board, for this
        // station's print classes.
        env.showReportDialog = [](CQuorvelDlg& board) {
            qv::report::ReportDlgEnvironment reportEnv;
            const auto& classes = board.m_SetingIniInfo.ClassListChecked;
            reportEnv.stationClasses.assign(classes.begin(), classes.end());
            qv::report::CReportDlg dialog(std::move(reportEnv), &board);
            dialog.DoModal();
        };
        return makeBoardSession(settings, std::move(env));
    };
    CQuorvelApp quorvel(std::move(hooks));
    quorvel.InitInstance();
    return 0;
}
