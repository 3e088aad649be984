#include "app/QuorvelApp.h"
#include "board/QuorvelDlgSession.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The station runs with its own folder as working folder (see README).
    QuorvelAppHooks hooks;
    hooks.createBoard = [](const SetingIniInfo& settings) {
        BoardEnvironment environment;
        // Served dishes leave the station as serving tickets for the POS print service.
        wireBoardPrinting(environment);
        return makeBoardSession(settings, std::move(environment));
    };
    CQuorvelApp quorvel(std::move(hooks));
    quorvel.InitInstance();
    return 0;
}
