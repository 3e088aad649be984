#include "board/rules/OrderRules.h"

#include "app/Guard.h"
#include "board/rules/Numbers.h"

#include <QDate>
#include <QSet>
#include <QTime>
#include <algorithm>
#include <cstdio>
#include <limits>

namespace board {

using qv::ToDouble;
using qv::ToInt;

void GetCondimentFromOrder_detail(BoardState& state)
{
    QV_GUARD_VOID("CQuorvelDlg::GetCondimentFromOrder_detail", [&] {
        state.m_d_CondimentDetail.clear();
        for (const OrderDetailInfo& line : state.m_d_Order_detail)
            if (ToInt(line.condiment_belong_item) > 0)
                state.m_d_CondimentDetail.push_back(line);
    });
}

bool JudgementCondiment(const BoardState& state, const QString& id)
{
    return QV_GUARD("CQuorvelDlg::JudgementCondiment", false, [&] {
        return std::find(state.m_d_Condiment.begin(), state.m_d_Condiment.end(), id) != state.m_d_Condiment.end();
    });
}

void EraseCondiment(BoardState& state, OrderDetailList& list)
{
    QV_GUARD_VOID("CQuorvelDlg::EraseCondiment", [&] {
        // One set lookup per line instead of a scan of every condiment id.
        const QSet<QString> condiments(state.m_d_Condiment.begin(), state.m_d_Condiment.end());
        std::erase_if(list, [&](const OrderDetailInfo& line) { return condiments.contains(line.menu_item_id); });
    });
}

void FilterDetailByGroupID(BoardState& state, OrderDetailList& list)
{
    QV_GUARD_VOID("CQuorvelDlg::FilterDetailByGroupID", [&] {
        std::erase_if(list, [&](const OrderDetailInfo& line) {
            if (ToInt(line.menu_item_id) < 0)
                return false;  // marker lines stay
            const auto dish = state.m_d_MenuItem.find(line.menu_item_id);
            if (dish == state.m_d_MenuItem.end())
                return true;
            return !IsThisDishInPrintClass(state, dish->second.print_class);
        });
    });
}

bool IsThisDishInPrintClass(const BoardState& state, const QString& printClass)
{
    return QV_GUARD("CQuorvelDlg::IsThisDishInPrintClass", false, [&] {
        const auto& checked = state.m_SetingIniInfo.ClassListChecked;
        if (std::find(checked.begin(), checked.end(), 0) != checked.end())
            return true;
        return std::any_of(state.m_d_PrintClass.begin(), state.m_d_PrintClass.end(),
                           [&](const PrintClassInfo& c) { return c.print_class_id == printClass; });
    });
}

namespace {

// order_time read like sscanf with "%04hd-%02hd-%02hd %02hd:%02hd:%02hd": fields that do
// not match stay 0, which never makes a valid date.
QDateTime parseOrderTimeWallClock(const QString& text)
{
    short year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    const QByteArray bytes = text.toUtf8();
    std::sscanf(bytes.constData(), "%04hd-%02hd-%02hd %02hd:%02hd:%02hd", &year, &month, &day, &hour, &minute,
                &second);
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (year < 1900 || !date.isValid() || !time.isValid())
        return {};
    // Wall-clock values on both sides: local time without daylight-saving adjustment.
    return QDateTime(date, time, Qt::UTC);
}

}  // namespace

bool IsOrderDetailTimeOut(const BoardState& state, OrderDetailInfo& line, qint64* elapsed)
{
    return QV_GUARD("CQuorvelDlg::IsOrderDetailTimeOut", false, [&] {
        const QDateTime ordered = parseOrderTimeWallClock(line.order_time);
        qint64 seconds = std::numeric_limits<qint64>::max();
        if (ordered.isValid()) {
            const QDateTime nowLocal = state.m_clock().toLocalTime();
            const QDateTime nowWall(nowLocal.date(), nowLocal.time(), Qt::UTC);
            seconds = ordered.secsTo(nowWall);
        }
        if (elapsed)
            *elapsed = seconds;
        const qint64 limit = static_cast<qint64>(ToInt(state.m_SetingIniInfo.TimeOut)) * 60;
        const bool late = seconds > limit;
        line.lateMark = late ? 1 : 0;
        return late;
    });
}

void EraseCompletedOrder(BoardState&, OrderDetailList& list)
{
    QV_GUARD_VOID("CQuorvelDlg::EraseCompletedOrder",
                  [&] { std::erase_if(list, [](const OrderDetailInfo& line) { return !line.end_time.isEmpty(); }); });
}

void EraseNoDishOrder(BoardState&, OrderDetailList& list)
{
    QV_GUARD_VOID("CQuorvelDlg::EraseNoDishOrder", [&] {
        std::erase_if(list, [](const OrderDetailInfo& line) { return ToInt(line.menu_item_id) < 0; });
    });
}

float GetNotServedQuantityToFloat(const OrderDetailInfo& line)
{
    return QV_GUARD("CQuorvelDlg::GetNotServedQuantityToFloat", 0.0f, [&] {
        return static_cast<float>(ToDouble(line.quantity) - ToDouble(line.ready_qty));
    });
}

QString GetTableNameByOrder_detail(const BoardState& state, const QString& orderHeadId)
{
    return QV_GUARD("CQuorvelDlg::GetTableNameByOrder_detail", QString(), [&] {
        if (orderHeadId.isEmpty())
            return QString();
        const auto order = state.m_OrderHeadMap.find(orderHeadId);
        return order == state.m_OrderHeadMap.end() ? QString() : order->second.table_name;
    });
}

void ScreenFromOrder_Detail(const OrderDetailList& list, const QString& value, const QString& field,
                            OrderDetailList& out)
{
    QV_GUARD_VOID("CQuorvelDlg::ScreenFromOrder_Detail", [&] {
        Q_UNUSED(field);  // only order_detail_id is ever compared
        for (const OrderDetailInfo& line : list)
            if (line.order_detail_id == value)
                out.push_back(line);
    });
}

bool GetDishInfoFromDishButtonDeque(const BoardState& state, int index, const QString& key, QString& out)
{
    return QV_GUARD("CQuorvelDlg::GetDishInfoFromDishButtonDeque", false, [&] {
        out.clear();
        if (index < 0 || static_cast<size_t>(index) >= state.m_d_DishButton.size())
            return false;
        int tag = -1;
        if (key == QLatin1String("dish_name1"))
            tag = 0;
        else if (key == QLatin1String("dish_name2"))
            tag = 1;
        else if (key == QLatin1String("quantity"))
            tag = 2;
        if (tag < 0)
            return true;
        for (const ButtonTextLine& text : state.m_d_DishButton[static_cast<size_t>(index)].lines) {
            if (text.tag == tag) {
                out = text.text;
                break;
            }
        }
        return true;
    });
}

void SortOrderDetailById(OrderDetailList& list)
{
    QV_GUARD_VOID("CQuorvelDlg::SortOrderDetailById", [&] {
        std::stable_sort(list.begin(), list.end(), [](const OrderDetailInfo& a, const OrderDetailInfo& b) {
            return ToInt(a.order_detail_id) < ToInt(b.order_detail_id);
        });
    });
}

OrderDetailList FilteredOrderLines(BoardState& state)
{
    return QV_GUARD("CQuorvelDlg::FilteredOrderLines", OrderDetailList(), [&] {
        OrderDetailList copy = state.m_d_Order_detail;
        GetCondimentFromOrder_detail(state);
        EraseCondiment(state, copy);
        FilterDetailByGroupID(state, copy);
        return copy;
    });
}

}  // namespace board
