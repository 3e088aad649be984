#pragma once
// The one way the database layer shows a failure to the operator. The window layer installs
// a function that opens the error box; until then (and in tests that install an observer)
// nothing is shown. The database layer itself creates no window.
#include <QString>
#include <functional>

namespace qv::db {
using ErrorNotifier = std::function<void(const QString& message)>;

// Replaces the notifier; an empty function restores the silent default.
void setErrorNotifier(ErrorNotifier notifier);
// Shows one message through the installed notifier.
void notifyError(const QString& message);
}  // namespace qv::db
