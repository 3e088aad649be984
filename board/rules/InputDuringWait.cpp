#include "board/rules/InputDuringWait.h"

namespace {
// What the estimate of an event's time may be off by.
constexpr qint64 kEstimateSlackMs = 10;
}  // namespace

void InputDuringWait::waitEnded(qint64 nowMs) { m_nWaitEnd = nowMs; }

bool InputDuringWait::madeBeforeTheBoardChanged(qint64 stampMs, qint64 nowMs)
{
    const qint64 offset = nowMs - stampMs;
    if (!m_offset || offset < *m_offset)
        m_offset = offset;
    if (m_nWaitEnd < 0 || nowMs < m_nWaitEnd)
        return false;
    // The smallest gap is never below the true one, so an event made after the wait never
    // counts as made before it.
    const qint64 made = stampMs + *m_offset;
    return made + kEstimateSlackMs < m_nWaitEnd;
}
