#include "board/rules/OrderRules.h"

#include "app/Guard.h"
#include "board/rules/Numbers.h"

#include <QDate>
#include <QSet>
#include <QTime>
#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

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
        erase_if(list, [&](const OrderDetailInfo& line) { return condiments.contains(line.menu_item_id); });
    });
}

void FilterDetailByGroupID(BoardState& state, OrderDetailList& list)
{
    QV_GUARD_VOID("CQuorvelDlg::FilterDetailByGroupID", [&] {
        erase_if(list, [&](const OrderDetailInfo& line) {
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

bool isScanfBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// Reads order_time the way sscanf reads it with "%04hd-%02hd-%02hd %02hd:%02hd:%02hd"
// (each number: blanks skipped, then at most the width in characters, sign included; a
// literal must follow at once; the blank of the format takes any run of blanks). Fields
// after the first mismatch stay 0, which never makes a valid date.
class OrderTimeScanner {
public:
    explicit OrderTimeScanner(const QString& text) : m_strText(text) {}

    void scan(short* fields)
    {
        static constexpr int kWidths[6] = {4, 2, 2, 2, 2, 2};
        static constexpr char16_t kAfter[6] = {u'-', u'-', u' ', u':', u':', 0};
        for (int f = 0; f < 6; ++f) {
            if (!number(kWidths[f], fields[f]))
                return;
            if (kAfter[f] == u' ') {
                while (m_nPos < m_strText.size() && isScanfBlank(m_strText[m_nPos].unicode()))
                    ++m_nPos;
            } else if (kAfter[f] != 0) {
                if (m_nPos >= m_strText.size() || m_strText[m_nPos].unicode() != kAfter[f])
                    return;
                ++m_nPos;
            }
        }
    }

private:
    bool number(int width, short& out)
    {
        const qsizetype n = m_strText.size();
        while (m_nPos < n && isScanfBlank(m_strText[m_nPos].unicode()))
            ++m_nPos;
        qsizetype end = std::min(n, m_nPos + width);
        bool negative = false;
        if (m_nPos < end && (m_strText[m_nPos] == u'+' || m_strText[m_nPos] == u'-')) {
            negative = m_strText[m_nPos] == u'-';
            ++m_nPos;
        }
        int value = 0;
        bool any = false;
        for (; m_nPos < end && m_strText[m_nPos] >= u'0' && m_strText[m_nPos] <= u'9'; ++m_nPos) {
            value = value * 10 + (m_strText[m_nPos].unicode() - u'0');
            any = true;
        }
        if (!any)
            return false;
        out = static_cast<short>(negative ? -value : value);
        return true;
    }

    const QString& m_strText;
    qsizetype m_nPos = 0;
};

// Milliseconds of a wall-clock date and time on one continuous count (no time zone).
qint64 wallMilliseconds(const QDate& date, const QTime& time)
{
    return date.toJulianDay() * 86400000 + time.msecsSinceStartOfDay();
}

// The order time as wall-clock milliseconds, or false when the text gives no valid date and time.
bool orderTimeWallMilliseconds(const QString& text, qint64& milliseconds)
{
    short f[6] = {0, 0, 0, 0, 0, 0};  // year, month, day, hour, minute, second
    OrderTimeScanner(text).scan(f);
    const QDate date(f[0], f[1], f[2]);
    const QTime time(f[3], f[4], f[5]);
    if (f[0] < 1900 || !date.isValid() || !time.isValid())
        return false;
    milliseconds = wallMilliseconds(date, time);
    return true;
}

// The line's order time as wall-clock milliseconds, read from its text once.
constexpr qint64 kNoOrderTime = std::numeric_limits<qint64>::min();
qint64 orderTimeNumber(const qv::ParsedText<qint64>& orderTime)
{
    return orderTime.number([&](QStringView) {
        qint64 milliseconds = 0;
        return orderTimeWallMilliseconds(orderTime.text(), milliseconds) ? milliseconds : kNoOrderTime;
    });
}

// Late test of one order time; the caller's guard catches what the clock throws.
bool orderTimeIsLate(const BoardState& state, const qv::ParsedText<qint64>& orderTime, qint64* elapsed)
{
    const qint64 ordered = orderTimeNumber(orderTime);
    qint64 seconds = std::numeric_limits<qint64>::max();
    if (ordered != kNoOrderTime) {
        // Wall-clock values on both sides: local time without daylight-saving adjustment;
        // whole seconds truncated toward zero like QDateTime::secsTo.
        const QDateTime nowLocal = state.m_clock().toLocalTime();
        seconds = (wallMilliseconds(nowLocal.date(), nowLocal.time()) - ordered) / 1000;
    }
    if (elapsed)
        *elapsed = seconds;
    const qint64 limit = static_cast<qint64>(ToInt(state.m_SetingIniInfo.TimeOut)) * 60;
    return seconds > limit;
}

}  // namespace

bool IsOrderDetailTimeOut(const BoardState& state, OrderDetailInfo& line, qint64* elapsed)
{
    return QV_GUARD("CQuorvelDlg::IsOrderDetailTimeOut", false, [&] {
        const bool late = orderTimeIsLate(state, line.order_time, elapsed);
        line.lateMark = late ? 1 : 0;
        return late;
    });
}

bool IsOrderDetailLate(const BoardState& state, const OrderDetailInfo& line)
{
    return QV_GUARD("CQuorvelDlg::IsOrderDetailTimeOut", false,
                    [&] { return orderTimeIsLate(state, line.order_time, nullptr); });
}

void EraseCompletedOrder(BoardState&, OrderDetailList& list)
{
    QV_GUARD_VOID("CQuorvelDlg::EraseCompletedOrder",
                  [&] { erase_if(list, [](const OrderDetailInfo& line) { return !line.end_time.isEmpty(); }); });
}

void EraseNoDishOrder(BoardState&, OrderDetailList& list)
{
    QV_GUARD_VOID("CQuorvelDlg::EraseNoDishOrder", [&] {
        erase_if(list, [](const OrderDetailInfo& line) { return ToInt(line.menu_item_id) < 0; });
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
        // A list already in order (every quick refresh after the first) is left as it is;
        // otherwise the handles move, so the dishes and orders keep seeing the same records.
        const auto byId = [](const OrderDetailInfo& a, const OrderDetailInfo& b) {
            return ToInt(a.order_detail_id) < ToInt(b.order_detail_id);
        };
        if (std::is_sorted(list.begin(), list.end(), byId))
            return;
        list.stableSort(byId);
    });
}

FilteredLineRefs FilteredOrderLineRefs(BoardState& state)
{
    return QV_GUARD("CQuorvelDlg::FilteredOrderLines", FilteredLineRefs(), [&] {
        GetCondimentFromOrder_detail(state);
        // The lines EraseCondiment and FilterDetailByGroupID would keep, in order.
        FilteredLineRefs kept;
        kept.reserve(state.m_d_Order_detail.size());
        const QSet<QString> condiments(state.m_d_Condiment.begin(), state.m_d_Condiment.end());
        const qv::IntText* lastId = nullptr;
        bool lastKept = false;
        for (const OrderDetailInfo& line : state.m_d_Order_detail) {
            if (condiments.contains(line.menu_item_id))
                continue;
            if (ToInt(line.menu_item_id) >= 0) {
                // Lines of one dish often follow each other: reuse the last answer.
                if (!lastId || *lastId != line.menu_item_id) {
                    const auto dish = state.m_d_MenuItem.find(line.menu_item_id);
                    lastId = &line.menu_item_id;
                    lastKept = dish != state.m_d_MenuItem.end() && IsThisDishInPrintClass(state, dish->second.print_class);
                }
                if (!lastKept)
                    continue;
            }
            kept.push_back(&line);
        }
        return kept;
    });
}

OrderDetailList FilteredOrderLines(BoardState& state)
{
    return QV_GUARD("CQuorvelDlg::FilteredOrderLines", OrderDetailList(), [&] {
        OrderDetailList copy;
        for (const OrderDetailInfo* line : FilteredOrderLineRefs(state))
            copy.push_back(*line);
        return copy;
    });
}

}  // namespace board
