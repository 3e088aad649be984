#pragma once
// Tells the input the window system queued while the window thread waited on the database
// from input made afterwards. The window system stamps each event with its own clock; the
// smallest gap seen between that stamp and the delivery on the process clock maps one onto
// the other (an event delivered at once has almost no latency).
#include <QtGlobal>
#include <optional>

class InputDuringWait {
public:
    void waitEnded(qint64 nowMs);
    // An input event stamped `stampMs` by the window system and delivered at `nowMs`: true
    // when it was made before the last wait ended but delivered after it (it waited in the
    // queue while the board was busy), so it was aimed at a board that may look different now.
    bool madeBeforeTheBoardChanged(qint64 stampMs, qint64 nowMs);

private:
    std::optional<qint64> m_offset;  // process clock minus window-system stamp, smallest seen
    qint64 m_nWaitEnd = -1;
};
