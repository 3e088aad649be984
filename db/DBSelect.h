#pragma once
// CDBSelect: one connection to the POS database through the ODBC data source "brisko_pos",
// and every statement the station runs against it. Each operation opens the connection on
// first use (Connect), reads forward only, appends what its acceptance rule accepts to the
// caller's container and returns true when it ran to its end. A database error is caught
// inside the operation: a network failure is shown through the error notifier, every
// failure writes its two lines to the daily error file, and the result is false with the
// records already appended kept.
#include "db/OdbcHandles.h"
#include "db/Records.h"

#include <QElapsedTimer>
#include <QString>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class CDBSelect {
public:
    CDBSelect();
    ~CDBSelect();  // closes the connection if it is open
    CDBSelect(const CDBSelect&) = delete;
    CDBSelect& operator=(const CDBSelect&) = delete;

    static constexpr const char* kConnectionString = "DSN=brisko_pos;";

    // True when the connection is open after the call; opens it only when it is closed.
    bool Connect();
    bool IsOpen() const;
    void Close();

    // One statement whose rows nobody needs.
    bool ExecSql(const QString& sql);
    bool CheckOrderDetailColumns();
    bool CheckHistoryOrderDetailColumns();

    // Catalogue.
    bool SelectInfoFromTables(const QString& sql, std::deque<TableInfo>& out);
    bool SelectTablesOfRvcCenter(const QString& rvcCenterId, std::deque<TableInfo>& out);
    bool SelectTablesByName(const QString& typedText, std::deque<TableInfo>& out);
    bool SelectInfoFromRcv_center(std::deque<RvcCenterInfo>& out);
    bool SelectInfoFromPrint_devices(std::deque<PrintDeviceInfo>& out);
    bool InitPrinter(int deviceId, PrinterInfo& out);
    bool SelectInfoFromPrintClass(std::deque<PrintClassInfo>& out);
    bool SelectInfoFromPrintClass(const std::vector<int>& ids, std::deque<PrintClassInfo>& out);
    bool SelectAllCondimentFromMenu_Item(std::deque<QString>& out);
    // classList: comma-separated print class ids ("" for every class).
    bool SelectInfoFromMenuItem(MenuItemSet& out, const QString& searchText, const QString& classList);
    bool LoadMacros();     // into qv::db::macroTable()
    bool LoadItemNames();  // into qv::db::itemNameTable()

    // Orders. windowStart: local time "yyyy-MM-dd HH:mm:ss".
    bool SelectOpenOrderLines(const QString& windowStart, int lowerBound, OrderDetailList& out);
    bool SelectInfoFromOrder_detail(const QString& sql, OrderDetailList& out);
    bool SelectAllInfoFromOrder_head(const QString& windowStart, OrderHeadMap& out);
    bool SelectInfoFromOrder_head(const QString& sql, std::deque<OrderHeadInfo>& out);
    bool SelectOrderHeadsOfTable(const QString& tableId, const QString& windowStart, std::deque<OrderHeadInfo>& out);
    bool SelectOrderLinesOfOrder(const QString& orderHeadId, const QString& windowStart, OrderDetailList& out);
    // Writes readyQty only while the row still holds readQty (the served amount this station
    // read) and no end time: two stations serving one line must not overwrite each other.
    // False when nothing was written; *refused then tells whether that was because the row
    // had changed (the statement ran and matched no row) rather than a database error.
    // readQuantity: the line's quantity as this station read it (a raised or lowered line is
    // refused too; so is a returned one).
    bool UpdataOrder_detail_Ready_qty(bool complete, bool fromHistory, const QString& orderDetailId, float readQty,
                                      float readQuantity, float readyQty, bool late, bool* refused = nullptr);
    // Takes back the serving of one line while it is still as shown: finished at endTime,
    // holding readQty. False on a database error; *changed tells whether the row was reset.
    bool UpdateOrder_detail_undo(bool fromHistory, const QString& orderDetailId, float readQty, const QString& endTime,
                                 bool* changed = nullptr);
    // Why a guarded serving was refused: the line as both line tables hold it now.
    bool SelectServingRowState(const QString& orderDetailId, std::vector<ServingRowState>& out);
    // Quiet: failures are logged but not shown (an operation that runs every second would
    // otherwise open a box a second while the server is away).
    void SetQuiet(bool quiet) { m_bQuiet = quiet; }

    // Serving tickets for the print service: one print_task row holding the whole document,
    // bound as a parameter. On failure *driverText (when given) gets the driver's message.
    bool InsertPrintTask(const QString& document, QString* driverText = nullptr);
    // Several documents as rows in this order, with one statement: all are inserted or none.
    // On failure *driverText gets the driver's message and *sqlState its SQLSTATE.
    bool InsertPrintTasks(const QStringList& documents, QString* driverText = nullptr, QString* sqlState = nullptr);

    using RowHandler = std::function<void(qv::odbc::RowReader&)>;
    using Binder = std::function<void(qv::odbc::Statement&)>;
    // The shared read pattern (also of the statements kept beside this class, such as the
    // change probe's): Connect, bind, run, hand every row to the handler; failures as above.
    bool readRows(const char* operation, int line, const QString& sql, const RowHandler& onRow,
                  const Binder& bind = {});

private:
    // Connect, bind, run one statement without reading rows. On failure *driverText (when
    // given) gets the driver's message and *sqlState its SQLSTATE.
    bool execute(const char* operation, int line, const QString& sql, SQLLEN* rowsChanged = nullptr,
                 const Binder& bind = {}, QString* driverText = nullptr, QString* sqlState = nullptr);
    // Shows (network only) and logs a failure; closes a connection that broke.
    void reportFailure(const char* operation, int line, const QString& driverText, const QString& sqlState);
    void reportOther(const char* operation, int line);
    // A statement that failed on a broken link after waiting out its time-out starts this
    // thread's pause (db/ConnectionTimeouts.h).
    void noteIfUnanswered(std::chrono::milliseconds elapsed, const QString& driverText, const QString& sqlState);

    std::unique_ptr<qv::odbc::Connection> m_connection;
    // Since the connection last answered (opened, or a statement succeeded): a link that
    // answered a moment ago is used without asking the server whether it is still there.
    QElapsedTimer m_lastAnswer;
    bool m_bQuiet = false;
};

namespace qv::db {
// The classification of a driver error text as a network failure.
bool isNetworkError(const QString& driverText);
}  // namespace qv::db
