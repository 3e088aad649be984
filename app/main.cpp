#include "app/QuorvelApp.h"
#include "board/QuorvelDlgSession.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The station runs with its own folder as working folder (see README).
    QuorvelAppHooks hooks;
    hooks.createBoard = [](const SetingIniInfo& settings) { return makeBoardSession(settings); };
    CQuorvelApp quorvel(std::move(hooks));
    quorvel.InitInstance();
    return 0;
}
