#pragma once
// Shared fixture pieces for the board rule tests: a fixed clock, a measurer whose widths
// are predictable, and small record makers.
#include "board/rules/BoardState.h"
#include "board/rules/TextMeasurer.h"

#include <QDateTime>
#include <QString>
#include <vector>

namespace boardtest {

// Every character is 10 pixels wide, plus the font index, so a test can tell which font
// measured a text.
class FixedMeasurer : public ITextMeasurer {
public:
    int textWidth(const QString& text, MeasureFont font) const override
    {
        return static_cast<int>(text.size()) * 10 + static_cast<int>(font);
    }
};

inline QDateTime fixedNow() { return QDateTime(QDate(2024, 5, 15), QTime(12, 0, 0), Qt::LocalTime); }

// order_time text of a moment `secondsAgo` before fixedNow().
inline QString orderTimeAgo(qint64 secondsAgo)
{
    return fixedNow().addSecs(-secondsAgo).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

inline OrderDetailInfo line(const QString& id, const QString& head, const QString& menuItem,
                            const QString& quantity = QStringLiteral("1"), const QString& ready = QStringLiteral("0"))
{
    OrderDetailInfo l;
    l.order_detail_id = id;
    l.order_head_id = head;
    l.menu_item_id = menuItem;
    l.quantity = quantity;
    l.ready_qty = ready;
    l.order_time = orderTimeAgo(60);
    l.menu_item_name = QStringLiteral("item") + menuItem;
    l.unit = QStringLiteral("份");
    return l;
}

inline MenuItemInfo dish(const QString& id, const QString& name1, const QString& name2,
                         const QString& printClass = QStringLiteral("7"))
{
    MenuItemInfo d;
    d.item_id = id;
    d.item_name1 = name1;
    d.item_name2 = name2;
    d.print_class = printClass;
    return d;
}

inline OrderHeadInfo order(const QString& id, const QString& table)
{
    OrderHeadInfo o;
    o.order_head_id = id;
    o.table_name = table;
    return o;
}

// A board at 1920 x 1080 (design units map 1:1), every attribute shown, all classes,
// TimeOut 30, a fixed clock, message boxes recorded.
struct Board {
    BoardState state;
    FixedMeasurer measurer;
    std::vector<QString> messages;

    Board()
    {
        state.m_nClientWidth = 1920;
        state.m_nClientHeight = 1080;
        state.m_bShowItemName1 = true;
        state.m_bShowItemName2 = true;
        state.m_bShowQuantity = true;
        state.m_SetingIniInfo.TimeOut = QStringLiteral("30");
        state.m_SetingIniInfo.ClassListChecked = {0};
        state.m_clock = [] { return fixedNow(); };
        state.m_measurer = &measurer;
        state.m_messageBox = [this](const QString& text, bool) {
            messages.push_back(text);
            return 1;
        };
    }
    Board(const Board&) = delete;

    void addDish(const MenuItemInfo& d) { state.m_d_MenuItem[d.item_id] = d; }
    void addOrder(const OrderHeadInfo& o) { state.m_OrderHeadMap[o.order_head_id] = o; }
};

inline const ButtonTextLine* lineWithTag(const ButtonInfo& record, int tag)
{
    for (const ButtonTextLine& l : record.lines)
        if (l.tag == tag)
            return &l;
    return nullptr;
}

}  // namespace boardtest
