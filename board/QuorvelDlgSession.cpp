#include "board/QuorvelDlgSession.h"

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

    // No print worker runs yet; the board's destructor clears m_bRunning, the stop signal
    // a worker will watch.
    void stopPrintWorker() override {}

private:
    BoardEnvironment m_environment;
    std::unique_ptr<CQuorvelDlg> m_board;
};
}  // namespace

std::unique_ptr<IBoardSession> makeBoardSession(const SetingIniInfo&, BoardEnvironment environment)
{
    return std::make_unique<BoardSession>(std::move(environment));
}
