/*
 * Turns dishes, order lines and order heads into button records and appends each to its own list
 * in BoardState. A builder looks up the dish where it needs one, settles the late and selected
 * flags, scales design coordinates to the client size and adds the text lines, measuring
 * quantities so that they end at a right edge. The catalogue set, the name flags and the backup
 * lists that selections are carried from must be in place first. Nothing here empties the target
 * lists, so a rebuild has to clear them beforehand.
 */
#include "board/rules/ButtonBuilders.h"

#include "app/Guard.h"
#include "board/rules/Numbers.h"
#include "board/rules/OrderRules.h"

#include <QLocale>
#include <atomic>

namespace board {

using qv::ToDouble;
using qv::ToInt;

namespace {

std::atomic<int> g_noAttributeNotices{0};

// No builder gives a button more lines than this: one allocation per button.
constexpr size_t kMostButtonLines = 4;

const QString kNoAttributeText = QStringLiteral("请先设置短名称显示项");

ButtonTextLine makeLine(int left, int top, int right, int bottom, QRgb colour, int fontSize, int tag,
                        const QString& text)
{
    ButtonTextLine line;
    line.left = left;
    line.top = top;
    line.right = right;
    line.bottom = bottom;
    line.colour = colour;
    line.fontSize = fontSize;
    line.tag = tag;
    line.text = text;
    return line;
}

// The pointer leads into m_d_MenuItem and is null for an unknown dish; do not keep it across a
// rebuild of that set.
const MenuItemInfo* findDish(const BoardState& state, const QString& menuItemId)
{
    const auto it = state.m_d_MenuItem.find(menuItemId);
    return it == state.m_d_MenuItem.end() ? nullptr : &it->second;
}

// The name lines of a dish button (both, the first, or the second name on the first
// line's place) in the given font size.
void appendNameLines(const BoardState& state, const MenuItemInfo& dish, int fontSize, ButtonTextLines& out)
{
    // A second name shown alone also takes the tag kTagName1, so the tag does not tell which name
    // is drawn. With neither flag set no line is added.
    const int left = ScaleX(state, 10), right = ScaleX(state, 220);
    const int top1 = ScaleY(state, 40), bottom1 = ScaleY(state, 65);
    if (state.m_bShowItemName1 && state.m_bShowItemName2) {
        out.push_back(makeLine(left, top1, right, bottom1, kBlack, fontSize, kTagName1, dish.item_name1));
        out.push_back(makeLine(left, ScaleY(state, 65), right, ScaleY(state, 90), kBlack, fontSize, kTagName2,
                               dish.item_name2));
    } else if (state.m_bShowItemName1) {
        out.push_back(makeLine(left, top1, right, bottom1, kBlack, fontSize, kTagName1, dish.item_name1));
    } else if (state.m_bShowItemName2) {
        out.push_back(makeLine(left, top1, right, bottom1, kBlack, fontSize, kTagName1, dish.item_name2));
    }
}

// A quantity text right-aligned to the design edge `rightEdge`: left = X(edge) − width − 5.
ButtonTextLine rightAligned(const BoardState& state, const QString& text, MeasureFont font, int rightEdge, int top,
                            int bottom, QRgb colour, int fontSize, int tag)
{
    // At a client width of 1366, edge 230 becomes 1366 × 230 / 1920 = 163, and a text 40 wide
    // starts at 163 − 40 − 5 = 118. A text wider than the edge less 5 gives a negative left, which
    // ButtonTextLine defines as centring.
    const int right = ScaleX(state, rightEdge);
    const int left = right - MeasureText(state, text, font) - 5;
    return makeLine(left, ScaleY(state, top), right, ScaleY(state, bottom), colour, fontSize, tag, text);
}

// The record shared by the Timeout, Add dish and Takeout views.
ButtonInfo lineViewRecord(const BoardState& state, const MenuItemInfo& dish, const OrderDetailInfo& line, int late)
{
    // fontHeight stays 0 and the lines get size 0, which means the button font. Unlike in
    // CreateOneDishImage, the quantity line ignores m_bShowQuantity and a quantity of 0 does not
    // keep the record out.
    ButtonInfo record;
    record.lines.reserve(kMostButtonLines);
    record.id = ToInt(line.order_detail_id);
    const float unserved = GetNotServedQuantityToFloat(line);
    record.quantity = unserved;
    record.selected = 0;
    record.late = late;
    record.picture = LoadLocalImage(QStringLiteral("DishImage"), late);
    appendNameLines(state, dish, 0, record.lines);
    record.lines.push_back(
        rightAligned(state, qv::QuantityText(unserved), MeasureFont::Dish, 230, 10, 45, kBlack, 0, kTagQuantity));
    return record;
}

// Both ways give the flag of the first record with this id, or 0, provided carry was built from
// this same list. The index spares a scan of the list per record.
int selectedFrom(const ButtonList& list, const SelectedById* carry, int id)
{
    if (carry)
        return carry->of(id);
    for (const ButtonInfo& record : list)
        if (record.id == id)
            return record.selected;
    return 0;
}

}  // namespace

int ScaleX(const BoardState& state, int v)
{
    // Multiplying before dividing keeps the precision, and long long keeps the product from
    // overflowing an int. With a width of 1366, 10 becomes 13660 / 1920 = 7.
    return static_cast<int>(static_cast<long long>(state.m_nClientWidth) * v / 1920);
}

int ScaleY(const BoardState& state, int v)
{
    return static_cast<int>(static_cast<long long>(state.m_nClientHeight) * v / 1080);
}

int MeasureText(const BoardState& state, const QString& text, MeasureFont font)
{
    return state.m_measurer ? state.m_measurer->textWidth(text, font) : 0;
}

QString LoadLocalImage(const QString& name, int late)
{
    // Nearly every record shows the dish picture: its two names are made once and shared.
    static const QString dish = QStringLiteral("DishImage");
    static const QString dishPicture = QStringLiteral("res\\DishImage.png");
    static const QString dishLatePicture = QStringLiteral("res\\DishImage_warn.png");
    // Only the value 1 picks the warning picture; another non-zero late value gives the plain one.
    // The result is a relative path, and no file is opened here.
    if (name == dish)
        return late == 1 ? dishLatePicture : dishPicture;
    return QStringLiteral("res\\") + name + (late == 1 ? QStringLiteral("_warn") : QString()) + QStringLiteral(".png");
}

SelectedById::SelectedById(const ButtonList& list)
{
    m_selected.reserve(list.size());
    for (const ButtonInfo& record : list)
        m_selected.emplace(record.id, record.selected);  // the first record of an id wins
}

int SelectedById::of(int id) const
{
    const auto it = m_selected.find(id);
    return it == m_selected.end() ? 0 : it->second;
}

int noAttributeNoticeCount() { return g_noAttributeNotices.load(); }
void resetNoAttributeNotice() { g_noAttributeNotices.store(0); }

void CreateOneDishImage(BoardState& state, const MenuItemInfo& dish, const SelectedById* carry)
{
    QV_GUARD_VOID("CQuorvelDlg::CreateOneDishImage", [&] {
        // The notice needs all four flags off. With only m_bAnyDishAttribute set the record is
        // still built, but without text lines.
        if (!state.m_bShowItemName1 && !state.m_bShowItemName2 && !state.m_bShowQuantity &&
            !state.m_bAnyDishAttribute) {
            // The counter rises before the box opens, so a call made while the box waits does not
            // open a second one. It also rises when m_messageBox is unset, which uses up the
            // single notice.
            if (g_noAttributeNotices.fetch_add(1) == 0 && state.m_messageBox)
                state.m_messageBox(state.m_getText ? state.m_getText(209) : kNoAttributeText, false);
            return;
        }
        int late = 0;
        // One late line is enough to mark the whole dish, so the search stops there. Marker lines,
        // with a negative menu_item_id, do not count.
        for (const OrderDetailInfo& line : dish.lines) {
            if (ToInt(line.menu_item_id) < 0)
                continue;
            if (IsOrderDetailLate(state, line)) {
                late = 1;
                break;
            }
        }
        ButtonInfo record;
        record.lines.reserve(kMostButtonLines);
        record.id = ToInt(dish.item_id);
        // Has to be known before the quantity line is made, because a selected record gets its
        // quantity in white.
        record.selected = selectedFrom(state.m_d_ShowDishButton, carry, record.id);
        record.late = late;
        record.quantity = ToDouble(dish.notServedQuantity);
        const int fontSize = ScaleY(state, state.m_fontSizes.dish);
        record.fontHeight = fontSize;
        record.picture = LoadLocalImage(QStringLiteral("DishImage"), late);
        appendNameLines(state, dish, fontSize, record.lines);
        if (state.m_bShowQuantity)
            record.lines.push_back(rightAligned(state, qv::QuantityText(record.quantity), MeasureFont::Dish, 230, 10,
                                                45, record.selected ? kWhite : kBlack, fontSize, kTagQuantity));
        // A dish with nothing left to serve is dropped only here, so the notice above can be
        // raised by such a dish too.
        if (record.quantity > 0)
            state.m_d_DishButton.push_back(std::move(record));
    });
}

// Sets late to 1 without asking IsOrderDetailLate, so the caller must pass only lines that are
// past the time-out.
void CreateOneTimeOutImage(BoardState& state, const OrderDetailInfo& line)
{
    QV_GUARD_VOID("CQuorvelDlg::CreateOneTimeOutImage", [&] {
        const MenuItemInfo* dish = findDish(state, line.menu_item_id);
        if (!dish)
            return;
        state.m_d_TimeOutButton.push_back(lineViewRecord(state, *dish, line, 1));
    });
}

void CreateOneAddDishImage(BoardState& state, const OrderDetailInfo& line)
{
    QV_GUARD_VOID("CQuorvelDlg::CreateOneAddDishImage", [&] {
        // The sign is tested before the lookup, so a marker line gets no button even if the set
        // holds its id.
        const MenuItemInfo* dish = ToInt(line.menu_item_id) < 0 ? nullptr : findDish(state, line.menu_item_id);
        if (!dish)
            return;
        const int late = IsOrderDetailLate(state, line) ? 1 : 0;
        state.m_d_AddDishButton.push_back(lineViewRecord(state, *dish, line, late));
    });
}

void CreateOneTakeOutImage(BoardState& state, const OrderDetailInfo& line)
{
    QV_GUARD_VOID("CQuorvelDlg::CreateOneTakeOutImage", [&] {
        const MenuItemInfo* dish = ToInt(line.menu_item_id) < 0 ? nullptr : findDish(state, line.menu_item_id);
        if (!dish)
            return;
        const int late = IsOrderDetailLate(state, line) ? 1 : 0;
        state.m_d_TakeOutButton.push_back(lineViewRecord(state, *dish, line, late));
    });
}

bool WaitingMinutes(const BoardState& state, const OrderDetailInfo& line, int& minutes)
{
    return QV_GUARD("CQuorvelDlg::WaitingMinutes", false, [&] {
        const QString text = line.order_time.text().trimmed();
        // The padded format is tried first, then unpadded numbers, ISO and last the system's short
        // format, whose result depends on the machine's locale. When all fail, minutes is left
        // untouched.
        QDateTime ordered = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!ordered.isValid())
            ordered = QDateTime::fromString(text, QStringLiteral("yyyy-M-d H:m:s"));
        if (!ordered.isValid())
            ordered = QDateTime::fromString(text, Qt::ISODate);
        if (!ordered.isValid())
            ordered = QLocale::system().toDateTime(text, QLocale::ShortFormat);
        if (!ordered.isValid())
            return false;
        // This keeps the digits and changes only how they are read: a text carrying an offset
        // counts as the same clock time here.
        ordered.setTimeSpec(Qt::LocalTime);  // local calendar time, daylight saving by the system
        // Whole minutes, cut toward zero: 479 seconds give 7, an order time 30 seconds ahead of
        // the clock gives 0, and one 90 seconds ahead gives -1.
        minutes = static_cast<int>(ordered.secsTo(state.m_clock()) / 60);
        return true;
    });
}

void CreateOneDetailImage(BoardState& state, const OrderDetailInfo& line, const SelectedById* carry)
{
    QV_GUARD_VOID("CQuorvelDlg::CreateOneDetailImage", [&] {
        ButtonInfo record;
        record.lines.reserve(kMostButtonLines);
        record.id = ToInt(line.order_detail_id);
        record.selected = selectedFrom(state.m_d_TableButtonBak, carry, record.id);
        record.late = (line.lateMark != 0 || IsOrderDetailLate(state, line)) ? 1 : 0;
        const float unserved = GetNotServedQuantityToFloat(line);
        record.quantity = unserved;
        const int fontSize = ScaleY(state, state.m_fontSizes.table);
        record.fontHeight = fontSize;
        record.picture = LoadLocalImage(QStringLiteral("DishImage"), record.late);

        const QString tableName = GetTableNameByOrder_detail(state, line.order_head_id);
        record.lines.push_back(makeLine(ScaleX(state, 8), ScaleY(state, 50), ScaleX(state, 220), ScaleY(state, 90),
                                        kBlack, fontSize, kTagName2, tableName));
        int minutes = 0;
        // Without a readable order_time the table name takes the place of the minutes, so the
        // button carries it twice.
        const QString second = WaitingMinutes(state, line, minutes) ? QString::asprintf("%d min", minutes) : tableName;
        // Right-aligned to the button's edge; the rectangle reaches to 5 short of it so the
        // whole measured text fits.
        ButtonTextLine wait = rightAligned(state, second, MeasureFont::Table, 230, 50, 90, kBlack, fontSize, kTagName2);
        // With a client width of 1920 and a text 60 wide, left is 230 − 60 − 5 = 165 and right
        // becomes 225, exactly 60 apart.
        wait.right = ScaleX(state, 230) - 5;
        record.lines.push_back(wait);

        const QString unit = line.unit;
        const QString bare = qv::BareQuantityText(unserved);
        // The unit text "0" is treated like an empty one and gives the multiplication sign; a real
        // unit follows a plain letter x.
        const QString quantity = (unit.isEmpty() || unit == QLatin1String("0"))
                                     ? bare + QChar(0x00D7)
                                     : bare + QLatin1Char('x') + unit;
        record.lines.push_back(rightAligned(state, quantity, MeasureFont::Table, 230, 10, 40,
                                            record.selected ? kWhite : kBlack, fontSize, kTagQuantity));
        state.m_d_TableButton.push_back(std::move(record));
    });
}

QString CondimentText(const BoardState& state, const OrderDetailInfo& line)
{
    return QV_GUARD("CQuorvelDlg::CondimentText", QString(), [&] {
        QString text;
        // Names are joined in list order without a separator, and the description follows
        // directly. Each call scans all the condiment lines.
        for (const OrderDetailInfo& condiment : state.m_d_CondimentDetail)
            if (condiment.condiment_belong_item == line.order_detail_id)
                text += condiment.menu_item_name;
        return text + line.description;
    });
}

void CreateOneTableDishImage(BoardState& state, const OrderDetailInfo& line, bool chosen)
{
    QV_GUARD_VOID("CQuorvelDlg::CreateOneTableDishImage", [&] {
        const MenuItemInfo* dish = findDish(state, line.menu_item_id);
        if (!dish || (dish->item_name1.isEmpty() && dish->item_name2.isEmpty()))
            return;
        ButtonInfo record;
        record.lines.reserve(kMostButtonLines);
        record.id = ToInt(line.order_detail_id);
        record.selected = chosen ? 1 : 0;
        record.late = 0;
        const float unserved = GetNotServedQuantityToFloat(line);
        record.quantity = unserved;
        const int size = ScaleY(state, state.m_fontSizes.tableDish);
        record.fontHeight = size;
        record.picture = LoadLocalImage(QStringLiteral("DishImage"), 0);
        const QRgb colour = chosen ? kWhite : kBlack;

        const bool both = state.m_bShowItemName1 && state.m_bShowItemName2;
        // With both names on they get the table-dish size; a single name gets 0 and so the button
        // font. Names stay black even when chosen is set.
        appendNameLines(state, *dish, both ? size : 0, record.lines);
        // Cut to an integer twice: a size of 25 gives 17.5, so 17, and at a client height of 768
        // then 17 × 768 / 1080 = 12.
        const int condimentSize = ScaleY(state, static_cast<int>(state.m_fontSizes.tableDish * 0.7));
        // Added even when the text is empty. With both names shown, this line and the quantity
        // bring the record to the four lines reserved.
        record.lines.push_back(makeLine(ScaleX(state, 10), ScaleY(state, 7), ScaleX(state, 190), ScaleY(state, 45),
                                        colour, condimentSize, kTagCondiment, CondimentText(state, line)));
        record.lines.push_back(rightAligned(state, qv::QuantityText(unserved), MeasureFont::TableDish, 230, 10, 45,
                                            colour, size, kTagQuantity));
        state.m_d_TableDishButton.push_back(std::move(record));
    });
}

void CreateOneOrderHeadImage(BoardState& state, const OrderHeadInfo& order, const SelectedById* carry)
{
    QV_GUARD_VOID("CQuorvelDlg::CreateOneOrderHeadImage", [&] {
        ButtonInfo record;
        record.lines.reserve(kMostButtonLines);
        record.id = ToInt(order.order_head_id);
        record.selected = selectedFrom(state.m_d_OrderHeadButtonBak, carry, record.id);
        record.late = 0;
        record.quantity = order.notServedQuantity;
        const int size = ScaleY(state, state.m_fontSizes.desk);
        record.fontHeight = size;
        // The skin flag, not the client size, picks the folder, and late has no influence on the
        // picture.
        record.picture = state.m_bSkin1920 ? QStringLiteral("1920x1080\\OrderImage.png")
                                           : QStringLiteral("1366x768\\OrderImage.png");
        const QRgb colour = record.selected ? kWhite : kBlack;
        record.lines.push_back(makeLine(ScaleX(state, 40), ScaleY(state, 20), ScaleX(state, 145), ScaleY(state, 50),
                                        colour, size, kTagName2, order.table_name));
        record.lines.push_back(rightAligned(state, qv::QuantityText(order.notServedQuantity), MeasureFont::Desk, 225,
                                            20, 50, colour, size, kTagQuantity));
        state.m_d_OrderHeadButton.push_back(std::move(record));
    });
}

}  // namespace board
