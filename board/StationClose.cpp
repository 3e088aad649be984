/*
 * Ends the station on a termination signal: the handler logs the signal, the open modal dialogs
 * are cancelled from the top down, and the board's close handler runs last.
 */
#include "board/StationClose.h"

#include "app/Log.h"
#include "board/QuorvelDlg.h"
#include "platform/TerminationSignals.h"

#include <QApplication>

namespace board {
namespace {
CQuorvelDlg* runningBoard()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* board = dynamic_cast<CQuorvelDlg*>(widget))
            return board;
    return nullptr;
}
}  // namespace

void CloseStationOrderly()
{
    CQuorvelDlg* board = runningBoard();
    // Dialogs leave the modal stack as they hide; a bounded loop in case one refuses.
    for (int i = 0; i < 32; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == board)
            break;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        // A dialog may refuse; hiding it uncovers the one beneath. The pointer is used again only
        // while it is still the active modal widget, as closing may have deleted it.
        if (QApplication::activeModalWidget() == modal)
            modal->hide();
    }
    if (board)
        board->OnBnClickedClose();
}

void CloseStationOnTerminationSignals()
{
    qv::platform::closeOnTerminationSignals([](int number) {
        QV_INFO("Quorvel", "signal " << number << ": the station closes");
        CloseStationOrderly();
    });
}
}  // namespace board
