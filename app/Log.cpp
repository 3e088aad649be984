/*
 * Holds the one logger that trace output goes to, and converts QString to log4cplus's string type.
 */
#include "app/Log.h"

namespace qv::log {
log4cplus::Logger& logger()
{
    static log4cplus::Logger instance = log4cplus::Logger::getInstance(LOG4CPLUS_TEXT("pos"));
    return instance;
}

log4cplus::tstring toT(const QString& s)
{
#ifdef UNICODE
    return s.toStdWString();
#else
    return s.toStdString();
#endif
}
}  // namespace qv::log
