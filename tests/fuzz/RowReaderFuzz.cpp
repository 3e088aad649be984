// The row reader and the order and catalogue reads behind a driver whose answers come
// from the input: any column sizes a driver may report, cells longer than announced,
// NULLs, unknown lengths, failing fetches and rows in error.
#include "db/DBSelect.h"
#include "db/DbErrorNotifier.h"
#include "tests/fuzz/FakeOdbc.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstdint>
#include <cstdlib>

namespace {

// The names the reads look for, so the fuzzer reaches past the column lookup.
const char* const kNames[] = {"0", "order_detail_id", "order_head_id", "ready_qty", "end_time", "check_id",
                              "menu_item_id", "order_time", "eat_type", "description", "quantity",
                              "menu_item_name", "unit", "condiment_belong_item", "is_send", "product_price",
                              "table_name", "order_start_time", "should_amount", "customer_num",
                              "open_employee_name", "check_name", "check_number", "kds_time", "item_id", "slu_id",
                              "item_name1", "item_name2", "price_1", "print_class"};
// The type is picked independently of the cell contents, so a column announced as an integer or
// timestamp can carry any text.
const SQLSMALLINT kTypes[] = {SQL_VARCHAR, SQL_CHAR, SQL_WVARCHAR, SQL_LONGVARCHAR, SQL_INTEGER,
                              SQL_DECIMAL, SQL_TYPE_TIMESTAMP, SQL_DOUBLE, SQL_BIGINT, SQL_WLONGVARCHAR};

// The order of the take calls is the input format. Changing it, or the number of bytes a field
// takes, gives every stored input another meaning.
fakeodbc::Script scriptFrom(FuzzInput& in)
{
    fakeodbc::Script s;
    const uint8_t flags = in.take<uint8_t>();
    s.connectFails = flags & 1;
    s.executeFails = flags & 2;
    s.connectionDead = flags & 4;
    // The extra byte is consumed only when its flag is set. The failing fetch is one of the first
    // 8 calls, the row in error one of the first 16.
    s.failFetchAt = (flags & 8) ? in.take<uint8_t>() % 8 : -1;
    s.rowErrorAt = (flags & 16) ? in.take<uint8_t>() % 16 : -1;
    s.diagnostic = in.bytes(300);
    const size_t columns = in.take<uint8_t>() % 32;
    for (size_t i = 0; i < columns; ++i) {
        fakeodbc::Column c;
        const uint8_t name = in.take<uint8_t>();
        // There are 30 names, so bytes 0 to 59 pick a known one (31 gives order_detail_id) and
        // larger bytes take a free text. The same name may occur twice.
        c.name = name < std::size(kNames) * 2 ? kNames[name % std::size(kNames)] : in.bytes(300);
        c.type = kTypes[in.take<uint8_t>() % std::size(kTypes)];
        // Small sizes most of the time, any 64-bit value sometimes.
        const uint8_t sizeKind = in.take<uint8_t>();
        c.size = sizeKind < 200 ? sizeKind : in.take<SQLULEN>();
        // Octet length and display size usually repeat the size, but sometimes contradict it: a
        // sizeKind of 15 reads both from the input, negative values included.
        c.octets = sizeKind % 3 == 0 ? in.take<SQLLEN>() : static_cast<SQLLEN>(c.size);
        c.display = sizeKind % 5 == 0 ? in.take<SQLLEN>() : static_cast<SQLLEN>(c.size);
        s.columns.push_back(std::move(c));
    }
    const size_t rows = columns ? in.take<uint16_t>() % 600 : 0;
    // Past its end the input reads 0, which makes NULL cells; stopping here avoids padding the
    // result with such rows. A row already begun is still completed to full width.
    for (size_t r = 0; r < rows && !in.empty(); ++r) {
        std::vector<fakeodbc::Cell> row(columns);
        for (fakeodbc::Cell& cell : row) {
            const uint8_t kind = in.take<uint8_t>();
            cell.null = kind % 7 == 0;
            cell.unknownLength = kind % 5 == 0;
            // The long values exceed any small announced size. Kind 55 gives 20055 bytes of
            // unknown length, so the reader has to collect it without being told the total.
            if (!cell.null)
                cell.bytes = kind % 11 == 0 ? std::string(20000 + kind, 'x') : in.bytes(64);
        }
        s.rows.push_back(std::move(row));
    }
    // Signed, so negative row counts are covered too.
    s.rowCount = in.take<int8_t>();
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Runs once per process, before the first database call, and replaces the error notifier with
    // one that does nothing, as failures are routine here.
    static const bool quiet = [] {
        qv::db::setErrorNotifier([](const QString&) {});
        return true;
    }();
    (void)quiet;
    FuzzInput in(data, size);
    const uint8_t operation = in.take<uint8_t>();
    // Between 1 and 64 rows per fetch; only the direct row-reader case below uses it.
    const SQLULEN rowsPerFetch = 1 + in.take<uint8_t>() % 64;
    // The script must be in place before any case connects, because connecting already reads it.
    fakeodbc::setScript(scriptFrom(in));

    const QString windowStart = QStringLiteral("2024-05-15 10:00:00");
    CDBSelect db;
    switch (operation % 5) {
    case 0: {
        qv::odbc::Connection connection;
        if (!connection.open(QStringLiteral("DSN=brisko_pos;"), nullptr))
            break;
        // A database error is a permitted outcome of a failing script. Any other exception escapes
        // and ends the run as a finding.
        try {
            qv::odbc::Statement st(connection);
            st.execute(QStringLiteral("SELECT 1"));
            qv::odbc::RowReader rows(st, rowsPerFetch);
            while (rows.next())
                for (int c = 0; c < rows.columnCount(); ++c) {
                    // Bytes are fetched before the NULL test on purpose of the check: a NULL cell
                    // must give an empty view, not leftovers of an earlier row.
                    const QByteArrayView b = rows.bytes(c);
                    if (rows.isNull(c) && !b.isEmpty())
                        std::abort();
                    (void)rows.text(c);
                }
        } catch (const qv::odbc::Error&) {
        }
        break;
    }
    // This and the next two reads have no result to compare; they only have to survive whatever
    // columns and rows the script returns.
    case 1: {
        OrderDetailList lines;
        db.SelectOpenOrderLines(windowStart, 0, lines);
        break;
    }
    case 2: {
        OrderHeadMap heads;
        db.SelectAllInfoFromOrder_head(windowStart, heads);
        break;
    }
    case 3: {
        MenuItemSet items;
        db.SelectInfoFromMenuItem(items, QStringLiteral("宫"), QStringLiteral("1,2"));
        break;
    }
    case 4: {
        bool refused = false;
        // Refused and written exclude each other, so a call that reports both is a failure.
        const bool written = db.UpdataOrder_detail_Ready_qty(true, false, QStringLiteral("7"), 1.0f, 2.0f, 2.0f, true, &refused);
        if (written && refused)
            std::abort();
        break;
    }
    }
    return 0;
}
