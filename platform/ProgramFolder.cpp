#include "platform/ProgramFolder.h"

#include <QFileInfo>
#include <mutex>

namespace {
std::mutex g_mutex;
QString g_override;
}  // namespace

namespace qv::platform {
QString programFolder()
{
    {
        std::lock_guard lock(g_mutex);
        if (!g_override.isEmpty())
            return g_override;
    }
    // Read from the kernel, so it works before (and without) a QCoreApplication.
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (exe.isEmpty())
        return {};
    return QFileInfo(exe).absolutePath();
}

void setProgramFolderOverride(const QString& folder)
{
    std::lock_guard lock(g_mutex);
    g_override = folder;
}
}  // namespace qv::platform
