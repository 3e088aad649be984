#pragma once
// Configures the trace log (log4cplus) for a station whose writable files are in
// `dataFolder`: log4cplus.properties from there, or the program folder's when that folder
// has none. A file name in it that is not absolute ("logs/trace.log") is taken below
// `dataFolder`, whatever the working folder. A trace file that is a symbolic link is not
// written: its appender is replaced by one that writes nothing.
#include <QString>
#include <QStringList>

namespace qv::log {
struct LogSetup {
    QString propertiesFile;  // the file read; empty when neither folder has one
    QStringList refusedFiles;  // trace files left out because they are symbolic links
};

LogSetup configureTraceLog(const QString& dataFolder, const QString& programFolder);
}  // namespace qv::log
