/*
 * Holds an exclusive flock on a file in the temporary folder for as long as the object lives;
 * after a failed tryAcquire the caller may try again.
 */
#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace qv::platform {
SingleInstanceLock::SingleInstanceLock(const QString& name)
    : m_strPath(QDir::tempPath() + QLatin1Char('/') + name + QStringLiteral(".lock"))
{
}

SingleInstanceLock::~SingleInstanceLock()
{
    if (m_nFd >= 0)
        ::close(m_nFd);  // closing the descriptor releases the lock
}

SingleInstanceLock::Result SingleInstanceLock::tryAcquire()
{
    if (isHeld())
        return Result::Acquired;
    if (m_nFd < 0) {
        m_nFd = ::open(QFile::encodeName(m_strPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (m_nFd < 0)
            return Result::Unavailable;
    }
    int rc;
    // A signal may interrupt the call, which says nothing about the lock, so it is repeated.
    do {
        rc = ::flock(m_nFd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        m_bHeld = true;
        return Result::Acquired;
    }
    // Saved first, since close may change errno.
    const int err = errno;
    ::close(m_nFd);
    // Makes the next attempt open the file anew and keeps the destructor from closing twice.
    m_nFd = -1;
    return err == EWOULDBLOCK ? Result::AlreadyHeld : Result::Unavailable;
}
}  // namespace qv::platform
