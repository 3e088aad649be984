#pragma once
// The data side of the board lists: the full rebuild after the database reads, the
// table-dish column, and the list maintenance after a serving. No widgets: the window
// lays the grid out and builds its buttons after these return.
#include "board/rules/BoardState.h"
#include "board/rules/OrderRules.h"

#include <QString>

namespace board {

// Tolerances of the serving actions: a record stays in its list while its quantity stays
// above the tolerance.
inline constexpr double kServedTolerance = 0.000001;  // dish and order records (most actions)
inline constexpr double kCoarseTolerance = 0.00001;   // Timeout view, table-dish records, Complete2

// A serving of `served` completes a line with unserved quantity `unserved` when
// |served − unserved| < 0.000001, computed in float.
bool ServingCompletes(float served, float unserved);

// Clears `to`, appends a copy of every record of `from` (id, the integers, picture,
// selected flag and text lines; quantity, late and remaining are not carried), empties `from`.
void CopyButtonList(ButtonList& from, ButtonList& to);

// Step 5: attaches every counted line to its dish (unserved quantity as "%g" text) and to
// its order; marker lines go to their order only, condiment lines and lines of missing or
// foreign dishes are skipped. A line whose order_detail_id is already in its order's list
// replaces it.
void AttachLinesToDishesAndOrders(BoardState& state, const OrderDetailList& lines);

// Step 6: one dish button per dish of m_d_MenuItem with unserved quantity above 0.
void CreateDishButtons(BoardState& state);

// Step 8 (data): CopyButtonList(m_d_OrderHeadButton, m_d_OrderHeadButtonBak), one record
// per order with unserved total above 0.000001, then clears m_bAllTableSelected and
// m_bAllTableDishSelected.
void CreateOrderHeadButtons(BoardState& state);

// The three line views from the filtered lines (each list cleared first).
void CreateTimeOutImage(BoardState& state, OrderDetailList& lines);
void CreateAddDishImage(BoardState& state);
void CreateTakeOutImage(BoardState& state, const OrderDetailList& lines);
// The same over lines held elsewhere (the time-out fill then leaves lateMark unwritten).
void CreateTimeOutImage(BoardState& state, const FilteredLineRefs& lines);
void CreateTakeOutImage(BoardState& state, const FilteredLineRefs& lines);
// Step 9: FilteredOrderLines, then the three fills above in order.
void CreateLineViews(BoardState& state);

// Step 10: m_d_DishButton ascending by id (stable).
void SortDishButtonByID(BoardState& state);

// The full rebuild after the window has done the reads: expects m_d_MenuItem and
// m_OrderHeadMap freshly read (orders without lines), m_d_Order_detail holding the lines
// read, the alert run. Runs CopyButtonList(m_d_DishButton, m_d_DishButtonBak), steps 5, 6,
// 8 (data), 9 and 10 with `lines` as the working list, and logs the stage ticks and list
// sizes. The window then captions the view buttons, builds the order column and switches
// the view.
void RebuildFromReadData(BoardState& state, const OrderDetailList& lines);
// Same with m_d_Order_detail as the working list.
void RebuildFromReadData(BoardState& state);

// View-button caption: the text alone for an empty list, else "%s (%d)".
QString ElementNumCaption(const QString& text, int count);

// Table-dish column for one order: first the unserved lines of dishId (chosen), then the
// other unserved dish lines; nothing changes for an empty orderId.
void CreateTableDishImage(BoardState& state, const QString& dishId, const QString& orderId);

// Button widths the quantity texts are right-aligned to: W × 230 / 1920 (dish and
// table-dish records) and W × 225 / 1920 (order-column records).
int DishButtonWidth(const BoardState& state);
int OrderHeadButtonWidth(const BoardState& state);

// Replaces the record's tag-2 line by one with its top/right/bottom, colour and size, the
// text QuantityText(record.quantity) and left = width − text width − 5. A record without a
// tag-2 line is left as it is.
void RewriteQuantityLine(const BoardState& state, ButtonInfo& record, int buttonWidth, MeasureFont font);

// After a dish-grid record was served: index within list → erase it when not remaining
// (current view slot := 0, flag := false), else rewrite its quantity text. The window
// calls LayoutDishGrid(list) afterwards.
void RefreshDishAfterServing(BoardState& state, int index, ButtonList& list, bool& flag);

// First record whose id equals the number in id: quantity −= served; above 0.00001 it
// stays (remaining, quantity text rewritten), else it is erased and, when it sat at the
// current view's slot, flag := true. Returns true when a record was found.
bool ReduceButtonQuantity(BoardState& state, ButtonList& list, const QString& id, float served, bool& flag);

// In-memory removal of a served line from its dish, its order and m_d_Order_detail;
// served 0 (below 0.000001) means the rest of the line. Unknown ids change nothing.
void DeleteOneFromOrder_Detail(BoardState& state, const QString& orderDetailId, float served);

}  // namespace board
