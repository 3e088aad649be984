#pragma once
// Builders of the ButtonInfo records behind the board buttons: a picture name plus the
// positioned text lines (names, quantity, table, waiting minutes, condiments) the button
// draws over its picture. Positions are design units of a 1920 x 1080 layout scaled to
// m_nClientWidth x m_nClientHeight. Each builder runs inside the catch-all guard
// ("CQuorvelDlg::<Name>") and appends nothing when something throws.
#include "board/rules/BoardState.h"

#include <QString>
#include <unordered_map>

namespace board {

// Colours of the text lines.
inline constexpr QRgb kBlack = 0x000000;
inline constexpr QRgb kWhite = 0xFFFFFF;

// Text line tags.
inline constexpr int kTagName1 = 0;
inline constexpr int kTagName2 = 1;  // also the label lines (table name, minutes)
inline constexpr int kTagQuantity = 2;
inline constexpr int kTagCondiment = 3;

// X(v) = W × v / 1920 and Y(v) = H × v / 1080, integers truncated toward zero.
int ScaleX(const BoardState& state, int v);
int ScaleY(const BoardState& state, int v);

// Width of text in one of the measuring fonts; 0 without a measurer.
int MeasureText(const BoardState& state, const QString& text, MeasureFont font);

// "res\" + name + ("_warn" when late is 1) + ".png".
QString LoadLocalImage(const QString& name, int late);

// Selected flags of a list by record id (first record of an id wins), for carrying the
// selection over from a backup list without scanning it per record.
class SelectedById {
public:
    SelectedById() = default;
    explicit SelectedById(const ButtonList& list);
    int of(int id) const;  // 0 for an id that is not there

private:
    std::unordered_map<int, int> m_selected;
};

// Message 209 ("no short-name attribute set") is shown once per process; these let tests
// see and reset the process-wide counter.
int noAttributeNoticeCount();
void resetNoAttributeNotice();

// Appends the record of one dish (id = item_id, quantity = notServedQuantity, late when a
// line with menu_item_id >= 0 is past the time-out, selection from m_d_ShowDishButton)
// to m_d_DishButton when its quantity is above 0. With no attribute shown at all, shows
// message 209 the first time and appends nothing. carry: selection index of
// m_d_ShowDishButton, built on the fly when null.
void CreateOneDishImage(BoardState& state, const MenuItemInfo& dish, const SelectedById* carry = nullptr);

// One record per order line (id = order_detail_id) for the Timeout, Add dish and Takeout
// views; nothing when the dish is not in m_d_MenuItem (Add dish / Takeout: also nothing
// for a marker line).
void CreateOneTimeOutImage(BoardState& state, const OrderDetailInfo& line);
void CreateOneAddDishImage(BoardState& state, const OrderDetailInfo& line);
void CreateOneTakeOutImage(BoardState& state, const OrderDetailInfo& line);

// Table-strip record of one line of the selected dish, appended to m_d_TableButton: table
// name, waiting minutes, "2x份"/"2×"; selection carried from m_d_TableButtonBak by id
// (carry: index of that backup, built on the fly when null).
void CreateOneDetailImage(BoardState& state, const OrderDetailInfo& line, const SelectedById* carry = nullptr);

// Table-dish record of one line of the chosen order, appended to m_d_TableDishButton;
// chosen (a line of the selected dish) starts selected with white quantity and condiments.
void CreateOneTableDishImage(BoardState& state, const OrderDetailInfo& line, bool chosen);

// Order-column record (id = order_head_id, quantity = unserved total), appended to
// m_d_OrderHeadButton; selection carried from m_d_OrderHeadButtonBak by id.
void CreateOneOrderHeadImage(BoardState& state, const OrderHeadInfo& order, const SelectedById* carry = nullptr);

// Text of the table-dish condiment line: the names of the condiment lines of
// m_d_CondimentDetail that belong to line (condiment_belong_item == order_detail_id), then
// the line's description.
QString CondimentText(const BoardState& state, const OrderDetailInfo& line);

// Waiting minutes of a line ("%d min" text), or false when order_time is no date/time.
bool WaitingMinutes(const BoardState& state, const OrderDetailInfo& line, int& minutes);

}  // namespace board
