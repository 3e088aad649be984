#pragma once
// A machine-wide "only one of me" lock that a killed process cannot leave behind.
//
// On Linux this is flock() on a file named after the lock in the temporary folder: the
// kernel drops the lock with the last descriptor of the process, however it ends, so a
// crash or SIGKILL never keeps the next start from running. The descriptor is not
// inherited by programs the station starts.
#include <QString>

namespace qv::platform {
class SingleInstanceLock {
public:
    enum class Result { Acquired, AlreadyHeld, Unavailable };

    explicit SingleInstanceLock(const QString& name);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // Takes the lock without waiting. Unavailable: the lock file could not be opened
    // (no temporary folder); the caller decides whether to run anyway.
    Result tryAcquire();
    bool isHeld() const { return m_nFd >= 0 && m_bHeld; }
    QString filePath() const { return m_strPath; }

private:
    QString m_strPath;
    int m_nFd = -1;
    bool m_bHeld = false;
};
}  // namespace qv::platform
