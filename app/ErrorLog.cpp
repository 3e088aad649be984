#include "app/ErrorLog.h"
#include "app/Guard.h"
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <mutex>

namespace {
std::mutex g_configMutex;
QString g_baseFolder;
std::function<QDateTime()> g_clock;

QString programFolder()
{
    const QString folder = qv::platform::programFolder();
    return folder.isEmpty() ? QDir::currentPath() : folder;
}

QDateTime now()
{
    std::lock_guard lock(g_configMutex);
    return g_clock ? g_clock() : QDateTime::currentDateTime();
}

void writeLine(const QByteArray& body)
{
    const QDateTime t = now();
    const QString folder = qv::errorlog::baseFolder() + QStringLiteral("/logs");
    if (!QFileInfo(folder).isDir())
        return;  // the folder is not created by the program
    const QString path = folder + QStringLiteral("/log_") + t.toString(QStringLiteral("yyyy-MM-dd")) +
                         QStringLiteral(".txt");
    // One append per line; stdio in append mode puts each write at the end even when
    // another process writes the same file.
    FILE* f = std::fopen(QFile::encodeName(path).constData(), "ab");
    if (!f)
        return;
    const QByteArray line = "[" + t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1() + "] " + body + "\n";
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), f);
    std::fclose(f);
}
}  // namespace

namespace qv {
unsigned long lastSystemError() { return static_cast<unsigned long>(errno); }
}  // namespace qv

namespace qv::errorlog {
void setBaseFolder(const QString& folder)
{
    std::lock_guard lock(g_configMutex);
    g_baseFolder = folder;
}

QString baseFolder()
{
    {
        std::lock_guard lock(g_configMutex);
        if (!g_baseFolder.isEmpty())
            return g_baseFolder;
    }
    return programFolder();
}

void setClock(std::function<QDateTime()> clock)
{
    std::lock_guard lock(g_configMutex);
    g_clock = std::move(clock);
}

QString currentFilePath()
{
    return baseFolder() + QStringLiteral("/logs/log_") + now().toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(".txt");
}
}  // namespace qv::errorlog

void LogFunLine(const char* name, int line)
{
    writeLine(QByteArray(name ? name : "") + " = " + QByteArray::number(line));
}

void LogErrCode(unsigned long code)
{
    writeLine("ERR:  = " + QByteArray::number(static_cast<qulonglong>(code)));
}

void LogErrText(const char* text)
{
    writeLine(QByteArray("ERR: = ") + (text ? text : ""));
}
