/*
 * Finds the file a program name stands for and starts it detached, without arguments.
 */
#include "platform/Launcher.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace qv::platform {
QString resolveProgram(const QString& program)
{
    if (program.isEmpty() || program.contains(QLatin1Char('/')))
        return program;
    // The order matters: an executable in the working folder wins over one of the same name in the
    // program folder.
    const QStringList folders{QDir::currentPath(), programFolder()};
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            continue;
        const QFileInfo candidate(QDir(folder).filePath(program));
        if (candidate.isFile() && candidate.isExecutable())
            return candidate.absoluteFilePath();
    }
    return program;
}

bool startDetached(const QString& program)
{
    const QString resolved = resolveProgram(program);
    // An empty name comes back from resolveProgram unchanged and is refused here.
    if (resolved.isEmpty())
        return false;
    return QProcess::startDetached(resolved, {});
}
}  // namespace qv::platform
