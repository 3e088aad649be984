/*
 * Finds running programs through /proc: runningProcessNames asks nameOfProcess about each numeric
 * entry, and isProcessRunning searches the resulting names. The list is read anew on each call.
 */
#include "platform/ProcessList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
QString fileNameOf(QString path)
{
    // Linux adds this 10-character mark to the link's target once the program file is unlinked,
    // for instance by an update while it runs.
    if (path.endsWith(QStringLiteral(" (deleted)")))
        path.chop(10);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash >= 0 ? path.mid(slash + 1) : path;
}

QString nameOfProcess(const QString& procDir)
{
    // The program file is only readable for our own processes; others fall back.
    const QString exe = QFile::symLinkTarget(procDir + QStringLiteral("/exe"));
    if (!exe.isEmpty())
        return fileNameOf(exe);
    QFile cmdline(procDir + QStringLiteral("/cmdline"));
    if (cmdline.open(QIODevice::ReadOnly)) {
        const QByteArray all = cmdline.read(4096);
        // NUL bytes separate the arguments, so argv[0] ends at the first one, or at the end of
        // what was read.
        const QByteArray argv0 = all.left(all.indexOf('\0') >= 0 ? all.indexOf('\0') : all.size());
        // Kernel threads have an empty command line and go on to comm.
        if (!argv0.isEmpty())
            return fileNameOf(QString::fromLocal8Bit(argv0));
    }
    QFile comm(procDir + QStringLiteral("/comm"));
    if (comm.open(QIODevice::ReadOnly))
        return QString::fromLocal8Bit(comm.readAll()).trimmed();
    return {};
}
}  // namespace

namespace qv::platform {
QStringList runningProcessNames()
{
    QStringList names;
    const QDir proc(QStringLiteral("/proc"));
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isPid = false;
        entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        const QString name = nameOfProcess(proc.filePath(entry));
        // A process may end between the listing and this read, which leaves no name.
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

bool isProcessRunning(const QString& exeName)
{
    if (exeName.isEmpty())
        return false;
    const QStringList names = runningProcessNames();
    for (const QString& name : names) {
        if (name.compare(exeName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
}  // namespace qv::platform
