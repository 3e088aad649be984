#pragma once
// A placeholder board for the program until the serving board is wired in: an empty
// window titled like the board that ends the run when closed.
#include "app/QuorvelApp.h"

std::unique_ptr<IBoardSession> makeStandInBoard(const SetingIniInfo& settings);
