/*
 * Replaces files by writing a temporary one and renaming it over the target; flushing to disk is a
 * separate step, so a caller can write many files and sync once.
 */
#include "platform/DurableFile.h"

#include <QFile>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace qv::platform {

bool writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    static std::atomic<unsigned> counter{0};
    const QByteArray target = QFile::encodeName(path);
    // The process id and counter keep concurrent writers apart, and the shared folder keeps the
    // rename within one directory.
    const QByteArray temporary =
        target + '.' + QByteArray::number(getpid()) + '.' + QByteArray::number(++counter) + ".tmp";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
    // close stands first so that the descriptor is closed after a short write too.
    const bool written = ::close(fd) == 0 && done == bytes.size();
    if (written && std::rename(temporary.constData(), target.constData()) == 0)
        return true;
    ::unlink(temporary.constData());
    return false;
}

bool syncFolderToDisk(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::syncfs(fd) == 0;
    ::close(fd);
    return synced;
}

}  // namespace qv::platform
