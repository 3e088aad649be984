#pragma once
// The period of the board's refresh timers from the RefreshTime setting: the one rule every
// start of timer 1 (and timer 2) goes through, so no setting text can make a timer spin.
#include <QString>

namespace board {

// RefreshTime seconds (read leniently, "15.5" is 15) × millisecondsPerSecond (2000 for
// timer 1, 1000 for timer 2). A value below 1 counts as 10 seconds; the result is at most
// INT_MAX, so a huge setting cannot overflow into a zero or negative period.
int RefreshIntervalMs(const QString& refreshTime, int millisecondsPerSecond);

}  // namespace board
