#include "tickets/PrintChannel.h"

#include "app/ErrorLog.h"
#include "app/Guard.h"
#include "app/Log.h"
#include "app/TextNumbers.h"
#include "db/DBSelect.h"
#include "settings/SettingsStore.h"
#include "tickets/PrintStatus.h"
#include "tickets/ServingDocument.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QSettings>
#include <QCoreApplication>

#include <odbcinst.h>

#include <atomic>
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
// watches the folder for *.pf only ever sees complete files. The temporary file is created
// like any new file, with the process's umask applied (0644 under the usual 022), so a print
// service under its own account can read and remove it. An existing name is never replaced
// (the rename fails and the caller tries the next name).
bool writePfFile(const QString& path, const QByteArray& bytes)
{
    static std::atomic<unsigned> counter{0};
    const QFileInfo target(path);
    const QString temporary = target.absolutePath() + QStringLiteral("/~") + target.fileName() +
                              QStringLiteral(".%1.%2.tmp").arg(QCoreApplication::applicationPid()).arg(++counter);
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (written && QFile::rename(temporary, path))
        return true;
    QFile::remove(temporary);
    return false;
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

PrintTaskResult writeRow(const JsonValue& document, bool last)
{
    CDBSelect db;
    // The worker tries again after a failure: the outage is shown once, by the board's
    // notice, not in a box per attempt.
    db.SetQuiet(true);
    QString driverText, sqlState;
    PrintTaskResult result = PrintTaskResult::Failed;
    if (db.Connect()) {
        // Every part goes in with one statement: all of them or none, so a retry never
        // doubles a part.
        const int items = qv::tickets::DocumentItemCount(document);
        QStringList parts = qv::tickets::SplitServingDocument(document, qv::tickets::kPrintTaskDataMax);
        bool stored = db.InsertPrintTasks(parts, &driverText, &sqlState);
        // A column narrower than the binding: smaller parts, down to one item each.
        for (int limit = qv::tickets::kPrintTaskDataMax / 2;
             !stored && qv::tickets::IsTooLongRefusal(sqlState, driverText) && parts.size() < items; limit /= 2) {
            parts = qv::tickets::SplitServingDocument(document, limit);
            stored = db.InsertPrintTasks(parts, &driverText, &sqlState);
        }
        if (stored) {
            result = PrintTaskResult::Stored;
            if (parts.size() > 1)
                QV_INFO(kModule, "WritePrintTask: a ticket of " << document.ToText().size() << " characters went as "
                                                                << static_cast<int>(parts.size()) << " documents");
        } else {
            QV_ERROR(kModule, driverText);
            if (qv::tickets::IsTooLongRefusal(sqlState, driverText))
                result = PrintTaskResult::Refused;  // one item alone is too long: no retry helps
        }
    } else {
        QV_ERROR(kModule, "WritePrintTask: no connection to the database");
    }
    if (result == PrintTaskResult::Stored && last && statusThread())
        statusThread()->release();
    db.Close();
    return result;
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

PrintTaskResult StorePrintTask(const JsonValue& document, bool last)
{
    try {
        if (state().fileMode)
            return writeFile(document) ? PrintTaskResult::Stored : PrintTaskResult::Failed;
        return writeRow(document, last);
    } catch (...) {
        try {
            const unsigned long code = qv::lastSystemError();
            LogFunLine("WritePrintTask", __LINE__);
            LogErrCode(code);
        } catch (...) {
            QV_ERROR(kModule, "Catch Exception GetLastError=" << qv::lastSystemError());
        }
    }
    return PrintTaskResult::Failed;
}

bool WritePrintTask(const JsonValue& document, bool last)
{
    return StorePrintTask(document, last) == PrintTaskResult::Stored;
}

namespace qv::tickets {
bool IsTooLongRefusal(const QString& sqlState, const QString& driverText)
{
    return sqlState == QLatin1String("22001") ||
           driverText.contains(QLatin1String("Data too long"), Qt::CaseInsensitive);
}
}  // namespace qv::tickets
