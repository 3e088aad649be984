/*
 * Resets the test database and fills it with one batch of inserts whose values are computed from
 * MariaDB's sequence tables. The same line count therefore gives the same rows, apart from times
 * relative to NOW().
 */
#include "bench/support/BenchRestaurant.h"

#include "tests/support/TestPosDb.h"

void loadBenchRestaurant(int lines)
{
    TestPosDb& db = TestPosDb::instance();
    db.reset();
    db.exec(QStringLiteral(
        "INSERT INTO print_class VALUES (3, 'Hot'), (5, 'Cold');\n"
        "INSERT INTO menu_item (item_id, slu_id, nlu, item_name1, item_name2, price_1, print_class, item_type) "
        "SELECT seq, 1, seq, CONCAT('菜品', seq), CONCAT('Dish ', seq), 20, IF(seq MOD 2 = 0, 3, 5), 0 FROM seq_1_to_300;\n"
        "INSERT INTO order_head (order_head_id, table_id, table_name, order_start_time, customer_num, "
        "open_employee_name, check_number) SELECT seq, seq, CONCAT('T', seq), NOW() - INTERVAL 2 HOUR, 4, 'Lin', seq "
        "FROM seq_1_to_400;\n"
        "INSERT INTO order_detail (order_detail_id, order_head_id, ready_qty, menu_item_id, order_time, eat_type, "
        "description, quantity, menu_item_name, unit, condiment_belong_item, is_send, product_price) "
        "SELECT seq, 1 + seq MOD 400, IF(seq MOD 7 = 0, 1, 0), IF(seq MOD 97 = 0, -3, 1 + seq MOD 300), "
        "NOW() - INTERVAL (seq MOD 45) MINUTE, IF(seq MOD 10 = 0, 1, 0), '', 2 + seq MOD 3, 'dish', '份', 0, 1, 20 "
        "FROM seq_1_to_%1")
                .arg(lines));
}
