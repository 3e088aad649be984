#pragma once
// The folder that holds the running program file (the station folder).
#include <QString>

namespace qv::platform {
// Folder of the running executable, without a trailing '/'; empty when it cannot be had.
// A folder set with setProgramFolderOverride() wins (tests point it at a fixture).
QString programFolder();
void setProgramFolderOverride(const QString& folder);  // empty text: back to the real one
}  // namespace qv::platform
