/*
 * Opens a connection for one request and fills ReportRows with served lines, open lines, and the
 * names of dishes and stations. chooseStations() settles the class filter beforehand. bindWindow()
 * and classCount() both follow that filter, so the bound values match the statement built for it.
 * Database errors thrown on the way are caught in readReportRows(), which returns either all rows
 * or an error text.
 */
#include "report/ReportReader.h"

#include "db/ConnectionTimeouts.h"
#include "db/OdbcHandles.h"
#include "report/ReportStatements.h"
#include "report/ServiceDay.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qv::report {

namespace {
using qv::odbc::RowReader;

// Empty or non-numeric bytes give 0, and reading stops at the first character that does not fit:
// "12.0" gives 12.
qint64 toInteger(QByteArrayView bytes)
{
    qint64 value = 0;
    std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
    return value;
}

double toReal(QByteArrayView bytes)
{
    double value = 0;
    const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
    // from_chars also accepts "inf" and "nan", which would spoil every sum they enter; they become
    // 0 here.
    return error == std::errc() && std::isfinite(value) ? value : 0.0;
}

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Binds the day's window and the classes once per table of the union.
void bindWindow(qv::odbc::Statement& st, const ReportRequest& request)
{
    const QDateTime from = serviceDayStart(request.day), to = serviceDayEnd(request.day);
    SQLUSMALLINT n = 1;
    // The counter n runs on across both tables. Three classes make five values per table and ten
    // in all, in the order window start, window end, classes.
    for (int table = 0; table < 2; ++table) {
        st.bindText(n++, from.toString(kTimeFormat));
        st.bindText(n++, to.toString(kTimeFormat));
        if (!request.allStations)
            for (int id : request.printClasses)
                st.bindText(n++, QString::number(id));
    }
}

int classCount(const ReportRequest& request)
{
    // 0 stands for no class filter, matching bindWindow(), which then binds no class.
    return request.allStations ? 0 : static_cast<int>(request.printClasses.size());
}

void readServed(qv::odbc::Connection& connection, const ReportRequest& request, std::vector<ServedLine>& out)
{
    qv::odbc::Statement st(connection);
    bindWindow(st, request);
    st.execute(sql::servedLines(classCount(request)));
    RowReader rows(st);
    const int id = rows.column("order_detail_id"), end = rows.column("end_time"), wait = rows.column("wait_s"),
              hour = rows.column("served_hour"), ready = rows.column("ready_qty"), item = rows.column("menu_item_id"),
              printClass = rows.column("print_class");
    while (rows.next()) {
        ServedLine line;
        line.id = toInteger(rows.bytes(id));
        line.endTime = rows.text(end);
        line.waitSeconds = toInteger(rows.bytes(wait));
        line.hour = static_cast<int>(toInteger(rows.bytes(hour)));
        const double readyQty = toReal(rows.bytes(ready));
        // The sign of ready_qty carries the late mark and its size the portions: -2 means two
        // portions, served late.
        line.late = readyQty < 0;
        line.portions = std::abs(readyQty);
        line.menuItemId = static_cast<int>(toInteger(rows.bytes(item)));
        line.printClass = static_cast<int>(toInteger(rows.bytes(printClass)));
        out.push_back(std::move(line));
    }
}

void readOpen(qv::odbc::Connection& connection, const ReportRequest& request, std::vector<OpenLine>& out)
{
    qv::odbc::Statement st(connection);
    bindWindow(st, request);
    st.execute(sql::openLines(classCount(request)));
    RowReader rows(st);
    const int id = rows.column("order_detail_id"), ordered = rows.column("order_time"),
              quantity = rows.column("quantity"), ready = rows.column("ready_qty"), item = rows.column("menu_item_id"),
              printClass = rows.column("print_class"), table = rows.column("table_name");
    while (rows.next()) {
        OpenLine line;
        line.id = toInteger(rows.bytes(id));
        line.orderTime = QDateTime::fromString(rows.text(ordered), kTimeFormat);
        // The sign is dropped here as well: quantity 5 with ready_qty -2 leaves 3 unserved, where
        // a plain subtraction would give 7.
        line.unserved = toReal(rows.bytes(quantity)) - std::abs(toReal(rows.bytes(ready)));
        line.menuItemId = static_cast<int>(toInteger(rows.bytes(item)));
        line.printClass = static_cast<int>(toInteger(rows.bytes(printClass)));
        line.tableName = rows.text(table);
        out.push_back(std::move(line));
    }
}

void readNames(qv::odbc::Connection& connection, ReportRows& out)
{
    {
        // The block ends this statement before the next one starts on the same connection.
        qv::odbc::Statement st(connection);
        st.execute(sql::dishNames());
        RowReader rows(st);
        const int id = rows.column("item_id"), name1 = rows.column("item_name1"), name2 = rows.column("item_name2"),
                  printClass = rows.column("print_class");
        while (rows.next())
            out.dishes[static_cast<int>(toInteger(rows.bytes(id)))] =
                DishName{rows.text(name1), rows.text(name2), static_cast<int>(toInteger(rows.bytes(printClass)))};
    }
    qv::odbc::Statement st(connection);
    st.execute(sql::stationNames());
    RowReader rows(st);
    const int id = rows.column("print_class_id"), name = rows.column("print_class_name");
    while (rows.next())
        out.stations[static_cast<int>(toInteger(rows.bytes(id)))] = rows.text(name);
}
}  // namespace

bool servesEveryClass(const std::vector<int>& stationClasses)
{
    // Looks for 0 anywhere in the list; an empty list does not serve every class.
    return std::find(stationClasses.begin(), stationClasses.end(), 0) != stationClasses.end();
}

void chooseStations(ReportRequest& request, const std::vector<int>& stationClasses, bool allStations)
{
    request.allStations = allStations || servesEveryClass(stationClasses);
    // Cleared first, so a reused request keeps no classes from an earlier choice. With every class
    // chosen the list stays empty.
    request.printClasses.clear();
    if (!request.allStations)
        request.printClasses = stationClasses;
}

QString boundedConnectionString(const ReportRequest& request)
{
    // The read time-out is passed twice, as it bounds writes too.
    return qv::db::withTimeouts(request.connectionString,
                                {request.loginTimeoutSeconds, request.readTimeoutSeconds, request.readTimeoutSeconds});
}

ReadResult readReportRows(const ReportRequest& request)
{
    ReadResult result;
    // Without a valid day there is no window to bind, so no connection is opened.
    if (!request.day.isValid()) {
        result.error = QStringLiteral("no day");
        return result;
    }
    qv::odbc::Connection connection;
    qv::odbc::Diagnostic failure;
    if (!connection.open(boundedConnectionString(request), &failure)) {
        result.error = failure.text;
        return result;
    }
    try {
        // A station list without any class shows nothing on the board: nothing to read.
        if (request.allStations || !request.printClasses.empty()) {
            readServed(connection, request, result.rows.served);
            readOpen(connection, request, result.rows.open);
        }
        // Names are read even when the station has no classes.
        readNames(connection, result.rows);
        result.ok = true;
    } catch (const qv::odbc::Error& e) {
        result.error = e.text();
        // Rows read before the failure are dropped, so a partial day cannot pass for a full one.
        result.rows = {};
    }
    return result;
}

}  // namespace qv::report
