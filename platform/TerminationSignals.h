#pragma once
// SIGTERM, SIGINT and SIGHUP (a system shutdown, Ctrl+C, a closed terminal) as an ordinary
// event of the window thread: the handler only writes the signal's number into a pipe, and
// a socket notifier on the window thread reads it and calls the program's close.
#include <functional>

namespace qv::platform {
// Installs the handlers (once per process; a second call replaces the function). onSignal
// runs on the thread that called this, from its event loop, once per signal received.
// False when the pipe or a handler could not be set up.
bool closeOnTerminationSignals(std::function<void(int signalNumber)> onSignal);
}  // namespace qv::platform
