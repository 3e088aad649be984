#pragma once
// The serving board as the application runs it: one modal run of CQuorvelDlg.
#include "board/BoardSession.h"
#include "board/QuorvelDlg.h"

#include <memory>

std::unique_ptr<IBoardSession> makeBoardSession(const SetingIniInfo& settings, BoardEnvironment environment = {});

// Serving tickets for the board: startPrinting prepares the print channel and starts the
// print worker (with ServingPrint on), stopPrinting stops it; the print service's status
// messages are shown by the window thread, one box at a time, without holding up the
// status thread.
void wireBoardPrinting(BoardEnvironment& environment);
