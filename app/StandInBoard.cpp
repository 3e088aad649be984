/*
 * Wraps an empty dialog as a board session; the caller owns it and blocks in runModal until the
 * window closes.
 */
#include "app/StandInBoard.h"
#include "app/LanguageTable.h"

#include <QDialog>

namespace {
class StandInBoard : public IBoardSession {
public:
    explicit StandInBoard(const SetingIniInfo& settings)
    {
        m_dialog.setWindowTitle(GetText(204) + QStringLiteral(" Version ") + QStringLiteral(QUORVEL_VERSION));
        // Width and height fall back separately: 1920 by 0 opens at 1920 by 768.
        m_dialog.resize(settings.CXSCREEN > 0 ? settings.CXSCREEN : 1366, settings.CYSCREEN > 0 ? settings.CYSCREEN : 768);
    }
    void runModal() override { m_dialog.exec(); }
    // No print worker is started here.
    void stopPrintWorker() override {}

private:
    QDialog m_dialog;
};
}  // namespace

std::unique_ptr<IBoardSession> makeStandInBoard(const SetingIniInfo& settings)
{
    return std::make_unique<StandInBoard>(settings);
}
