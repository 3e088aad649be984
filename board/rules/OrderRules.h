#pragma once
// Rules over order lines shared by the full rebuild, the quick refresh and the serving
// actions. Each runs inside the catch-all guard under its board name
// ("CQuorvelDlg::<Name>") and gives its neutral result (false, 0, empty, list unchanged)
// when something throws.
#include "board/rules/BoardState.h"

#include <QString>
#include <QtGlobal>
#include <vector>

namespace board {

// m_d_CondimentDetail := copies of every line of m_d_Order_detail whose
// condiment_belong_item is a number above 0, in order.
void GetCondimentFromOrder_detail(BoardState& state);

// True when id equals (exact text) one of m_d_Condiment.
bool JudgementCondiment(const BoardState& state, const QString& id);

// Removes every line whose menu_item_id is a condiment item.
void EraseCondiment(BoardState& state, OrderDetailList& list);

// Keeps marker lines (negative menu_item_id) and lines whose dish is in m_d_MenuItem with
// a print class of this station; erases every other line.
void FilterDetailByGroupID(BoardState& state, OrderDetailList& list);

// True when ClassListChecked holds 0 (all classes) or printClass equals (exact text) the
// print_class_id of one of m_d_PrintClass.
bool IsThisDishInPrintClass(const BoardState& state, const QString& printClass);

// Late test of one line against TimeOut minutes (integer value, 0 when empty) and
// state.m_clock: late when now − order_time > TimeOut × 60 seconds (strictly). order_time
// is read leniently as "yyyy-mm-dd hh:mm:ss" local wall-clock time; a text that gives no
// valid date and time counts as late (elapsed = the largest qint64). Writes the result
// into line.lateMark and, when given, the elapsed seconds into *elapsed.
bool IsOrderDetailTimeOut(const BoardState& state, OrderDetailInfo& line, qint64* elapsed = nullptr);
// The same test without writing the line's lateMark (same guard name).
bool IsOrderDetailLate(const BoardState& state, const OrderDetailInfo& line);

// Erases every line whose end_time is not empty.
void EraseCompletedOrder(BoardState& state, OrderDetailList& list);

// Erases every line whose menu_item_id is a negative number (marker lines).
void EraseNoDishOrder(BoardState& state, OrderDetailList& list);

// quantity − ready_qty as float (non-numeric parts count as 0).
float GetNotServedQuantityToFloat(const OrderDetailInfo& line);

// table_name of the order in m_OrderHeadMap; empty for an empty or unknown id.
QString GetTableNameByOrder_detail(const BoardState& state, const QString& orderHeadId);

// Appends to out a copy of every line of list whose order_detail_id equals value (exact
// text), in list order. field names the compared column; only "order_detail_id" is used.
void ScreenFromOrder_Detail(const OrderDetailList& list, const QString& value, const QString& field,
                            OrderDetailList& out);

// out := text of the first tag-0/1/2 line (key "dish_name1"/"dish_name2"/"quantity") of
// m_d_DishButton[index]; false when index is no valid position (out empty then).
bool GetDishInfoFromDishButtonDeque(const BoardState& state, int index, const QString& key, QString& out);

// Sorts by the integer value of order_detail_id, ascending (stable).
void SortOrderDetailById(OrderDetailList& list);

// The view pipeline on a copy of m_d_Order_detail: GetCondimentFromOrder_detail, then
// EraseCondiment and FilterDetailByGroupID on the copy, which is returned.
OrderDetailList FilteredOrderLines(BoardState& state);

// The same lines without copying them: pointers into m_d_Order_detail, valid until that
// list changes.
using FilteredLineRefs = std::vector<const OrderDetailInfo*>;
FilteredLineRefs FilteredOrderLineRefs(BoardState& state);

}  // namespace board
