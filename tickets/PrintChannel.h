#pragma once
// The print task channel: how a serving ticket's document reaches the POS print service.
// File mode (the database server is this computer): a .pf file in the print folder. Row
// mode: a print_task row, and after a ticket's last printer a status exchange with the
// print service (PrintStatus.h) that tells the operator about printer problems.
//
// The channel state is program-wide: PrintInit sets it once on the window thread before the
// print worker starts; WritePrintTask and getNextFileName only read it afterwards.
#include "db/Records.h"
#include "tickets/JsonValue.h"

#include <QString>
#include <QTime>
#include <deque>
#include <functional>
#include <optional>

// What the surroundings give the channel. Every member has a working default.
struct PrintChannelOptions {
    // TCP port of the print service's status request.
    quint16 statusPort = 2011;
    // Bound of each step of the status exchange (connect, send, the one read).
    int statusTimeoutMs = 3000;
    // Replaces the SERVER value of the data source (the mode and the status peer follow it).
    std::optional<QString> serverAddress;
    // Replaces the PrintDir setting of the POS installation.
    std::optional<QString> printFolder;
    // Replaces config.ini [POS] LOCAL_PRINT.
    std::optional<int> localPrint;
    // Clock of the .pf names; the local time when unset.
    std::function<QTime()> clock;
    // Shows a status message to the operator. Called on the status thread: it must hand the
    // text to the window thread and return at once. Unset: the message is only logged.
    std::function<void(const QString&)> showMessage;
    // Sees every .pf name tried, in order (the file name attempts are otherwise invisible).
    std::function<void(const QString& path)> fileNameTried;
};

// Takes effect at the next PrintInit.
void SetPrintChannelOptions(PrintChannelOptions options);
PrintChannelOptions CurrentPrintChannelOptions();

// Prepares the channel for the chosen printers (the settings list PrinterListChecked):
// reads every printer from the database, the print folder, LOCAL_PRINT and the server
// address; starts the status thread when LOCAL_PRINT is 0. A second call replaces the state.
void PrintInit(const std::deque<int>& printerIds);

// Stores one document for the print service; last is true for the ticket's last printer.
// True when the document was stored (file written and renamed, or row inserted).
bool WritePrintTask(const JsonValue& document, bool last);

// What storing a document came to. Failed: the print folder or the database is away, try
// again later. Refused: the database will never take it (a single item longer than the
// column), trying again does not help.
enum class PrintTaskResult { Stored, Failed, Refused };
// WritePrintTask with the reason of a failure. In row mode a document longer than the
// column is stored as several complete documents of whole items, in order, with one
// statement.
PrintTaskResult StorePrintTask(const JsonValue& document, bool last);

// A free .pf path for the serial text: folder + serial + "_" + "%02d%02d%d%d_" of the clock
// + (highest sequence of that prefix + 1) + ".pf". Empty on failure.
QString getNextFileName(const QString& serialText);

// The printers that receive every serving ticket (empty until PrintInit ran).
const std::deque<PrinterInfo>& PrinterList();

// Stops the status thread (waits at most one status exchange). The program calls it at the
// end of the run; PrintInit may start it again.
void PrintShutdown();

namespace qv::tickets {

// The characters print_task.data takes (its binding, and the POS's column).
constexpr int kPrintTaskDataMax = 21840;
// The server's answer to a document longer than its column.
bool IsTooLongRefusal(const QString& sqlState, const QString& driverText);

struct PrintChannelState {
    std::deque<PrinterInfo> printers;
    QString printFolder;  // ends in the folder separator
    QString serverAddress;  // SERVER of the data source
    bool fileMode = false;
    int localPrint = 0;
};
const PrintChannelState& PrintChannel();

// The print folder when the POS installation names none.
QString DefaultPrintFolder();
// True when the address is "127.0.0.1" or one of this computer's IPv4 addresses (dotted).
bool IsThisComputer(const QString& address);
// This computer's IPv4 addresses in dotted decimal.
QStringList ThisComputerAddresses();

}  // namespace qv::tickets
