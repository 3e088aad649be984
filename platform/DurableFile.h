#pragma once
// Files that are either whole or not there: written under a temporary name beside the target
// and renamed over it. The rename survives a crash of the process at once (the data is the
// kernel's); syncFolderToDisk() makes what was written survive a power cut too, for many
// files at once.
#include <QByteArray>
#include <QString>

namespace qv::platform {
// Writes bytes to path atomically (an existing file is replaced). The new file gets the
// process's umask applied. False on any failure; nothing is left behind then.
bool writeFileAtomically(const QString& path, const QByteArray& bytes);
// Flushes everything written to the file system that holds folder to the disk.
bool syncFolderToDisk(const QString& folder);
}  // namespace qv::platform
