/*
 * Each dish, order and line is held twice, as a struct in a vector and as a database row, so a
 * serving can be judged both by the board's lists and by what the row says afterwards. A test adds
 * its data, calls load() to copy the vectors into the state and rebuild, then drives `actions` and
 * reads the results back. The add calls do not touch the state, so nothing added shows on the
 * board before load(). An UPDATE sent straight to the database reaches neither the vectors nor the
 * state, which is how a test stages a change by another station.
 */
#pragma once
// A board filled from rows that are also in the private POS database: the test adds dishes,
// orders and lines once, they go into the database and, the same, into the board state,
// which is then rebuilt by the board's own list code and shown through ListBoardView.
#include "board/ServingActions.h"
#include "board/rules/BoardLists.h"
#include "board/rules/OrderRules.h"
#include "tests/serving/ListBoardView.h"
#include "tests/support/TestPosDb.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <vector>

class ServingFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // gtest builds a new fixture object for each test, but the database instance is shared.
        // Tests reuse ids such as 10 and 101, so they count on this reset.
        TestPosDb::instance().reset();
        state.m_SetingIniInfo.TimeOut = QStringLiteral("30");
        state.m_SetingIniInfo.RefreshTime = QStringLiteral("10");
        state.m_SetingIniInfo.ClassListChecked = {0};
        state.m_SetingIniInfo.ServingPrint = true;
        state.m_bShowItemName1 = true;
        state.m_bShowQuantity = true;
        state.m_bDBConnected = 1;
        state.m_nClientWidth = 1920;
        state.m_nClientHeight = 1080;
        // Answers at once, so an action never waits for a person: 2 when okCancel is set,
        // otherwise 1. The texts are kept in order for the test to count.
        state.m_messageBox = [this](const QString& text, bool okCancel) {
            messages.push_back(text);
            return okCancel ? 2 : 1;
        };
    }

    void addDish(int id, const QString& name, int printClass = 3)
    {
        MenuItemInfo dish;
        dish.item_id = QString::number(id);
        dish.item_name1 = name;
        dish.item_name2 = name + QStringLiteral(" 2");
        dish.print_class = QString::number(printClass);
        dishes.push_back(dish);
        // In '%2 2' the space ends the marker, so the name is followed by a literal " 2", matching
        // item_name2 above.
        TestPosDb::instance().exec(QStringLiteral("INSERT INTO menu_item (item_id, item_name1, item_name2, print_class) "
                                                  "VALUES (%1, '%2', '%2 2', %3)")
                                       .arg(id)
                                       .arg(name)
                                       .arg(printClass));
    }

    void addOrder(int id, const QString& table)
    {
        OrderHeadInfo order;
        order.order_head_id = QString::number(id);
        order.table_name = table;
        order.open_employee_name = QStringLiteral("Lin");
        order.customer_num = QStringLiteral("2");
        order.check_number = QString::number(1000 + id);
        orders.push_back(order);
        TestPosDb::instance().exec(QStringLiteral("INSERT INTO order_head (order_head_id, table_name, order_start_time, "
                                                  "customer_num, open_employee_name, check_number) "
                                                  "VALUES (%1, '%2', NOW(), 2, 'Lin', %3)")
                                       .arg(id)
                                       .arg(table)
                                       .arg(1000 + id));
    }

    // A line of `quantity` with `ready` served, ordered `minutesAgo` minutes ago.
    void addLine(int id, int head, int dish, double quantity, double ready, int minutesAgo = 5, bool history = false,
                 const QString& price = QStringLiteral("10.00"))
    {
        OrderDetailInfo line;
        // The same flag picks the table of the INSERT below. For a history line, readyQty() and
        // hasEndTime() need that table's name, as they default to order_detail.
        line.fromHistory = history;
        line.order_detail_id = QString::number(id);
        line.order_head_id = QString::number(head);
        line.menu_item_id = QString::number(dish);
        line.quantity = QString::number(quantity);
        // Gives the short form: 1 becomes "1", while the row reads back as "1.000000". Compare the
        // two copies by value, not as text.
        line.ready_qty = QString::number(ready);
        line.order_time = QDateTime::currentDateTime().addSecs(-60 * minutesAgo).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        line.menu_item_name = QStringLiteral("dish %1").arg(dish);
        line.unit = QStringLiteral("份");
        line.product_price = price;
        line.condiment_belong_item = QStringLiteral("0");
        line.eat_type = QStringLiteral("0");
        line.is_send = QStringLiteral("1");
        lines.push_back(line);
        // Each arg() fills the lowest marker left, so the calls must follow %1 to %9: ready comes
        // before dish here, unlike in the struct.
        TestPosDb::instance().exec(
            QStringLiteral("INSERT INTO %1 (order_detail_id, order_head_id, ready_qty, menu_item_id, order_time, quantity, "
                           "menu_item_name, unit, product_price, is_send) VALUES (%2, %3, %4, %5, '%6', %7, '%8', '份', %9, 1)")
                .arg(history ? QStringLiteral("history_order_detail") : QStringLiteral("order_detail"))
                .arg(id)
                .arg(head)
                .arg(ready)
                .arg(dish)
                .arg(line.order_time)
                .arg(quantity)
                .arg(line.menu_item_name)
                .arg(price));
    }

    // The board's rebuild over the rows added so far, then the view switch.
    void load()
    {
        state.m_d_MenuItem.clear();
        for (const MenuItemInfo& d : dishes)
            state.m_d_MenuItem.emplace(d.item_id, d);
        state.m_OrderHeadMap.clear();
        for (const OrderHeadInfo& o : orders)
            state.m_OrderHeadMap.emplace(o.order_head_id, o);
        // Replaces the lines along with anything the actions changed in them: a second load()
        // returns to the amounts given to addLine(), not to those in the database.
        state.m_d_Order_detail.assign(lines.begin(), lines.end());
        board::SortOrderDetailById(state.m_d_Order_detail);
        board::RebuildFromReadData(state);
        view.showCurrentView();
    }

    static QString cell(const QString& table, int id, const QString& column)
    {
        return TestPosDb::instance().scalar(
            QStringLiteral("SELECT %1 FROM %2 WHERE order_detail_id = %3").arg(column, table).arg(id));
    }
    static QString readyQty(int id, const QString& table = QStringLiteral("order_detail"))
    {
        return cell(table, id, QStringLiteral("ready_qty"));
    }
    static bool hasEndTime(int id, const QString& table = QStringLiteral("order_detail"))
    {
        // An empty text and "<NULL>" both count as no end time; any other text counts as one.
        const QString v = cell(table, id, QStringLiteral("end_time"));
        return !v.isEmpty() && v != QStringLiteral("<NULL>");
    }

    // The pointer goes into the state's own list, so fetch it again after load() or an action.
    // nullptr means the board does not hold the line.
    const OrderDetailInfo* boardLine(int id) const
    {
        for (const OrderDetailInfo& l : state.m_d_Order_detail)
            if (l.order_detail_id == QString::number(id))
                return &l;
        return nullptr;
    }
    const ButtonInfo* record(const ButtonList& list, int id) const
    {
        for (const ButtonInfo& r : list)
            if (r.id == id)
                return &r;
        return nullptr;
    }
    // Selects exactly the strip records at the given indexes.
    void selectStrip(std::initializer_list<int> indexes)
    {
        for (ButtonInfo& r : state.m_d_TableButton)
            r.selected = 0;
        // at() throws on an index outside the strip, a negative one included, so a wrong index
        // fails the test.
        for (int i : indexes)
            state.m_d_TableButton.at(static_cast<size_t>(i)).selected = 1;
    }

    // Must stay ahead of view and actions, which are built from it in declaration order.
    BoardState state;
    ListBoardView view{state};
    ServingActions actions{state, view};
    std::vector<QString> messages;
    std::vector<MenuItemInfo> dishes;
    std::vector<OrderHeadInfo> orders;
    std::vector<OrderDetailInfo> lines;
};
