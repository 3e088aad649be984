/*
 * Runs the program's SQL over one ODBC connection and turns rows into records. The Select, Load
 * and Init methods read through readRows; updates, inserts and the column probes go through
 * execute. Both call Connect first, catch what the statement throws and answer false. They share
 * m_lastAnswer, which lets Connect skip the ping, and the thread's time-out pause, which
 * noteIfUnanswered or a timed-out open starts and a successful open ends. Ids and times that
 * become part of a statement's text are checked beforehand; free text is bound as a parameter.
 */
#include "db/DBSelect.h"

#include <memory>

#include "app/ErrorLog.h"
#include "app/Guard.h"
#include "app/Log.h"
#include "app/TextNumbers.h"
#include "db/ConnectionTimeouts.h"
#include "db/DbErrorNotifier.h"
#include "db/PosStatements.h"
#include "db/ProgramTables.h"
#include "db/SplicedIntegers.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>

using qv::odbc::RowReader;
using qv::odbc::Statement;
namespace sql = qv::db::sql;

namespace qv::db {
// Judged by the wording of the message alone, and case-sensitively: "connect" also matches
// "connection" and "disconnected", but not "Connect".
bool isNetworkError(const QString& driverText)
{
    return driverText.contains(QLatin1String("10060")) || driverText.contains(QLatin1String("10061"))
           || driverText.contains(QLatin1String("connect"));
}
}  // namespace qv::db

namespace {
// The error box has an OK button only; its result is always IDOK.
constexpr int kErrorBoxResult = 1;
// How long after its last answer a connection is taken as alive without a ping.
constexpr qint64 kFreshLinkMs = 1000;

std::chrono::milliseconds sinceStart(const QElapsedTimer& timer) { return std::chrono::milliseconds(timer.elapsed()); }

// Works on the text, so the digits stay as the database wrote them: "-2.50" becomes "2.50". A text
// without a minus comes back unchanged.
QString withoutLeadingMinus(QString text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char('-'))
        ++i;
    if (i > 0)
        text.remove(0, i);
    return text;
}

// "%d" of is_send; the two values every line has are built once.
QString sendText(int isSend)
{
    static const QString zero = QStringLiteral("0"), one = QStringLiteral("1");
    return isSend == 1 ? one : isSend == 0 ? zero : QString::number(isSend);
}

// "00123" becomes "123"; a text of zeros alone becomes empty.
QString withoutLeadingZeros(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char('0'))
        ++i;
    return text.mid(i);
}
}  // namespace

CDBSelect::CDBSelect() : m_connection(std::make_unique<qv::odbc::Connection>()) {}

CDBSelect::~CDBSelect() { Close(); }

bool CDBSelect::IsOpen() const { return m_connection->isOpen(); }

void CDBSelect::Close() { m_connection->close(); }

// Makes sure there is a usable connection: it keeps the open one, replaces a dead one, or opens
// the first. On failure it logs and returns false, and callers must not run a statement then.
bool CDBSelect::Connect()
{
    if (m_connection->isOpen()) {
        // The liveness check is a round trip to the server (a ping); statements that
        // follow each other (the rebuild's three reads) skip it. A link that broke
        // meanwhile fails the statement, which closes it (reportFailure).
        if (m_lastAnswer.isValid() && m_lastAnswer.elapsed() < kFreshLinkMs)
            return true;
        // Reached when the last answer is 1000 ms old or older, or when there was none yet: after
        // 400 ms the ping is skipped, after 1500 ms it is made.
        if (!m_connection->isDead())
            return true;
        // The server went away since the last operation: open it again below.
        m_connection->close();
    }
    qv::odbc::Diagnostic failure;
    if (const std::optional<QString> unanswered = qv::db::serverUnansweredLately()) {
        // The server let this thread wait out a time-out a moment ago: fail as that call
        // did, without waiting again.
        failure.text = *unanswered;
    } else {
        QElapsedTimer opening;
        opening.start();
        if (m_connection->open(QString::fromLatin1(kConnectionString), &failure)) {
            // Also clears the count of time-outs in a row, so a later time-out starts again with
            // the shortest pause.
            qv::db::forgetServerUnanswered();
            m_lastAnswer.start();
            return true;
        }
        // With a login limit of 5 s, a failure after 4000 ms or more starts the pause. A quick
        // refusal does not, so the next call tries to open again at once.
        if (qv::db::ranIntoTimeout(sinceStart(opening), qv::db::connectionTimeouts().loginSeconds)) {
            qv::db::noteServerUnanswered(failure.text);
        }
    }
    // Quiet suppresses the notice alone; the log entries below are written either way.
    if (!m_bQuiet)
        qv::db::notifyError(failure.text);
    QV_ERROR("DBSelect", "Open DB failed :" << failure.text << "(%d)" << kErrorBoxResult);
    LogFunLine("CDBSelect::Connect", __LINE__);
    LogErrCode(qv::lastSystemError());
    LogErrText(failure.text.simplified().toUtf8().constData());  // the driver's own words, on one line
    return false;
}

// Logs a failed statement and decides whether the connection is kept. The user is notified of
// network errors alone; an SQL error such as an unknown column goes to the log and leaves a live
// connection open.
void CDBSelect::reportFailure(const char* operation, int line, const QString& driverText, const QString& sqlState)
{
    const bool network = qv::db::isNetworkError(driverText);
    if (network && !m_bQuiet)
        qv::db::notifyError(driverText);
    LogFunLine(operation, line);
    LogErrCode(qv::lastSystemError());
    LogErrText(driverText.simplified().toUtf8().constData());
    // A broken link is closed so that the next Connect opens a fresh one.
    if (network || sqlState.startsWith(QLatin1String("08")) || m_connection->isDead())
        m_connection->close();
}

// Starts this thread's pause when a statement failed because the server did not answer. Two things
// must agree: the kind of error (network wording, SQLSTATE class 08 for connection errors, or
// HYT00 for an expired time-out) and the time it took. A slow statement that ends in an ordinary
// SQL error was answered, so it starts no pause.
void CDBSelect::noteIfUnanswered(std::chrono::milliseconds elapsed, const QString& driverText, const QString& sqlState)
{
    if (!qv::db::isNetworkError(driverText) && !sqlState.startsWith(QLatin1String("08")) &&
        sqlState != QLatin1String("HYT00"))
        return;
    const qv::db::ConnectionTimeouts t = qv::db::connectionTimeouts();
    // The error does not tell whether reading or sending was cut off, so the shorter limit counts:
    // with 5 s and 3 s the threshold is 80% of 3 s, 2400 ms.
    if (qv::db::ranIntoTimeout(elapsed, std::min(t.readSeconds, t.writeSeconds))) {
        qv::db::noteServerUnanswered(driverText);
    }
}

// For failures that carry no driver message: arguments refused before a statement is run, and
// exceptions other than ODBC errors. It notifies nobody and leaves the connection as it is.
void CDBSelect::reportOther(const char* operation, int line)
{
    LogFunLine(operation, line);
    LogErrCode(qv::lastSystemError());
}

// Runs a query and hands its rows to onRow one after the other. True means the whole result was
// read, even if it had no rows. On false, rows handled before the error stay where onRow put them,
// so a caller's container may be partly filled.
bool CDBSelect::readRows(const char* operation, int line, const QString& statement, const RowHandler& onRow,
                         const Binder& bind)
{
    if (!Connect())
        return false;
    QElapsedTimer running;
    running.start();
    try {
        Statement st(*m_connection);
        if (bind)
            bind(st);
        st.execute(statement);
        RowReader rows(st);
        while (rows.next())
            onRow(rows);
        // Set after the last row has been read, so a result that breaks off halfway does not count
        // as a fresh answer.
        m_lastAnswer.start();
        return true;
    } catch (const qv::odbc::Error& e) {
        // The elapsed time is taken before reportFailure, whose logging and notice would otherwise
        // count as waiting for the server.
        noteIfUnanswered(sinceStart(running), e.text(), e.sqlState());
        reportFailure(operation, line, e.text(), e.sqlState());
    } catch (...) {
        // Also catches what onRow or bind throws, so an error while a record is being built ends
        // the read with false as well.
        reportOther(operation, line);
    }
    return false;
}

// The counterpart of readRows for statements whose rows are not read. The outputs are optional and
// written selectively: rowsChanged on success, driverText on an ODBC error or without a
// connection, sqlState on an ODBC error. A caller that tests them afterwards has to initialise
// them itself.
bool CDBSelect::execute(const char* operation, int line, const QString& statement, SQLLEN* rowsChanged,
                        const Binder& bind, QString* driverText, QString* sqlState)
{
    if (!Connect()) {
        // No statement ran, so there is no driver message to pass on; sqlState stays untouched,
        // which tells this case from a statement the server refused.
        if (driverText)
            *driverText = QStringLiteral("no connection");
        return false;
    }
    QElapsedTimer running;
    running.start();
    try {
        Statement st(*m_connection);
        if (bind)
            bind(st);
        st.execute(statement);
        if (rowsChanged)
            *rowsChanged = st.rowCount();
        m_lastAnswer.start();
        return true;
    } catch (const qv::odbc::Error& e) {
        if (driverText)
            *driverText = e.text();
        if (sqlState)
            *sqlState = e.sqlState();
        noteIfUnanswered(sinceStart(running), e.text(), e.sqlState());
        reportFailure(operation, line, e.text(), e.sqlState());
    } catch (...) {
        reportOther(operation, line);
    }
    return false;
}

bool CDBSelect::ExecSql(const QString& statement) { return execute("CDBSelect::ExecSql", __LINE__, statement); }

// Each column is probed by running a statement that uses it. Both probes run even if the first
// fails, so the log names each failing column. A probe that fails for another reason, such as a
// lost connection, gives false as well.
bool CDBSelect::CheckOrderDetailColumns()
{
    const bool readyQty = ExecSql(QString::fromLatin1(sql::kProbeOrderDetailReadyQty));
    if (!readyQty)
        LogErrText(" order_detail had no ready_qty");
    const bool endTime = ExecSql(QString::fromLatin1(sql::kProbeOrderDetailEndTime));
    if (!endTime)
        LogErrText(" order_detail had no end_time");
    return readyQty && endTime;
}

// The same pair of probes for the history table, with both run before the results are combined.
bool CDBSelect::CheckHistoryOrderDetailColumns()
{
    const bool readyQty = ExecSql(QString::fromLatin1(sql::kProbeHistoryReadyQty));
    if (!readyQty)
        LogErrText("history_order_detail had no ready_qty failed");
    const bool endTime = ExecSql(QString::fromLatin1(sql::kProbeHistoryEndTime));
    if (!endTime)
        LogErrText("history_order_detail had no end_time failed");
    return readyQty && endTime;
}

// ---- Catalogue ------------------------------------------------------------------------

namespace {
// Reads one `tables` row into a TableInfo and keeps it when its table_id is above 0; the
// column positions are looked up once, at the first row.
std::function<void(RowReader&)> tableRowsInto(std::deque<TableInfo>& out)
{
    struct Cols {
        int id, name, seat, status, description, rvc, floor, icon, limit, printer, party;
    };
    // std::function copies its callable; the shared pointer lets the copies use one set of column
    // positions. The list is captured by reference and must outlive the returned handler.
    auto c = std::make_shared<std::optional<Cols>>();
    return [c, &out](RowReader& r) {
        if (!*c)
            *c = Cols{r.column("table_id"),         r.column("table_name"),      r.column("seat_num"),
                      r.column("table_status"),     r.column("description"),     r.column("rvc_center_id"),
                      r.column("floor"),            r.column("icon"),            r.column("consumption_limit"),
                      r.column("row_menu_printer"), r.column("party_table")};
        const Cols& k = **c;
        TableInfo t;
        t.table_id = r.text(k.id);
        t.table_name = r.text(k.name);
        t.seat_num = r.text(k.seat);
        t.table_status = r.text(k.status);
        t.description = r.text(k.description);
        t.rvc_center_id = r.text(k.rvc);
        t.floor = r.text(k.floor);
        t.icon = r.text(k.icon);
        t.consumption_limit = r.text(k.limit);
        t.row_menu_printer = r.text(k.printer);
        t.party_table = r.text(k.party);
        // Tables with an id of 0 or below are read but not kept, so the list can be shorter than
        // the result.
        if (qv::ToInt(t.table_id) > 0)
            out.push_back(std::move(t));
    };
}
}  // namespace

bool CDBSelect::SelectInfoFromTables(const QString& statement, std::deque<TableInfo>& out)
{
    return readRows("CDBSelect::SelectInfoFromTables", __LINE__, statement, tableRowsInto(out));
}

bool CDBSelect::SelectTablesOfRvcCenter(const QString& rvcCenterId, std::deque<TableInfo>& out)
{
    // The id becomes part of the statement's text, so one that strictInteger does not accept ends
    // here with false, before a connection is tried.
    const auto id = qv::db::strictInteger(rvcCenterId);
    if (!id) {
        reportOther("CDBSelect::SelectTablesOfRvcCenter", __LINE__);
        return false;
    }
    return SelectInfoFromTables(sql::tablesOfRvcCenter(*id), out);
}

bool CDBSelect::SelectTablesByName(const QString& typedText, std::deque<TableInfo>& out)
{
    // Same reading and acceptance as SelectInfoFromTables, with the typed text bound.
    const QString pattern = sql::likePrefix(typedText);
    return readRows("CDBSelect::SelectInfoFromTables", __LINE__, sql::tablesByNamePrefix(), tableRowsInto(out),
                    [&](Statement& st) { st.bindText(1, pattern); });
}

bool CDBSelect::SelectInfoFromRcv_center(std::deque<RvcCenterInfo>& out)
{
    struct Cols {
        int id, name, voucher, limit, printer;
    };
    // Column positions are looked up by name once, at the first row, and reused for the rest. An
    // empty result does no lookup and still returns true. The other list readers work the same
    // way.
    std::optional<Cols> c;
    return readRows("CDBSelect::SelectInfoFromRcv_center", __LINE__, sql::rvcCenters(), [&](RowReader& r) {
        if (!c)
            c = Cols{r.column("rvc_center_id"), r.column("rvc_center_name"), r.column("cc_voucher_header"),
                     r.column("consumption_limit"), r.column("row_menu_printer")};
        RvcCenterInfo info;
        info.rvc_center_id = r.text(c->id);
        info.rvc_center_name = r.text(c->name);
        info.cc_voucher_header = r.text(c->voucher);
        info.consumption_limit = r.text(c->limit);
        info.row_menu_printer = r.text(c->printer);
        out.push_back(std::move(info));
    });
}

bool CDBSelect::SelectInfoFromPrint_devices(std::deque<PrintDeviceInfo>& out)
{
    std::optional<std::pair<int, int>> c;
    return readRows("CDBSelect::SelectInfoFromPrint_devices", __LINE__, sql::printDevices(), [&](RowReader& r) {
        if (!c)
            c.emplace(r.column("print_device_name"), r.column("print_device_id"));
        PrintDeviceInfo info;
        info.print_device_name = r.text(c->first);
        info.print_device_id = r.text(c->second);
        out.push_back(std::move(info));
    });
}

// Fills out from the device's row. Without such a row the result is still true and out keeps its
// earlier values, so the return value alone does not show that the device exists.
bool CDBSelect::InitPrinter(int deviceId, PrinterInfo& out)
{
    return readRows("CDBSelect::InitPrinter", __LINE__, sql::printDevice(deviceId), [&](RowReader& r) {
        QString name = r.text(r.column("print_device_name"));  // provisional
        out.connectionType = qv::ToInt(r.text(r.column("check_info_print")));
        out.paperWidth = qv::ToInt(r.text(r.column("paper_width")));
        // The connection type decides where the name comes from: type 0 with com_port 3 gives
        // "COM3", type 1 gives "LPT3" from the same column, and other types take printer_name. The
        // serial settings are read for type 0 alone; otherwise out keeps what it held.
        if (out.connectionType == 0) {
            name = QStringLiteral("COM%1").arg(qv::ToInt(r.text(r.column("com_port"))));
            out.baudRate = qv::ToInt(r.text(r.column("baud_rate")));
            out.parity = qv::ToInt(r.text(r.column("parity_type")));
            out.dataBits = qv::ToInt(r.text(r.column("num_data_bit")));
            out.stopBits = qv::ToInt(r.text(r.column("num_stop_bits")));
            out.flowControl = qv::ToInt(r.text(r.column("flow_control")));
        } else if (out.connectionType == 1) {
            name = QStringLiteral("LPT%1").arg(qv::ToInt(r.text(r.column("com_port"))));
        } else {
            name = r.text(r.column("printer_name"));
        }
        out.name = name;
        out.tableNumber = qv::ToInt(r.text(r.column("print_table_number")));
    });
}

bool CDBSelect::SelectInfoFromPrintClass(std::deque<PrintClassInfo>& out)
{
    std::optional<std::pair<int, int>> c;
    return readRows("CDBSelect::SelectInfoFromPrintClass", __LINE__, sql::allPrintClasses(), [&](RowReader& r) {
        if (!c)
            c.emplace(r.column("print_class_id"), r.column("print_class_name"));
        out.push_back(PrintClassInfo{r.text(c->first), r.text(c->second)});
    });
}

bool CDBSelect::SelectInfoFromPrintClass(const std::vector<int>& ids, std::deque<PrintClassInfo>& out)
{
    // No ids means no statement and false, whereas a query that finds no class returns true with
    // nothing added.
    if (ids.empty())
        return false;
    std::optional<std::pair<int, int>> c;
    return readRows("CDBSelect::SelectInfoFromPrintClass", __LINE__, sql::printClassesOf(ids), [&](RowReader& r) {
        if (!c)
            c.emplace(r.column("print_class_id"), r.column("print_class_name"));
        out.push_back(PrintClassInfo{r.text(c->first), r.text(c->second)});
    });
}

bool CDBSelect::SelectAllCondimentFromMenu_Item(std::deque<QString>& out)
{
    std::optional<int> c;
    return readRows("CDBSelect::SelectAllCondimentFromMenu_Item", __LINE__, sql::condiments(), [&](RowReader& r) {
        if (!c)
            c = r.column("item_id");
        out.push_back(r.text(*c));
    });
}

// Adds menu items to out, optionally limited to print classes and to a search text. The class
// filter is settled first, because each of the three statements below is built around it.
bool CDBSelect::SelectInfoFromMenuItem(MenuItemSet& out, const QString& searchText, const QString& classList)
{
    QString filter;
    // A blank list means no class filter; a list with text in it must yield at least one integer.
    if (!classList.trimmed().isEmpty()) {
        const QString ids = qv::db::integerList(classList);
        if (ids.isEmpty()) {
            // Nothing usable in a non-empty list: running unfiltered would show every class.
            reportOther("CDBSelect::SelectInfoFromMenuItem", __LINE__);
            return false;
        }
        filter = sql::classFilter(ids);
    }

    QString statement;
    Binder bind;
    if (searchText.isEmpty()) {
        statement = sql::menuItems(filter);
    } else {
        const QString search = withoutLeadingZeros(searchText);
        // Barcode mode binds the search text as it is, otherwise it is bound as a prefix pattern.
        // Both statements take the same value twice.
        if (qv::db::barcodeMode()) {
            statement = sql::menuItemsOfOrderLine(filter);
            // Captured by value: search ends with this block, while bind runs later, inside
            // readRows.
            bind = [search](Statement& st) {
                st.bindText(1, search);
                st.bindText(2, search);
            };
        } else {
            statement = sql::menuItemsByPrefix(filter);
            const QString pattern = sql::likePrefix(search);
            bind = [pattern](Statement& st) {
                st.bindText(1, pattern);
                st.bindText(2, pattern);
            };
        }
    }

    struct Cols {
        int id, name1, name2, price, printClass;
    };
    std::optional<Cols> c;
    return readRows(
        "CDBSelect::SelectInfoFromMenuItem", __LINE__, statement,
        [&](RowReader& r) {
            if (!c)
                c = Cols{r.column("item_id"), r.column("item_name1"), r.column("item_name2"), r.column("price_1"),
                         r.column("print_class")};
            QString id = r.text(c->id);
            // The first row of an id wins. This also holds for items already in out before the
            // call, so repeated searches into one set add to it without replacing anything.
            if (out.find(id) != out.end())
                return;
            MenuItemInfo item;
            item.item_id = id;
            item.item_name1 = r.text(c->name1);
            item.item_name2 = r.text(c->name2);
            item.price_1 = r.text(c->price);
            item.print_class = r.text(c->printClass);
            out.emplace(std::move(id), std::move(item));
        },
        bind);
}

bool CDBSelect::LoadMacros()
{
    // A connection failure leaves the table as it is; a database error ends the load.
    std::optional<std::pair<int, int>> c;
    // Rows are written straight into the shared table: a name already there gets the new value,
    // and names absent from the result stay. Rows read before an error remain in effect.
    MacroTable& table = qv::db::macroTable();
    return readRows("CDBSelect::LoadMacros", __LINE__, sql::macros(), [&](RowReader& r) {
        if (!c)
            c.emplace(r.column("macros_name"), r.column("macros_value"));
        table[r.text(c->first)] = qv::ToInt(r.text(c->second));
    });
}

bool CDBSelect::LoadItemNames()
{
    struct Cols {
        int id, name1, name2;
    };
    std::optional<Cols> c;
    // Keyed by the item's number, not its text. As with the macros, existing entries are
    // overwritten one by one and the table is not emptied first.
    ItemNameTable& table = qv::db::itemNameTable();
    return readRows("CDBSelect::LoadItemNames", __LINE__, sql::itemNames(), [&](RowReader& r) {
        if (!c)
            c = Cols{r.column("item_id"), r.column("item_name1"), r.column("item_name2")};
        table[qv::ToInt(r.text(c->id))] = {r.text(c->name1), r.text(c->name2)};
    });
}

// ---- Orders ---------------------------------------------------------------------------

bool CDBSelect::SelectOpenOrderLines(const QString& windowStart, int lowerBound, OrderDetailList& out)
{
    // The start time goes into the statement's text, so a text that is not accepted as a time is
    // refused before the server is asked.
    const auto start = sql::windowStart(windowStart);
    if (!start) {
        reportOther("CDBSelect::SelectInfoFromOrder_detail", __LINE__);
        return false;
    }
    return SelectInfoFromOrder_detail(sql::openOrderLines(*start, lowerBound), out);
}

// Reads order lines and drops those that do not count. Callers pass a finished statement that must
// deliver the columns looked up below, under exactly these names.
bool CDBSelect::SelectInfoFromOrder_detail(const QString& statement, OrderDetailList& out)
{
    struct Cols {
        int flag, id, head, ready, end, check, item, time, eat, description, quantity, name, unit, belong, price, sent;
    };
    std::optional<Cols> c;
    return readRows("CDBSelect::SelectInfoFromOrder_detail", __LINE__, statement, [&](RowReader& r) {
        if (!c)
            c = Cols{r.column("0"),           r.column("order_detail_id"), r.column("order_head_id"),
                     r.column("ready_qty"),   r.column("end_time"),        r.column("check_id"),
                     r.column("menu_item_id"), r.column("order_time"),     r.column("eat_type"),
                     r.column("description"), r.column("quantity"),        r.column("menu_item_name"),
                     r.column("unit"),        r.column("condiment_belong_item"), r.column("product_price"),
                     r.column("is_send")};
        // The acceptance rule needs three columns only; the record is built for accepted rows.
        QString menuItemText = r.text(c->item);
        const int menuItem = qv::ToInt(menuItemText);
        const int isSend = qv::ToInt(r.text(c->sent));
        // Item 0 is dropped. A positive item needs a quantity other than 0 and is_send 1: item 57
        // with quantity 2 stays when sent and goes when not. A negative item is kept whatever its
        // quantity and is_send are.
        if (menuItem == 0)
            return;
        const QString quantity = r.text(c->quantity);
        const double quantityNumber = qv::ToDouble(quantity);
        if (menuItem > 0 && (quantityNumber == 0.0 || isSend != 1))
            return;
        OrderDetailInfo& line = out.emplace_back();
        // The column named "0" tells the source: a value other than 0 marks a line from the
        // history table.
        line.fromHistory = qv::ToInt(r.text(c->flag)) != 0;
        // Numbers the acceptance already read go into the record with their texts.
        line.order_detail_id = r.text(c->id);
        line.order_head_id = r.text(c->head);
        // A line completed late is stored with a negative ready_qty (see
        // UpdataOrder_detail_Ready_qty); the sign is dropped here, so "-2" is kept as "2".
        line.ready_qty = withoutLeadingMinus(r.text(c->ready));
        line.end_time = r.text(c->end);
        line.check_id = r.text(c->check);
        // The text is moved into the record and menuItemText must not be read after this; the
        // number was taken from it above.
        line.menu_item_id.assign(std::move(menuItemText), menuItem);
        line.order_time = r.text(c->time);
        line.eat_type = r.text(c->eat);
        line.description = r.text(c->description);
        line.quantity.assign(quantity, quantityNumber);
        line.menu_item_name = r.text(c->name);
        line.unit = r.text(c->unit);
        line.condiment_belong_item = r.text(c->belong);
        line.product_price = r.text(c->price);
        line.is_send = sendText(isSend);
    });
}

namespace {
// The column positions of an order head, shared by the map and the list reader. Constructing it
// looks the names up in the current result, so it is built at the first row.
struct OrderHeadCols {
    int flag, id, table, start, amount, customers, employee, checkName, checkNumber, kds;
    explicit OrderHeadCols(RowReader& r)
        : flag(r.column("0")), id(r.column("order_head_id")), table(r.column("table_name")),
          start(r.column("order_start_time")), amount(r.column("should_amount")),
          customers(r.column("customer_num")), employee(r.column("open_employee_name")),
          checkName(r.column("check_name")), checkNumber(r.column("check_number")), kds(r.column("kds_time"))
    {
    }
};

// Fields 3 to 10 of an order head.
void readOrderHeadFields(RowReader& r, const OrderHeadCols& c, OrderHeadInfo& h)
{
    h.table_name = r.text(c.table);
    h.order_start_time = r.text(c.start);
    h.should_amount = r.text(c.amount);
    h.customer_num = r.text(c.customers);
    h.open_employee_name = r.text(c.employee);
    h.check_name = r.text(c.checkName);
    h.check_number = r.text(c.checkNumber);
    h.kds_time = r.text(c.kds);
}
}  // namespace

bool CDBSelect::SelectAllInfoFromOrder_head(const QString& windowStart, OrderHeadMap& out)
{
    const auto start = sql::windowStart(windowStart);
    if (!start) {
        reportOther("CDBSelect::SelectAllInfoFromOrder_head", __LINE__);
        return false;
    }
    std::optional<OrderHeadCols> c;
    return readRows("CDBSelect::SelectAllInfoFromOrder_head", __LINE__, sql::allOrderHeads(*start), [&](RowReader& r) {
        if (!c)
            c.emplace(r);
        const QString id = r.text(c->id);
        // An order can come up in more than one row. The first one sets the source flag and the
        // id, and try_emplace hands back the existing entry for later ones.
        auto [it, inserted] = out.try_emplace(id);
        OrderHeadInfo& h = it->second;
        if (inserted) {
            h.fromHistory = qv::ToInt(r.text(c->flag)) != 0;
            h.order_head_id = id;
        }
        // A head already in the map keeps its flag; its fields come from the later row.
        readOrderHeadFields(r, *c, h);
    });
}

// Unlike SelectAllInfoFromOrder_head, this keeps one entry per row in the order of the result,
// including two rows with the same id.
bool CDBSelect::SelectInfoFromOrder_head(const QString& statement, std::deque<OrderHeadInfo>& out)
{
    std::optional<OrderHeadCols> c;
    return readRows("CDBSelect::SelectInfoFromOrder_head", __LINE__, statement, [&](RowReader& r) {
        if (!c)
            c.emplace(r);
        OrderHeadInfo& h = out.emplace_back();
        h.fromHistory = qv::ToInt(r.text(c->flag)) != 0;
        h.order_head_id = r.text(c->id);
        readOrderHeadFields(r, *c, h);
    });
}

bool CDBSelect::SelectOrderHeadsOfTable(const QString& tableId, const QString& windowStart,
                                        std::deque<OrderHeadInfo>& out)
{
    const auto id = qv::db::strictInteger(tableId);
    const auto start = sql::windowStart(windowStart);
    // Both values are spliced into the statement, so one unusable value is enough to refuse the
    // call.
    if (!id || !start) {
        reportOther("CDBSelect::SelectInfoFromOrder_head", __LINE__);
        return false;
    }
    return SelectInfoFromOrder_head(sql::orderHeadsOfTable(*id, *start), out);
}

bool CDBSelect::SelectOrderLinesOfOrder(const QString& orderHeadId, const QString& windowStart, OrderDetailList& out)
{
    const auto id = qv::db::strictInteger(orderHeadId);
    const auto start = sql::windowStart(windowStart);
    if (!id || !start) {
        reportOther("CDBSelect::SelectInfoFromOrder_detail", __LINE__);
        return false;
    }
    return SelectInfoFromOrder_detail(sql::orderLinesOfOrder(*id, *start), out);
}

// Stores a new ready quantity on condition that the row still holds what the caller read: readQty
// and readQuantity go into the statement beside the new value. If another station was faster, no
// row changes. The result is then false with *refused set; false with *refused clear means a bad
// argument or a failed statement.
bool CDBSelect::UpdataOrder_detail_Ready_qty(bool complete, bool fromHistory, const QString& orderDetailId,
                                             float readQty, float readQuantity, float readyQty, bool late, bool* refused)
{
    if (refused)
        *refused = false;
    const auto id = qv::db::strictInteger(orderDetailId);
    // NaN and infinity have no form as an SQL number, so they are stopped before the statement
    // text is built.
    if (!id || !std::isfinite(readQty) || !std::isfinite(readQuantity) || !std::isfinite(readyQty)) {
        reportOther("CDBSelect::UpdataOrder_detail_Ready_qty", __LINE__);
        return false;
    }
    // Lateness is stored in the sign: completing 3 late writes -3. Taking the absolute value first
    // keeps a value that is already negative from turning positive.
    if (late && complete)
        readyQty = -std::abs(readyQty);
    SQLLEN changed = 0;
    if (!execute("CDBSelect::UpdataOrder_detail_Ready_qty", __LINE__,
                 sql::servingUpdate(complete, fromHistory, readyQty, readQty, readQuantity, *id), &changed))
        return false;
    if (changed > 0)
        return true;
    QV_INFO("DBSelect", "serving of line " << *id << " refused: the row no longer holds ready_qty " << readQty
                                           << " of " << readQuantity << " unreturned, without an end time");
    if (refused)
        *refused = true;
    return false;
}

// Takes a serving back if the row still matches readQty and the end time. Unlike the serving
// update, a row that no longer matches is no failure: the result is true and *changed is false, so
// callers that need to know must pass changed.
bool CDBSelect::UpdateOrder_detail_undo(bool fromHistory, const QString& orderDetailId, float readQty,
                                        const QString& endTime, bool* changed)
{
    if (changed)
        *changed = false;
    const auto id = qv::db::strictInteger(orderDetailId);
    // An end time that is not a time text guards on "finished at all".
    const QString ended = sql::windowStart(endTime).value_or(QString());
    if (!id || !std::isfinite(readQty)) {
        reportOther("CDBSelect::UpdateOrder_detail_undo", __LINE__);
        return false;
    }
    SQLLEN rows = 0;
    if (!execute("CDBSelect::UpdateOrder_detail_undo", __LINE__, sql::servingUndo(fromHistory, *id, readQty, ended),
                 &rows))
        return false;
    if (changed)
        *changed = rows > 0;
    return true;
}

// Appends the current state of a line, one entry per row found, each saying whether it lies in the
// history table. True with nothing added means the line was not found.
bool CDBSelect::SelectServingRowState(const QString& orderDetailId, std::vector<ServingRowState>& out)
{
    const auto id = qv::db::strictInteger(orderDetailId);
    if (!id) {
        reportOther("CDBSelect::SelectServingRowState", __LINE__);
        return false;
    }
    return readRows("CDBSelect::SelectServingRowState", __LINE__, sql::servingRowState(*id), [&](RowReader& r) {
        ServingRowState row;
        row.inHistory = qv::ToInt(r.text(r.column("in_history"))) != 0;
        // The sign marks lateness and is no part of the amount: a stored -2 is reported as 2.
        row.readyQty = std::abs(qv::ToDouble(r.text(r.column("ready_qty"))));
        row.quantity = qv::ToDouble(r.text(r.column("quantity")));
        row.ended = qv::ToInt(r.text(r.column("ended"))) != 0;
        row.returned = qv::ToInt(r.text(r.column("is_return_item"))) != 0;
        out.push_back(row);
    });
}

bool CDBSelect::InsertPrintTask(const QString& document, QString* driverText)
{
    // The document is bound, not spliced, so quotes and other special characters in it cannot
    // break the statement.
    return execute(
        "CDBSelect::InsertPrintTask", __LINE__, QStringLiteral("INSERT INTO print_task (data) VALUES (?)"), nullptr,
        [&](Statement& st) { st.bindText(1, document); }, driverText);
}

bool CDBSelect::InsertPrintTasks(const QStringList& documents, QString* driverText, QString* sqlState)
{
    // Nothing to insert counts as success and needs no connection; the statement below starts with
    // one placeholder and would not match an empty list.
    if (documents.isEmpty())
        return true;
    // One statement carries all documents, which saves a round trip for each: three documents give
    // "VALUES (?), (?), (?)".
    QString sql = QStringLiteral("INSERT INTO print_task (data) VALUES (?)");
    for (int i = 1; i < documents.size(); ++i)
        sql += QStringLiteral(", (?)");
    return execute(
        "CDBSelect::InsertPrintTasks", __LINE__, sql, nullptr,
        [&](Statement& st) {
            // ODBC counts parameters from 1, so document 0 goes to parameter 1. The number of
            // placeholders above and of bindings here must stay equal.
            for (int i = 0; i < documents.size(); ++i)
                st.bindText(static_cast<SQLUSMALLINT>(i + 1), documents[i]);
        },
        driverText, sqlState);
}
