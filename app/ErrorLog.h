#pragma once
// The daily error file: logs/log_YYYY-MM-DD.txt beside the program, one line per entry,
// opened and closed for every line. A missing logs folder means nothing is written.
#include <QDateTime>
#include <QString>
#include <functional>

void LogFunLine(const char* name, int line);
void LogErrCode(unsigned long code);
void LogErrText(const char* text);

namespace qv::errorlog {
// Folder that holds logs/ (the program's folder unless a test points it elsewhere).
void setBaseFolder(const QString& folder);
QString baseFolder();
// Clock used for the time stamps and the file name; tests inject a fixed time.
void setClock(std::function<QDateTime()> clock);
QString currentFilePath();
}  // namespace qv::errorlog
