#pragma once
// Trace logging through log4cplus to the logger "pos". Texts are only built when the
// logger is enabled for the level.
#include <QString>
#include <log4cplus/logger.h>
#include <log4cplus/loglevel.h>
#include <log4cplus/tstring.h>
#include <sstream>

namespace qv::log {
log4cplus::Logger& logger();  // the program-wide logger "pos"
log4cplus::tstring toT(const QString& s);
}  // namespace qv::log

inline log4cplus::tostream& operator<<(log4cplus::tostream& os, const QString& s)
{
    return os << qv::log::toT(s);
}

#define QV_TRACE(level, module, expr)                                                   \
    do {                                                                                \
        log4cplus::Logger& qvLogger_ = qv::log::logger();                              \
        if (qvLogger_.isEnabledFor(level)) {                                            \
            log4cplus::tostringstream qvStream_;                                        \
            qvStream_ << expr;                                                          \
            qvLogger_.forcedLog(level, qvStream_.str(), module, __LINE__);              \
        }                                                                               \
    } while (0)

// module: "Quorvel", "QuorvelDlg", "DBSelect" or "printer".
#define QV_INFO(module, expr) QV_TRACE(log4cplus::INFO_LOG_LEVEL, module, expr)
#define QV_ERROR(module, expr) QV_TRACE(log4cplus::ERROR_LOG_LEVEL, module, expr)
