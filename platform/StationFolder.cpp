#include "platform/StationFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::mutex g_mutex;
QString g_folder;

QString withoutTrailingSlash(QString folder)
{
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

// A folder that exists is left as its owner set it up (a folder shared by a group of
// station users, say); one made here is for this user alone.
bool makePrivateFolder(const QString& folder, QString* error)
{
    if (QFileInfo(folder).isDir())
        return true;
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot make %1").arg(folder);
        return false;
    }
    // Only the station's user reads its settings and logs (a log folder others may write
    // lets them point a day's file somewhere else).
    if (::chmod(QFile::encodeName(folder).constData(), 0700) != 0) {
        *error = QStringLiteral("cannot restrict %1 to its owner").arg(folder);
        return false;
    }
    return true;
}
}  // namespace

namespace qv::platform {

QString stationDataFolder()
{
    {
        std::lock_guard lock(g_mutex);
        if (!g_folder.isEmpty())
            return g_folder;
    }
    return QDir::currentPath();
}

void setStationDataFolder(const QString& folder)
{
    std::lock_guard lock(g_mutex);
    g_folder = folder.isEmpty() ? QString() : withoutTrailingSlash(QDir(folder).absolutePath());
}

QString chooseStationDataFolder(const QString& programFolder, const QString& homeVariable, const QString& configHome)
{
    if (!homeVariable.isEmpty())
        return withoutTrailingSlash(QDir(homeVariable).absolutePath());
    if (!programFolder.isEmpty() && ::access(QFile::encodeName(programFolder).constData(), W_OK) == 0)
        return withoutTrailingSlash(programFolder);
    return withoutTrailingSlash(configHome) + QStringLiteral("/quorvel");
}

bool prepareStationDataFolder(const QString& folder, const QString& programFolder, QString* error)
{
    QString ignored;
    if (!error)
        error = &ignored;
    if (QFileInfo(folder).canonicalFilePath() == QFileInfo(programFolder).canonicalFilePath() &&
        !programFolder.isEmpty())
        return true;
    if (!makePrivateFolder(folder, error) || !makePrivateFolder(folder + QStringLiteral("/logs"), error))
        return false;
    for (const char* name : {"config.ini", "log4cplus.properties"}) {
        const QString target = folder + QLatin1Char('/') + QLatin1String(name);
        const QString source = programFolder + QLatin1Char('/') + QLatin1String(name);
        // A link in its place counts as a file: the station never writes through one.
        if (QFileInfo(target).isSymLink() || QFileInfo::exists(target) || !QFileInfo::exists(source))
            continue;
        if (!QFile::copy(source, target)) {
            *error = QStringLiteral("cannot copy %1 to %2").arg(source, target);
            return false;
        }
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return true;
}

}  // namespace qv::platform
