#include "app/ErrorLog.h"
#include "app/Guard.h"
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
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
    // The caller reads the last system error after this line for the next one.
    struct KeepErrno {
        int saved = errno;
        ~KeepErrno() { errno = saved; }
    } keepErrno;
    const QDateTime t = now();
    const QString folder = qv::errorlog::baseFolder() + QStringLiteral("/logs");
    if (!QFileInfo(folder).isDir())
        return;  // the folder is not created by the program
    const QString path = folder + QStringLiteral("/log_") + t.toString(QStringLiteral("yyyy-MM-dd")) +
                         QStringLiteral(".txt");
    // One append per line: O_APPEND puts each write at the end even when another process
    // writes the same file. A symbolic link in the file's place is not followed, so the
    // day's entries never land in a file someone pointed the name at.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0640);
    if (fd < 0)
        return;
    const QByteArray line = "[" + t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1() + "] " + body + "\n";
    [[maybe_unused]] const ssize_t written = ::write(fd, line.constData(), static_cast<size_t>(line.size()));
    ::close(fd);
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
