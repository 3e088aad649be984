/*
 * Fills the test database with the hand-worked day and builds the request that reads it back.
 * loadDay first calls loadCatalogue, which resets the shared database, so a test can load the day
 * again without meeting rows of an earlier one. line only builds the SQL text; loadDay runs it.
 */
#include "tests/report/ReportFixture.h"

#include "tests/support/TestPosDb.h"

#include <gtest/gtest.h>

namespace reportfixture {

QString line(const char* table, int id, int head, double ready, const QString& end, int item, const QString& ordered,
             double quantity, int belongsTo, int isSend, int returned)
{
    // NULL has to stay bare: in quotes it would be a text and not a missing time.
    const QString endValue = end == QLatin1String("NULL") ? end : QLatin1Char('\'') + end + QLatin1Char('\'');
    // Each arg() fills the lowest numbered place left, so the calls must follow the order of the
    // columns.
    return QStringLiteral("INSERT INTO %1 (order_detail_id, order_head_id, ready_qty, end_time, menu_item_id, "
                          "order_time, quantity, condiment_belong_item, is_send, is_return_item) VALUES "
                          "(%2, %3, %4, %5, %6, '%7', %8, %9, %10, %11)")
        .arg(QLatin1String(table))
        .arg(id)
        .arg(head)
        .arg(ready, 0, 'f', 6)
        .arg(endValue)
        .arg(item)
        .arg(ordered)
        .arg(quantity, 0, 'f', 3)
        .arg(belongsTo)
        .arg(isSend)
        .arg(returned);
}

void loadCatalogue()
{
    TestPosDb& db = TestPosDb::instance();
    db.reset();
    // Order 1 is a current order and order 2 a past one, matching the two line tables that loadDay
    // fills.
    ASSERT_TRUE(
        db.exec(QStringLiteral("INSERT INTO print_class VALUES (1, 'Hot'), (2, 'Cold');\n"
                               "INSERT INTO menu_item (item_id, item_name1, item_name2, print_class, item_type) VALUES "
                               "(101, '宫保鸡丁', 'Kung Pao Chicken', 1, 0), (102, '凉皮', 'Cold Noodles', 2, 0), "
                               "(103, '烤鸭', '', 1, 0), (900, '少辣', 'Less spicy', 1, 1);\n"
                               "INSERT INTO order_head (order_head_id, table_name) VALUES (1, 'A01');\n"
                               "INSERT INTO history_order_head (order_head_id, table_name) VALUES (2, 'B02')")));
}

void loadDay()
{
    loadCatalogue();
    const char* c = "order_detail";
    const char* h = "history_order_detail";
    // Ids 11, 12 and 13 are the header's H1, H2 and H5. L2 and H1 have a ready quantity of -1 but
    // an end time, and count with their whole quantity: 2 + 1 + 3 + 1 + 2 = 9 portions.
    const QString rows[] = {
        line(c, 1, 1, 2, "2026-03-10 18:04:00", 101, "2026-03-10 18:00:00", 2),
        line(c, 2, 1, -1, "2026-03-10 18:20:00", 101, "2026-03-10 18:10:00", 1),
        line(c, 3, 1, 3, "2026-03-10 19:12:00", 102, "2026-03-10 19:00:00", 3),
        line(c, 4, 1, 1, "NULL", 102, "2026-03-10 19:30:00", 2),
        line(h, 11, 2, -1, "2026-03-11 00:10:00", 103, "2026-03-10 23:50:00", 1),
        line(h, 12, 2, 2, "2026-03-10 12:30:00", 102, "2026-03-10 12:00:00", 2),
        line(h, 13, 2, 0, "NULL", 101, "2026-03-10 20:00:00", 2),
    };
    for (const QString& row : rows)
        ASSERT_TRUE(TestPosDb::instance().exec(row));
}

qv::report::ReportRequest request(bool allStations)
{
    qv::report::ReportRequest r;
    r.day = kDay;
    r.now = kNow;
    r.allStations = allStations;
    // Class 1 is Hot, so this request leaves Cold out.
    if (!allStations)
        r.printClasses = {1};
    r.loginTimeoutSeconds = 3;
    r.readTimeoutSeconds = 10;
    return r;
}

}  // namespace reportfixture
