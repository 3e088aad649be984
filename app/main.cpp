#include "app/ErrorLog.h"
#include "app/QuorvelApp.h"
#include "board/QuorvelDlgSession.h"
#include "board/StationClose.h"
#include "report/ReportCommand.h"
#include "report/dialog/ReportDlg.h"
#include "settings/dialog/SetSystemDlg.h"
#include "platform/ProgramFolder.h"
#include "platform/StationFolder.h"
#include "tables/TableDialogLauncher.h"
#include "tickets/PrintWorker.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <cstdio>
#include <QPointer>
#include <memory>

namespace {
// First thing of a run: the program's folder becomes the working folder, so pictures,
// sounds and texts are found whatever folder the station was started from, and the files
// it writes go to its station data folder (README, "Where a station keeps its files").
void enterStationFolders()
{
    const QString programFolder = qv::platform::programFolder();
    const QString dataFolder =
        qv::platform::chooseStationDataFolder(programFolder, qEnvironmentVariable("QUORVEL_HOME"),
                                              QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    QString problem;
    if (!qv::platform::prepareStationDataFolder(dataFolder, programFolder, &problem))
        std::fprintf(stderr, "Quorvel: %s\n", problem.toLocal8Bit().constData());
    if (!programFolder.isEmpty() && !QDir::setCurrent(programFolder))
        std::fprintf(stderr, "Quorvel: cannot enter %s\n", programFolder.toLocal8Bit().constData());
    qv::platform::setStationDataFolder(dataFolder);
    qv::errorlog::setBaseFolder(dataFolder);
}
}  // namespace

int main(int argc, char** argv)
{
    const QString callerFolder = QDir::currentPath();
    enterStationFolders();
    // "--report DAY --out FILE": the day's service figures into a file, without a window.
    if (qv::report::isReportCommand(argc, argv))
        return qv::report::runReportCommand(argc, argv, callerFolder);

    QApplication app(argc, argv);
    QuorvelAppHooks hooks;
    // The settings dialog fills its printer and station lists only once the board found
    // the database.
    SetSystemDlgEnvironment settingsEnv;
    settingsEnv.databaseAvailable = board::DatabaseAvailable;
    hooks.runFirstRunSettings = [settingsEnv] {
        // No board has looked for the database yet: the first start's dialog tries it
        // itself (bounded by the connection's time-outs) to list printers and stations.
        SetSystemDlgEnvironment firstRunEnv = settingsEnv;
        firstRunEnv.databaseAvailable = nullptr;
        CSetSystemDlg firstRun(firstRunEnv, true);
        firstRun.DoModal();
    };

    hooks.createBoard = [settingsEnv](const SetingIniInfo& settings) {
        BoardEnvironment env;
        // Served dishes leave the station as serving tickets for the POS print service.
        wireBoardPrinting(env);
        // Button 1002: the board's one settings dialog, made on first use as a child of the
        // board (so the board owns it and it stays above a full-screen board).
        auto dialog = std::make_shared<QPointer<CSetSystemDlg>>();
        env.showSettingsDialog = [settingsEnv, dialog](CQuorvelDlg& board) {
            if (!*dialog)
                *dialog = new CSetSystemDlg(settingsEnv, false, &board);
            (*dialog)->DoModal();
        };
        // F4 and the table button: the dialog over the board, modally; its reprints go
        // through the board's print queue like the board's tickets.
        env.showTableDialog = [](CQuorvelDlg& board) {
            qv::tables::ShowTableDialog(board, qv::tables::PrintChannelReprints(&board.m_printQueue));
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
    // A system shutdown (SIGTERM), Ctrl+C and a closed terminal close like the close button.
    board::CloseStationOnTerminationSignals();
    CQuorvelApp quorvel(std::move(hooks));
    quorvel.InitInstance();
    // A print worker stuck past its bound keeps its ticket on disk; end without waiting on it.
    if (PrintWorkerAbandoned())
        std::_Exit(0);
    return 0;
}
