/*
 * Turns process signals into calls on the event loop: the handler writes the signal's number as
 * one byte into g_pipe, and a QSocketNotifier reads the bytes and calls the stored function. The
 * pipe and that function are shared by the whole process. The application object has to exist
 * first, as it becomes the notifier's parent.
 */
#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace qv::platform {
namespace {
int g_pipe[2] = {-1, -1};
std::function<void(int)>& handlerFunction()
{
    static std::function<void(int)> f;
    return f;
}

extern "C" void onTerminationSignal(int number)
{
    // Only async-signal-safe work here: one byte into the pipe.
    const int saved = errno;
    const char byte = static_cast<char>(number);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    // write() may have changed errno, which the interrupted code could be about to check.
    errno = saved;
}
}  // namespace

bool closeOnTerminationSignals(std::function<void(int)> onSignal)
{
    handlerFunction() = std::move(onSignal);
    if (g_pipe[0] >= 0)
        return true;
    // Non-blocking, so a full pipe cannot hang the handler and the read loop ends once the pipe is
    // empty.
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    // The read end through QFile (unbuffered, non-blocking pipe): every byte is one signal.
    auto* reader = new QFile(notifier);
    reader->open(g_pipe[0], QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [reader] {
        char bytes[16];
        qint64 n;
        while ((n = reader->read(bytes, sizeof bytes)) > 0)
            for (qint64 i = 0; i < n; ++i)
                if (handlerFunction())
                    handlerFunction()(static_cast<unsigned char>(bytes[i]));
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    bool ok = true;
    // The call stands before ok, so one failure does not skip the remaining signals.
    for (int number : {SIGTERM, SIGINT, SIGHUP})
        ok = ::sigaction(number, &action, nullptr) == 0 && ok;
    return ok;
}
}  // namespace qv::platform
