#pragma once
// "Is a process of this program running?" over the system's process list.
#include <QString>
#include <QStringList>

namespace qv::platform {
// The executable names of the running processes, one entry per process (file name only,
// taken from the program file, else from argv[0], else from the kernel's short name).
QStringList runningProcessNames();

// True when some running process has the executable name `exeName`, compared without
// regard to case.
bool isProcessRunning(const QString& exeName);
}  // namespace qv::platform
