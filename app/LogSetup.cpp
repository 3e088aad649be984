/*
 * Finds the log4cplus properties file, adjusts its trace file names in memory and configures
 * log4cplus from the result. The file on disk stays as it is. The edits must come before the
 * configurator runs, because that is what creates the appenders and opens their files.
 */
#include "app/LogSetup.h"
#include "app/Log.h"

#include <QDir>
#include <QFileInfo>
#include <log4cplus/configurator.h>
#include <log4cplus/helpers/property.h>
#include <log4cplus/initializer.h>
#include <locale>

namespace {
QString fromT(const log4cplus::tstring& s)
{
#ifdef UNICODE
    return QString::fromStdWString(s);
#else
    return QString::fromStdString(s);
#endif
}

const QString kFileSuffix = QStringLiteral(".File");
const QString kAppenderPrefix = QStringLiteral("log4cplus.appender.");
}  // namespace

namespace qv::log {
LogSetup configureTraceLog(const QString& dataFolder, const QString& programFolder)
{
    LogSetup setup;
    for (const QString& folder : {dataFolder, programFolder}) {
        const QString candidate = QDir(folder).filePath(QStringLiteral("log4cplus.properties"));
        if (!folder.isEmpty() && QFileInfo(candidate).isFile()) {
            setup.propertiesFile = candidate;
            break;
        }
    }
    std::locale::global(std::locale::classic());
    // Static, because log4cplus shuts down when its last Initializer is destroyed.
    static log4cplus::Initializer initializer;
    if (setup.propertiesFile.isEmpty())
        return setup;  // an unconfigured hierarchy, as log4cplus has it

    log4cplus::helpers::Properties properties(toT(setup.propertiesFile));
    for (const log4cplus::tstring& name : properties.propertyNames()) {
        const QString key = fromT(name);
        if (!key.startsWith(kAppenderPrefix) || !key.endsWith(kFileSuffix))
            continue;
        const QString appender = key.left(key.size() - kFileSuffix.size());
        // "log4cplus.appender.A.File" passes. "log4cplus.appender.A.layout.File" has a further
        // dot, and in "log4cplus.appender.File" the last part is the appender's own name.
        if (appender.size() <= kAppenderPrefix.size() ||
            appender.indexOf(QLatin1Char('.'), kAppenderPrefix.size()) >= 0)
            continue;  // an option of a layout or filter, not the appender's own file
        QString file = fromT(properties.getProperty(name));
        if (QDir::isRelativePath(file))
            file = QDir(dataFolder).filePath(file);
        // Checked after the path is made absolute, since QFileInfo would resolve a relative one
        // against the working folder.
        if (QFileInfo(file).isSymLink()) {
            setup.refusedFiles << file;
            // Replaces the appender's class under its own key; other appenders keep theirs.
            properties.setProperty(toT(appender), LOG4CPLUS_TEXT("log4cplus::NullAppender"));
            continue;
        }
        properties.setProperty(name, toT(file));
    }
    log4cplus::PropertyConfigurator configurator(properties);
    configurator.configure();
    return setup;
}
}  // namespace qv::log
