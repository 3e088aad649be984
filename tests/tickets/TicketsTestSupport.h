#pragma once
// What the ticket tests share: readable QString values in failures, the UTF-16LE text of
// the print service's files and replies, and a channel that writes files.
#include "tickets/PrintChannel.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{';
    for (const QString& s : l)
        *os << '"' << s.toStdString() << "\" ";
    *os << '}';
}

// The text as UTF-16LE code units, no byte-order mark.
inline QByteArray utf16le(const QString& text)
{
    QByteArray bytes;
    for (QChar c : text)
        bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return bytes;
}

// The document of a .pf file: UTF-16LE after its byte-order mark.
inline QString readPf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<unreadable>");
    const QByteArray b = f.readAll();
    if (!b.startsWith("\xFF\xFE"))
        return QStringLiteral("<no byte-order mark>");
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(b.constData() + 2), (b.size() - 2) / 2);
}

// The channel in file mode (this computer is the server) writing into printFolder; returns
// the one printer the crash test's station prints on.
inline PrinterInfo useFileChannel(const QString& printFolder)
{
    PrintChannelOptions o;
    o.serverAddress = QStringLiteral("127.0.0.1");
    o.printFolder = printFolder;
    o.localPrint = 1;
    SetPrintChannelOptions(o);
    PrintInit({});
    PrinterInfo printer;
    printer.connectionType = 2;
    printer.name = QStringLiteral("PASS-80");
    return printer;
}
