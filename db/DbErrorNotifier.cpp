#include "db/DbErrorNotifier.h"

#include <mutex>

namespace qv::db {
namespace {
std::mutex& notifierMutex()
{
    static std::mutex m;
    return m;
}
ErrorNotifier& installedNotifier()
{
    static ErrorNotifier n;
    return n;
}
}  // namespace

void setErrorNotifier(ErrorNotifier notifier)
{
    std::lock_guard<std::mutex> lock(notifierMutex());
    installedNotifier() = std::move(notifier);
}

void notifyError(const QString& message)
{
    ErrorNotifier copy;
    {
        // Copied out so a notifier that blocks (a modal box) holds no lock.
        std::lock_guard<std::mutex> lock(notifierMutex());
        copy = installedNotifier();
    }
    if (copy)
        copy(message);
}
}  // namespace qv::db
