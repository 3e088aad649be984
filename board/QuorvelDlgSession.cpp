#include "board/QuorvelDlgSession.h"

#include "board/PrintBacklogNotice.h"
#include "controls/MessageBox.h"
#include "tickets/BoardPrinting.h"
#include "tickets/PrintChannel.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

namespace {
class BoardSession : public IBoardSession {
public:
    explicit BoardSession(BoardEnvironment environment) : m_environment(std::move(environment)) {}

    void runModal() override
    {
        // The board reads its own settings at start-up, like every reader of the files.
        m_board = std::make_unique<CQuorvelDlg>(m_environment);
        m_board->OnInitDialog();
        m_board->exec();
    }

    // The board's queue stays alive until the worker has ended: the application releases
    // the session (and the board) only after this returned.
    void stopPrintWorker() override
    {
        if (m_board)
            m_board->m_bRunning = false;
        if (m_environment.stopPrinting)
            m_environment.stopPrinting();
    }

private:
    BoardEnvironment m_environment;
    std::unique_ptr<CQuorvelDlg> m_board;
};

// Status messages of the print service, on the window thread. While one box is open the
// newest message waits for it; older waiting ones are replaced, since each tells the state
// of the printers at its time.
class StatusMessageBoxes {
public:
    void post(const QString& message)
    {
        QMetaObject::invokeMethod(
            qApp, [this, message] { show(message); }, Qt::QueuedConnection);
    }

private:
    void show(const QString& message)
    {
        if (m_showing) {
            m_waiting = message;
            return;
        }
        m_showing = true;
        QString text = message;
        for (;;) {
            ShowMsgBoxOk(text);
            if (m_waiting.isEmpty())
                break;
            text = std::exchange(m_waiting, QString());
        }
        m_showing = false;
    }

    bool m_showing = false;
    QString m_waiting;
};
}  // namespace

std::unique_ptr<IBoardSession> makeBoardSession(const SetingIniInfo&, BoardEnvironment environment)
{
    return std::make_unique<BoardSession>(std::move(environment));
}

void wireBoardPrinting(BoardEnvironment& environment)
{
    static StatusMessageBoxes boxes;  // lives as long as the program's status thread may post
    PrintChannelOptions options;
    options.showMessage = [](const QString& message) { boxes.post(message); };
    SetPrintChannelOptions(std::move(options));
    auto printing = std::make_shared<BoardPrinting>();
    environment.startPrinting = [printing](CQuorvelDlg& board) {
        printing->start(board.m_SetingIniInfo, board.m_printQueue, board.m_bRunning);
        // Slips held up by a failed delivery show as one notice on the board (the board owns it).
        if (printing->running() && !board.findChild<QLabel*>(QStringLiteral("printBacklogNotice")))
            new PrintBacklogNotice(&board, [printing] { return printing->backlog(); });
    };
    environment.stopPrinting = [printing] { printing->stop(); };
}
