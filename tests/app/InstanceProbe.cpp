// A station start-up with the real sequence and the real lock, for tests that run it as
// separate processes. Prints "ALREADY:<text>" for the already-running notice and "BOARD"
// once the board would run; the board then waits until stdin says "quit" or closes.
#include "app/QuorvelApp.h"

#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>

namespace {
class ProbeBoard : public IBoardSession {
public:
    void runModal() override
    {
        std::fputs("BOARD\n", stdout);
        std::fflush(stdout);
        std::string line;
        while (std::getline(std::cin, line) && line != "quit") {
        }
    }
    void stopPrintWorker() override
    {
        std::fputs("STOPPED\n", stdout);
        std::fflush(stdout);
    }
};
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QuorvelAppHooks hooks;
    hooks.showAlreadyRunning = [](const QString& text) {
        std::fputs(("ALREADY:" + text.toStdString() + "\n").c_str(), stdout);
        std::fflush(stdout);
    };
    hooks.createBoard = [](const SetingIniInfo&) { return std::make_unique<ProbeBoard>(); };
    CQuorvelApp quorvel(std::move(hooks));
    return quorvel.InitInstance() ? 1 : 0;
}
