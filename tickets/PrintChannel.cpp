#include "tickets/PrintChannel.h"

#include "app/ErrorLog.h"
#include "app/Guard.h"
#include "app/Log.h"
#include "app/TextNumbers.h"
#include "db/DBSelect.h"
#include "settings/SettingsStore.h"
#include "tickets/PrintStatus.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QSettings>
#include <QTemporaryFile>

#include <odbcinst.h>

#include <memory>
#include <mutex>

namespace {
const char* const kModule = "printer";

PrintChannelOptions& options()
{
    static PrintChannelOptions o;
    return o;
}

qv::tickets::PrintChannelState& state()
{
    static qv::tickets::PrintChannelState s;
    return s;
}

std::unique_ptr<qv::tickets::PrintStatusThread>& statusThread()
{
    static std::unique_ptr<qv::tickets::PrintStatusThread> t;
    return t;
}

// Making a name and creating its file is one step for every writer of this process (the
// print worker and the table dialog's reprints), so two writers never pick the same name.
std::mutex& fileNameMutex()
{
    static std::mutex m;
    return m;
}

QChar folderSeparator()
{
#ifdef Q_OS_WIN
    return QLatin1Char('\\');
#else
    return QLatin1Char('/');
#endif
}

QString readPrintFolder()
{
    if (options().printFolder)
        return *options().printFolder;
    const QSettings pos(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("KESTRAVO"),
                        QStringLiteral("BriskoPOS"));
    return pos.value(QStringLiteral("PrintDir")).toString().left(256);
}

QString readServerAddress()
{
    if (options().serverAddress)
        return *options().serverAddress;
    char value[257] = {};
    const int length = SQLGetPrivateProfileString("brisko_pos", "SERVER", "", value, sizeof value - 1, "odbc.ini");
    return length > 0 ? QString::fromLocal8Bit(value, length).trimmed() : QString();
}

// The document's serial as an integer: a number's value, a boolean's 0 or 1, else 0.
qint64 documentSerial(const JsonValue& document)
{
    const JsonValue* serial = document.find(QStringLiteral("serial"));
    if (!serial)
        return 0;
    if (serial->kind() == kJsonBoolean)
        return serial->boolValue() ? 1 : 0;
    if (serial->kind() != kJsonNumber)
        return 0;
    if (serial->isFloatingType())
        return static_cast<qint64>(serial->doubleValue());
    return serial->intValue();
}

// UTF-16LE with its byte-order mark: the whole .pf file.
QByteArray pfBytes(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(2 + text.size() * 2);
    bytes.append('\xFF').append('\xFE');
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        bytes.append(static_cast<char>(u & 0xFF)).append(static_cast<char>(u >> 8));
    }
    return bytes;
}

// Written under a temporary name in the same folder, then renamed: a print service that
// watches the folder for *.pf only ever sees complete files. An existing name is never
// replaced (the rename fails and the caller tries the next name).
bool writePfFile(const QString& path, const QByteArray& bytes)
{
    const QFileInfo target(path);
    QTemporaryFile file(target.absolutePath() + QStringLiteral("/~") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!file.open())
        return false;
    if (file.write(bytes) != bytes.size() || !file.flush())
        return false;
    file.close();
    if (!file.rename(path))
        return false;  // the temporary file is removed with `file`
    file.setAutoRemove(false);
    return true;
}

bool writeFile(const JsonValue& document)
{
    const QByteArray bytes = pfBytes(document.ToText());
    QString name = QString::number(documentSerial(document));
    for (int attempt = 0; attempt < 5; ++attempt) {
        std::lock_guard lock(fileNameMutex());
        const QString path = getNextFileName(name);
        if (options().fileNameTried)
            options().fileNameTried(path);
        if (!path.isEmpty() && writePfFile(path, bytes))
            return true;
        name += QLatin1Char('-');
    }
    QV_ERROR(kModule, "WritePrintTask: no .pf file could be created in " << state().printFolder);
    return false;
}

bool writeRow(const JsonValue& document, bool last)
{
    CDBSelect db;
    QString driverText;
    bool stored = false;
    if (db.Connect()) {
        // The column holds the whole document, however many items the ticket has: a print
        // service wants one complete ticket, never a cut one.
        stored = db.InsertPrintTask(document.ToText(), &driverText);
        if (!stored)
            QV_ERROR(kModule, driverText);
    } else {
        QV_ERROR(kModule, "WritePrintTask: no connection to the database");
    }
    if (stored && last && statusThread())
        statusThread()->release();
    db.Close();
    return stored;
}
}  // namespace

void SetPrintChannelOptions(PrintChannelOptions o) { options() = std::move(o); }
PrintChannelOptions CurrentPrintChannelOptions() { return options(); }

namespace qv::tickets {

const PrintChannelState& PrintChannel() { return state(); }

QString DefaultPrintFolder()
{
#ifdef Q_OS_WIN
    return QStringLiteral("D:\\print\\");
#else
    return QStringLiteral("/var/spool/kestravo/print/");
#endif
}

QStringList ThisComputerAddresses()
{
    QStringList addresses;
    for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
        bool ok = false;
        const quint32 v4 = a.toIPv4Address(&ok);
        if (!ok || a.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        addresses
            << QStringLiteral("%1.%2.%3.%4").arg(v4 >> 24).arg((v4 >> 16) & 0xFF).arg((v4 >> 8) & 0xFF).arg(v4 & 0xFF);
    }
    return addresses;
}

bool IsThisComputer(const QString& address)
{
    if (address.isEmpty())
        return false;
    if (address == QLatin1String("127.0.0.1"))
        return true;
    return ThisComputerAddresses().contains(address);
}

}  // namespace qv::tickets

void PrintInit(const std::deque<int>& printerIds)
{
    PrintShutdown();
    qv::tickets::PrintChannelState s;
    for (int id : printerIds) {
        CDBSelect db;
        PrinterInfo printer;
        db.InitPrinter(id, printer);  // an unknown id still appends the record as it was left
        s.printers.push_back(printer);
        db.Close();
    }
    s.printFolder = readPrintFolder();
    if (s.printFolder.isEmpty())
        s.printFolder = qv::tickets::DefaultPrintFolder();
    if (!s.printFolder.endsWith(QLatin1Char('/')) && !s.printFolder.endsWith(QLatin1Char('\\')))
        s.printFolder += folderSeparator();
    if (!QDir().mkpath(s.printFolder))
        QV_ERROR(kModule, "PrintInit: cannot create the print folder " << s.printFolder);
    s.localPrint = options().localPrint ? *options().localPrint : ReadConfigLocalPrint();
    s.serverAddress = readServerAddress();
    s.fileMode = qv::tickets::IsThisComputer(s.serverAddress);
    QV_INFO(kModule, "PrintInit: " << static_cast<int>(s.printers.size()) << " printers, "
                                   << (s.fileMode ? "files in " : "print_task rows, server ")
                                   << (s.fileMode ? s.printFolder : s.serverAddress));
    state() = std::move(s);
    if (state().localPrint == 0)
        statusThread() = std::make_unique<qv::tickets::PrintStatusThread>(
            state().serverAddress, options().statusPort, options().statusTimeoutMs, options().showMessage);
}

void PrintShutdown() { statusThread().reset(); }

const std::deque<PrinterInfo>& PrinterList() { return state().printers; }

QString getNextFileName(const QString& serialText)
{
    return QV_GUARD("getNextFileName", QString(), [&] {
        const QTime now = options().clock ? options().clock() : QTime::currentTime();
        const QString prefix = state().printFolder + serialText + QLatin1Char('_') +
                               QStringLiteral("%1%2%3%4_")
                                   .arg(now.hour(), 2, 10, QLatin1Char('0'))
                                   .arg(now.minute(), 2, 10, QLatin1Char('0'))
                                   .arg(now.second())
                                   .arg(now.msec());
        const QFileInfo prefixInfo(prefix);
        int largest = 0;
        QDirIterator existing(prefixInfo.absolutePath(), {prefixInfo.fileName() + QStringLiteral("*.pf")}, QDir::Files);
        while (existing.hasNext()) {
            const QString title = existing.nextFileInfo().completeBaseName();
            largest = std::max(largest, qv::ToInt(QStringView(title).mid(title.lastIndexOf(QLatin1Char('_')) + 1)));
        }
        return prefix + QString::number(largest + 1) + QStringLiteral(".pf");
    });
}

bool WritePrintTask(const JsonValue& document, bool last)
{
    try {
        return state().fileMode ? writeFile(document) : writeRow(document, last);
    } catch (...) {
        try {
            const unsigned long code = qv::lastSystemError();
            LogFunLine("WritePrintTask", __LINE__);
            LogErrCode(code);
        } catch (...) {
            QV_ERROR(kModule, "Catch Exception GetLastError=" << qv::lastSystemError());
        }
    }
    return false;
}
