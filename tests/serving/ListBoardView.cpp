/*
 * Imitates the board's button clicks directly on the lists in the shared BoardState. A dish click
 * or a reselect ends in selectAt, which marks the dish, rebuilds the table strip and clicks the
 * remembered strip line; that click marks the line's order and rebuilds its dish column. Button
 * ids carry the position: 7000 plus the slot for a dish, 8000 plus the index for a strip line. The
 * current page must be set before a dish click, since a slot alone does not identify the dish.
 */
#include "tests/serving/ListBoardView.h"

#include "board/rules/BoardLists.h"
#include "board/rules/ButtonBuilders.h"
#include "board/rules/OrderRules.h"

namespace {
// State 0 or 1 is written as given and any other value flips the flag. A negative index addresses
// the whole list; one past the end is ignored.
void setSelected(ButtonList& list, int index, int state)
{
    auto apply = [state](ButtonInfo& r) { r.selected = (state == 0 || state == 1) ? state : 1 - r.selected; };
    if (index < 0) {
        for (ButtonInfo& r : list)
            apply(r);
    } else if (index < static_cast<int>(list.size())) {
        apply(list[static_cast<size_t>(index)]);
    }
}
}  // namespace

void ListBoardView::showCurrentView()
{
    ButtonList& list = m_state.currentViewList();
    if (list.empty()) {
        LayoutDishGrid(list);
        return;
    }
    LayoutDishGrid(list);
    ReselectDish();
}

void ListBoardView::LayoutDishGrid(ButtonList& list)
{
    m_state.m_d_ShowDishButton = list;
    // An empty list leaves the page count and page number as they were.
    if (list.empty())
        return;
    // Rounds up to pages of 30: 30 records give 59 / 30 = 1, 31 give 60 / 30 = 2.
    m_state.m_nDishPageCount = static_cast<int>((list.size() + 29) / 30);
    if (m_state.m_nCurrentDishPageIndex > m_state.m_nDishPageCount)
        m_state.m_nCurrentDishPageIndex = 1;
}

void ListBoardView::OnBnClickedDishButton(int id)
{
    dishClicks.push_back(id);
    // Slot 7 on page 2 gives 7007 - 7000 + 30 = 37.
    selectAt(id - 7000 + (m_state.m_nCurrentDishPageIndex - 1) * 30);
}

void ListBoardView::ReselectDish()
{
    const int index = m_state.normaliseDishSelection(static_cast<int>(m_state.currentViewList().size()));
    // Recorded in the form of a real click, so index 31 appears as 7001.
    dishClicks.push_back(7000 + index % 30);
    selectAt(index);
}

void ListBoardView::selectAt(int index)
{
    const int slot = index % 30;
    const int page = index / 30 + 1;
    ButtonList& list = m_state.currentViewList();
    for (ButtonInfo& r : list)
        r.selected = 0;
    if (index >= 0 && index < static_cast<int>(list.size())) {
        list[static_cast<size_t>(index)].selected = 1;
        m_state.currentSelectedDishId() = list[static_cast<size_t>(index)].id;
    } else {
        m_state.currentSelectedDishId() = BoardState::kDishSelectionGone;  // an empty slot
    }
    // The strip position restarts only when the slot or page changes; clicking the same dish again
    // keeps it for the strip click at the end.
    if (m_state.currentViewSlot() != slot || m_state.currentViewPage() != page) {
        m_state.currentViewSlot() = slot;
        m_state.currentViewPage() = page;
        m_state.m_nLastTableIndex = 0;
    }
    // For an empty slot the new slot and page are already stored, but the strip and the last dish
    // id still belong to the earlier dish.
    if (index < 0 || index >= static_cast<int>(list.size()))
        return;
    // The dish id behind the record: All view records are dishes, the others lines.
    QString dishId;
    if (m_state.m_nShowType == 0) {
        dishId = QString::number(list[static_cast<size_t>(index)].id);
    } else {
        for (const OrderDetailInfo& l : m_state.m_d_Order_detail)
            if (l.order_detail_id == QString::number(list[static_cast<size_t>(index)].id))
                dishId = l.menu_item_id;
    }
    m_state.m_strLastDishID = dishId;
    const auto dish = m_state.m_d_MenuItem.find(dishId);
    if (dish == m_state.m_d_MenuItem.end())
        return;
    board::CopyButtonList(m_state.m_d_TableButton, m_state.m_d_TableButtonBak);
    if (m_state.m_nShowType == 0) {
        for (const OrderDetailInfo& l : dish->second.lines)
            board::CreateOneDetailImage(m_state, l);
    } else {
        // Outside show type 0 the strip comes from the open order lines of this dish; show type 1
        // keeps just the timed-out ones.
        for (OrderDetailInfo l : m_state.m_d_Order_detail)
            if (l.menu_item_id == dishId && (m_state.m_nShowType != 1 || board::IsOrderDetailTimeOut(m_state, l)))
                board::CreateOneDetailImage(m_state, l);
    }
    if (!m_state.m_d_TableButton.empty())
        OnBnClickedTableButton(8000 + m_state.m_nLastTableIndex);
}

void ListBoardView::OnBnClickedTableButton(int id)
{
    const int index = id - 8000;
    ButtonList& strip = m_state.m_d_TableButton;
    int selected = 0, only = -1;
    for (size_t i = 0; i < strip.size(); ++i)
        if (strip[i].selected) {
            ++selected;
            only = static_cast<int>(i);
        }
    // The only selected line cannot be clicked off, and this return also skips rebuilding the
    // order column.
    if (selected == 1 && only == index)
        return;
    setSelected(strip, index, 2);
    // A click that turned the line off leaves the remembered position alone.
    if (index >= 0 && index < static_cast<int>(strip.size()) && strip[static_cast<size_t>(index)].selected)
        m_state.m_nLastTableIndex = index;
    if (index < 0 || index >= static_cast<int>(strip.size()))
        return;
    const QString lineId = QString::number(strip[static_cast<size_t>(index)].id);
    const auto dish = m_state.m_d_MenuItem.find(m_state.m_strLastDishID);
    if (dish == m_state.m_d_MenuItem.end())
        return;
    for (const OrderDetailInfo& l : dish->second.lines) {
        if (l.order_detail_id != lineId)
            continue;
        for (size_t o = 0; o < m_state.m_d_OrderHeadButton.size(); ++o) {
            m_state.m_d_OrderHeadButton[o].selected = 0;
            if (QString::number(m_state.m_d_OrderHeadButton[o].id) == l.order_head_id)
                m_state.m_d_OrderHeadButton[o].selected = 1;
        }
        board::CreateTableDishImage(m_state, m_state.m_strLastDishID, l.order_head_id);
        return;
    }
}

void ListBoardView::OnBnClickedOrderHeadButton(int index)
{
    for (ButtonInfo& r : m_state.m_d_OrderHeadButton)
        r.selected = 0;
    // An index outside the column leaves no order marked and the dish column unchanged.
    if (index < 0 || index >= static_cast<int>(m_state.m_d_OrderHeadButton.size()))
        return;
    m_state.m_d_OrderHeadButton[static_cast<size_t>(index)].selected = 1;
    board::CreateTableDishImage(m_state, m_state.m_strLastDishID,
                                QString::number(m_state.m_d_OrderHeadButton[static_cast<size_t>(index)].id));
}

void ListBoardView::SetTableButtonSelected(int index, int state)
{
    setSelected(m_state.m_d_TableButton, index, state);
}

void ListBoardView::SetTableDishButtonSelected(int index, int state)
{
    setSelected(m_state.m_d_TableDishButton, index, state);
}

bool ListBoardView::isTableButtonPressed(int index) const
{
    return index >= 0 && index < static_cast<int>(m_state.m_d_TableButton.size()) &&
           m_state.m_d_TableButton[static_cast<size_t>(index)].selected != 0;
}

bool ListBoardView::isTableDishButtonPressed(int index) const
{
    return index >= 0 && index < static_cast<int>(m_state.m_d_TableDishButton.size()) &&
           m_state.m_d_TableDishButton[static_cast<size_t>(index)].selected != 0;
}

int ListBoardView::askBatchQuantity(float& quantity)
{
    ++batchDialogs;
    // With no queued answer the result is 2, which the tests use as cancel, and quantity is not
    // written. A caller that repeats until cancel comes to an end.
    if (batchAnswers.empty())
        return 2;
    const auto [result, typed] = batchAnswers.front();
    batchAnswers.pop_front();
    quantity = typed;
    return result;
}
