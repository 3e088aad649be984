#include "board/rules/RefreshInterval.h"

#include "app/TextNumbers.h"

#include <QtGlobal>
#include <algorithm>
#include <climits>

namespace board {

int RefreshIntervalMs(const QString& refreshTime, int millisecondsPerSecond)
{
    // RefreshTime is at least 10 after loading; a record that bypassed the load still gets
    // a usable period.
    qint64 seconds = qv::ToInt(refreshTime);
    if (seconds < 1)
        seconds = 10;
    return static_cast<int>(std::min<qint64>(seconds * std::max(1, millisecondsPerSecond), INT_MAX));
}

}  // namespace board
