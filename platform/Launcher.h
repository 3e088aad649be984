#pragma once
// Starting an outside program (the database settings tool) without waiting for it.
#include <QString>

namespace qv::platform {
// Where `program` would be started from: a path with a '/' as it stands; a bare name is
// looked up in the working folder, then in the program folder; otherwise the bare name
// (the system's search path decides).
QString resolveProgram(const QString& program);

// Starts the program detached, no arguments, working folder unchanged. False when it
// could not be started.
bool startDetached(const QString& program);
}  // namespace qv::platform
