#pragma once
// The serving board as the application runs it: one modal run of CQuorvelDlg.
#include "app/QuorvelApp.h"
#include "board/QuorvelDlg.h"

#include <memory>

std::unique_ptr<IBoardSession> makeBoardSession(const SetingIniInfo& settings, BoardEnvironment environment = {});
