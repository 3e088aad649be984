#pragma once
// The one way tests wait: poll a condition until it holds or a deadline passes, processing
// the Qt events of this thread meanwhile (timers, queued signals, socket notifiers), so the
// code under test keeps running. Returns whether the condition held; never sleeps blindly.
//
//   ASSERT_TRUE(qv::test::waitUntil([&] { return worker.pending() == 0; }, 5000));
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <functional>

namespace qv::test {

inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000,
                      int pollMs = 10)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return condition();
        if (QCoreApplication::instance() &&
            QThread::currentThread() == QCoreApplication::instance()->thread())
            QCoreApplication::processEvents(QEventLoop::AllEvents, pollMs);
        // Without an event loop to run (or after it ran dry) give other threads the time.
        QThread::msleep(static_cast<unsigned long>(pollMs));
    }
    return true;
}

} // namespace qv::test
