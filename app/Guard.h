#pragma once
// The catch-all guard around a board, table, ticket or database operation: any exception
// writes the operation's name and the handler's source line, then the last system error
// code, to the daily error file, and the operation gives its neutral result.
#include "app/ErrorLog.h"
#include <cerrno>
#include <utility>

namespace qv {
unsigned long lastSystemError();

template <class R, class F>
R guarded(const char* name, int line, R neutral, F&& body)
{
    try {
        return std::forward<F>(body)();
    } catch (...) {
        // Taken first: writing the file line may change the thread's error code.
        const unsigned long code = lastSystemError();
        LogFunLine(name, line);
        LogErrCode(code);
        return neutral;
    }
}

template <class F>
void guardedVoid(const char* name, int line, F&& body)
{
    try {
        std::forward<F>(body)();
    } catch (...) {
        const unsigned long code = lastSystemError();
        LogFunLine(name, line);
        LogErrCode(code);
    }
}
}  // namespace qv

// QV_GUARD("CQuorvelDlg::EraseCondiment", false, [&] { ...; return true; })
#define QV_GUARD(name, neutral, ...) ::qv::guarded(name, __LINE__, neutral, __VA_ARGS__)
#define QV_GUARD_VOID(name, ...) ::qv::guardedVoid(name, __LINE__, __VA_ARGS__)
