// CQuorvelDlg: the view switch, the four areas, paging, selection and the search box.
#include "board/QuorvelDlg.h"

#include "app/Guard.h"
#include "app/LanguageTable.h"
#include "app/Log.h"
#include "board/BoardLayout.h"
#include "board/ControlIds.h"
#include "board/rules/BoardLists.h"
#include "board/rules/ButtonBuilders.h"
#include "board/rules/DishViews.h"
#include "board/rules/Numbers.h"
#include "board/rules/OrderRules.h"
#include "controls/MessageBox.h"
#include "controls/RoundButton2.h"

#include <QElapsedTimer>
#include <QLabel>

#include <algorithm>
#include <QLineEdit>
#include <QTimer>

using namespace board;
using namespace board::layout;

namespace {
const char* const kModule = "QuorvelDlg";

// The areas as the window's int parameters carry them.
constexpr int kDishArea = static_cast<int>(Area::Dish);
constexpr int kTableArea = static_cast<int>(Area::Table);
constexpr int kOrderHeadArea = static_cast<int>(Area::OrderHead);
constexpr int kTableDishArea = static_cast<int>(Area::TableDish);

// A plain cast back to the enum with no range check, so callers must pass one of the four area
// constants above.
Area areaOf(int area) { return static_cast<Area>(area); }

// 0 deselects, 1 selects, anything else toggles; current is the button's forced state.
int newSelectedState(int state, int current)
{
    // Examples: state 1 gives 1 whatever the button shows; state 2 on a button at 1 gives 0. In a
    // toggle a current value other than 1 counts as not selected, so it becomes 1.
    if (state == 0 || state == 1)
        return state;
    return current == 1 ? 0 : 1;
}

// Changes the record alone. A button goes on showing the old colours until its lines are handed
// over again with SetTextLines, which the callers that own a visible button do afterwards.
void colourQuantityLines(ButtonInfo& record, int selected)
{
    for (ButtonTextLine& line : record.lines)
        if (line.tag == kTagQuantity)
            line.colour = selected ? kWhite : kBlack;
}

// Lines besides the quantity that their builder colours by the selection: an order button's
// table name, a table-dish button's condiment line. They follow a click too, so a button never
// shows white text on its light normal look or black text on its dark selected look.
void colourSelectionLines(ButtonInfo& record, int selected, int extraTag)
{
    colourQuantityLines(record, selected);
    for (ButtonTextLine& line : record.lines)
        if (line.tag == extraTag)
            line.colour = selected ? kWhite : kBlack;
}

// Counts over the whole list and so over all pages of an area, not just the records whose buttons
// are visible.
int countSelected(const ButtonList& list)
{
    int n = 0;
    for (const ButtonInfo& r : list)
        if (r.selected)
            ++n;
    return n;
}
}  // namespace

// ---------------------------------------------------------------------------------------
// View switch and the dish grid.

void CQuorvelDlg::updateViewButtons()
{
    // Exactly one button ends up pressed, the one whose position in ids::kViewButtons equals
    // m_nShowType. The buttons must already exist under their ids, as the lookup result is used
    // directly.
    for (int v = 0; v < kViewCount; ++v) {
        auto* button = findChild<CRoundButton2*>(ids::name(ids::kViewButtons[v].id));
        button->SetPressed(v == m_nShowType);
        button->update();
    }
}

// Switches to a view and rebuilds what hangs on it: first the grid, then the order column, then
// the dish selection with its strip, and last the chosen order's lines. A number outside 0 to
// kViewCount - 1 leaves the present view as it is.
void CQuorvelDlg::ShowView(int view)
{
    if (view < 0 || view >= kViewCount)
        return;
    // Set before the buttons are updated, because updateViewButtons reads it to decide which one
    // is pressed.
    m_nShowType = view;
    updateViewButtons();
    ButtonList& list = currentViewList();
    // The selection is cleared first; LayoutDishGrid then finds no records and hides the dish
    // buttons together with those of the other three areas, so no further rebuild is needed here.
    if (list.empty()) {
        clearDishSelectionAreas();
        LayoutDishGrid(list);
        return;
    }
    LayoutDishGrid(list);
    // The order column was hidden with an empty view; it belongs to every non-empty one.
    ShowOrderHeadPage();
    // Needs the grid laid out above, since it looks for the dish in m_d_ShowDishButton. It also
    // settles m_strLastDishID, from which the next call rebuilds the chosen order's lines; a strip
    // that keeps its selection clicks nothing and would leave that column as it was.
    selectSameDishAgain();
    refreshTableDishColumn();
}

// Restores the view's selection after its list has changed. The stored id has three cases:
// kNoDishChosen picks a record by the remembered slot, a record still in the grid is selected
// again, and one that has left turns into kDishSelectionGone.
void CQuorvelDlg::selectSameDishAgain()
{
    // A reference, so the assignment at the end of the method changes the stored selection itself.
    int& chosen = currentSelectedDishId();
    if (chosen == kNoDishChosen) {
        // Nothing chosen in this view yet: its remembered slot, normally the first record.
        selectDish(normaliseDishSelection(static_cast<int>(m_d_ShowDishButton.size())), false);
        return;
    }
    const int index = selectedDishIndex();
    if (index >= 0 && index < static_cast<int>(m_d_ShowDishButton.size())) {
        selectDish(index, false);
        return;
    }
    // The selected dish went (served elsewhere, taken back, filtered away by a search):
    // nothing is selected, and no other dish is taken in its place.
    if (chosen != kDishSelectionGone)
        QV_INFO(kModule, "selected dish record " << chosen << " is gone: nothing selected");
    chosen = kDishSelectionGone;
    selectNoDish();
}

void CQuorvelDlg::selectNoDish()
{
    // This reaches just the slots of the current page; the loop after it clears the records of the
    // other pages, which have no button at the moment.
    SetDishButtonSelected(-1, 0);
    for (int i = 0; i < static_cast<int>(m_d_ShowDishButton.size()); ++i)
        markDishRecord(i, 0);
    clearDishSelectionAreas();
    SetOrderHeadButtonSelected(-1, 0);
    // Both lists are empty by now. The rebuild makes no button, but its page display hides those
    // left from the last dish.
    BuildTableButtons();
    BuildTableDishButtons();
}

void CQuorvelDlg::refreshTableDishColumn()
{
    // The chosen order's lines as the database has them now: served ones go, new ones come
    // (unselected); the lines the operator selected stay selected by order line id.
    int orderId = -1;
    // Order buttons are selected one at a time, so at most one id is expected here. The value
    // stays -1 when no order is chosen, and the column is then emptied below.
    for (const ButtonInfo& record : m_d_OrderHeadButton)
        if (record.selected)
            orderId = record.id;
    // Copied before the list is cleared or rebuilt, because the old selection is looked up in this
    // copy. Example: with 11 selected and 12 not, a new list of 11 and 13 comes out with 11
    // selected and 13 not.
    const ButtonList previous = m_d_TableDishButton;
    if (orderId < 0 || m_strLastDishID.isEmpty()) {
        if (previous.empty())
            return;
        m_d_TableDishButton.clear();
    } else {
        CreateTableDishImage(*this, m_strLastDishID, QString::number(orderId));
        for (ButtonInfo& record : m_d_TableDishButton) {
            const auto before =
                std::find_if(previous.begin(), previous.end(), [&](const ButtonInfo& r) { return r.id == record.id; });
            record.selected = before != previous.end() ? before->selected : 0;
            // The selection was written straight into the record, past setSelected, so the line
            // colours have to be brought into step here before the buttons are dressed.
            colourSelectionLines(record, record.selected, board::kTagCondiment);
        }
    }
    // Also puts the column back on its first page, as each rebuild does.
    BuildTableDishButtons();
    UpdateTableDishSelCount();
}

void CQuorvelDlg::clearDishSelectionAreas()
{
    // An empty view selects nothing: the strip and the chosen order's lines of the last dish
    // go with it, so no action serves a line that is not shown.
    m_d_TableButton.clear();
    // Just the records go here, not the buttons. Callers must follow with LayoutDishGrid on an
    // empty view, or with BuildTableButtons and BuildTableDishButtons, or the old buttons stay
    // visible.
    m_d_TableDishButton.clear();
    // An empty dish id also tells refreshTableDishColumn that there is nothing to load, even if an
    // order button is still selected.
    m_strLastDishID.clear();
    findChild<QLabel*>(ids::name(ids::kSelectedDishLine))->hide();
    UpdateTableSelCount();
    UpdateTableDishSelCount();
}

void CQuorvelDlg::LayoutDishGrid(ButtonList& list)
{
    // The grid works on its own copy of the view's list. This is why a selection change is written
    // to both lists: otherwise the next copy would bring back the old state. The address test
    // avoids copying the list onto itself.
    if (&list != &m_d_ShowDishButton)
        m_d_ShowDishButton = list;
    if (m_d_ShowDishButton.empty()) {
        for (CRoundButton2* b : m_btnDish)
            if (b)
                b->hide();
        for (auto* buttons : {&m_vTableButton, &m_vOrderHeadButton, &m_vTableDishButton})
            for (CRoundButton2* b : *buttons)
                if (b)
                    b->hide();
        return;
    }
    // The open page is kept across a refresh as long as it still exists. Example: on page 4 with
    // the count now 3, the grid goes to page 1, not to page 3.
    m_nDishPageCount = PageCount(Area::Dish, static_cast<int>(m_d_ShowDishButton.size()));
    if (m_nCurrentDishPageIndex > m_nDishPageCount || m_nCurrentDishPageIndex < 1)
        m_nCurrentDishPageIndex = 1;
    ShowDishPage();
}

void CQuorvelDlg::ShowDishPage()
{
    // The whole page changes in one repaint.
    setUpdatesEnabled(false);
    // Index of the page's first record: 0 for page 1, 2 * kDishSlots for page 3. The same sum
    // turns a slot into a record index in SetDishButtonSelected and OnBnClickedDishButton, so the
    // three must change together.
    const int first = (m_nCurrentDishPageIndex - 1) * kDishSlots;
    for (int slot = 0; slot < kDishSlots; ++slot) {
        CRoundButton2* button = m_btnDish[static_cast<size_t>(slot)];
        if (!button)
            continue;
        const int i = first + slot;
        if (i >= 0 && i < static_cast<int>(m_d_ShowDishButton.size())) {
            const ButtonInfo& record = m_d_ShowDishButton[static_cast<size_t>(i)];
            button->SetImages(areaPicture(kDishArea, record.late, false), areaPicture(kDishArea, record.late, true),
                              false);
            button->SetTextLines(record.lines);
            // The pressed state comes from the record, as the same button serves another dish on
            // each page. A dish selected on another page therefore shows as selected when its page
            // is opened.
            button->SetPressed(record.selected != 0);
            button->update();
            button->show();
        } else {
            button->hide();
        }
    }
    // Unlike the three scrolling areas, the grid shows its page number even when there is a single
    // page.
    findChild<QWidget*>(ids::name(ids::kDishPrev))->setVisible(m_nCurrentDishPageIndex > 1);
    findChild<QWidget*>(ids::name(ids::kDishNext))->setVisible(m_nCurrentDishPageIndex < m_nDishPageCount);
    auto* page = findChild<QLabel*>(ids::name(ids::kDishPage));
    page->setText(QString::number(m_nCurrentDishPageIndex));
    page->show();
    // Must be reached on every way through the method. A return added further up would leave the
    // window without repaints.
    setUpdatesEnabled(true);
}

// ---------------------------------------------------------------------------------------
// The three scrolling areas.

void CQuorvelDlg::dressAreaButton(CRoundButton2* button, const ButtonInfo& record, int area)
{
    // The late mark chooses the pair of pictures, one for the normal and one for the selected
    // look. Pictures, colours, lines and pressed state are all set anew from the record, so a
    // reused button keeps nothing of the record it showed before.
    button->SetImages(areaPicture(area, record.late, false), areaPicture(area, record.late, true), false);
    button->SetTextColors(record.captionColour, record.captionColour);
    button->SetTextLines(record.lines);
    button->SetTextLinesMode(true);
    button->SetPressed(record.selected != 0);
    button->update();
}

void CQuorvelDlg::buildAreaButtons(int area, std::vector<CRoundButton2*>& buttons, const ButtonList& list, int fontSize)
{
    const Area a = areaOf(area);
    const int firstId = FirstId(a);
    const QFont font = areaFont(fontSize);
    for (size_t i = 0; i < list.size(); ++i) {
        // The vector grows and is not cut back here. When a list gets shorter, the surplus buttons
        // stay for later use and showAreaPage hides them.
        if (i >= buttons.size())
            buttons.resize(i + 1, nullptr);
        // A reference to the vector's element, so the button made below is stored in the vector
        // and found again at the next rebuild.
        CRoundButton2*& button = buttons[i];
        if (!button) {
            // Created the first time this index is needed, then moved and reused.
            const int id = firstId + static_cast<int>(i);
            button = makeButton(id, this);
            // Connected once, at creation; connecting on each rebuild would run the handler
            // several times for one click. The lambda keeps the id, not the record, and the
            // handler turns the id into an index at the time of the click, so it meets the record
            // the list holds then.
            connect(button, &QAbstractButton::clicked, this, [this, area, id] {
                if (area == kTableArea)
                    OnBnClickedTableButton(id);
                else if (area == kOrderHeadArea)
                    OnBnClickedOrderHeadButton(id);
                else
                    OnBnClickedTableDishButton(id);
            });
        }
        // Placed again on each rebuild from the present client size, so reused buttons follow a
        // window that has changed its size.
        button->setGeometry(CellRect(a, static_cast<int>(i), m_nClientWidth, m_nClientHeight));
        button->SetButtonFont(font);
        dressAreaButton(button, list[i], area);
    }
}

void CQuorvelDlg::setPageControls(int prevId, int nextId, int pageId, int page, int pageCount)
{
    // An area with one page shows neither page buttons nor a page number.
    const bool paged = pageCount > 1;
    // A page count of 0, passed for an empty list, hides all three controls just as a count of 1
    // does.
    findChild<QWidget*>(ids::name(prevId))->setVisible(paged && page > 1);
    findChild<QWidget*>(ids::name(nextId))->setVisible(paged && page < pageCount);
    auto* label = findChild<QLabel*>(ids::name(pageId));
    label->setText(QString::number(page));
    label->setVisible(paged);
}

void CQuorvelDlg::showAreaPage(int area, std::vector<CRoundButton2*>& buttons, const ButtonList& list, int page,
                               int pageCount)
{
    const int perPage = PerPage(areaOf(area));
    // If PerPage gave 10, page 2 would start at index 10 and show the buttons 10 to 19. The last
    // test below hides buttons beyond the end of the list, both on a part-filled last page and
    // after the list has shrunk.
    const int first = (page - 1) * perPage;
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i])
            continue;
        const int index = static_cast<int>(i);
        buttons[i]->setVisible(index >= first && index < first + perPage && index < static_cast<int>(list.size()));
    }
    // The area number is the row index, so the rows must stand in the order of the Area values; a
    // new area needs its row here too.
    static const int controls[4][3] = {{ids::kDishPrev, ids::kDishNext, ids::kDishPage},
                                       {ids::kTablePrev, ids::kTableNext, ids::kTablePage},
                                       {ids::kOrderHeadPrev, ids::kOrderHeadNext, ids::kOrderHeadPage},
                                       {ids::kTableDishPrev, ids::kTableDishNext, ids::kTableDishPage}};
    setPageControls(controls[area][0], controls[area][1], controls[area][2], page, list.empty() ? 0 : pageCount);
}

void CQuorvelDlg::BuildTableButtons()
{
    QV_GUARD_VOID("CQuorvelDlg::BuildTableButtons", [&] {
        // At least 1, so that an empty strip still has a valid page 1 and the page index never has
        // to be 0.
        m_nTablePageCount = std::max(1, PageCount(Area::Table, static_cast<int>(m_d_TableButton.size())));
        buildAreaButtons(kTableArea, m_vTableButton, m_d_TableButton, m_fontSizes.table);
        // The page is reset before it is shown, because the old index may lie past the end of a
        // shorter list.
        m_nCurrentTablePageIndex = 1;
        ShowTablePage();
    });
}

void CQuorvelDlg::ShowTablePage()
{
    showAreaPage(kTableArea, m_vTableButton, m_d_TableButton, m_nCurrentTablePageIndex, m_nTablePageCount);
}

void CQuorvelDlg::BuildOrderHeadButtons()
{
    QV_GUARD_VOID("CQuorvelDlg::BuildOrderHeadButtons", [&] {
        m_nOrderHeadPageCount = std::max(1, PageCount(Area::OrderHead, static_cast<int>(m_d_OrderHeadButton.size())));
        // Buttons are made before the page is shown, as ShowOrderHeadPage can only show or hide
        // buttons that are already in the vector.
        buildAreaButtons(kOrderHeadArea, m_vOrderHeadButton, m_d_OrderHeadButton, m_fontSizes.desk);
        m_nCurrentOrderHeadPageIndex = 1;
        ShowOrderHeadPage();
    });
}

// Shows the current page without building buttons or changing the index. ShowView relies on this
// to bring the column back on the page the operator had open.
void CQuorvelDlg::ShowOrderHeadPage()
{
    showAreaPage(kOrderHeadArea, m_vOrderHeadButton, m_d_OrderHeadButton, m_nCurrentOrderHeadPageIndex,
                 m_nOrderHeadPageCount);
}

void CQuorvelDlg::BuildTableDishButtons()
{
    QV_GUARD_VOID("CQuorvelDlg::BuildTableDishButtons", [&] {
        m_nTableDishPageCount = std::max(1, PageCount(Area::TableDish, static_cast<int>(m_d_TableDishButton.size())));
        buildAreaButtons(kTableDishArea, m_vTableDishButton, m_d_TableDishButton, m_fontSizes.tableDish);
        m_nCurrentTableDishPageIndex = 1;
        ShowTableDishPage();
    });
}

void CQuorvelDlg::ShowTableDishPage()
{
    showAreaPage(kTableDishArea, m_vTableDishButton, m_d_TableDishButton, m_nCurrentTableDishPageIndex,
                 m_nTableDishPageCount);
}

void CQuorvelDlg::PreviousPage(int area)
{
    // Going back from page 1 stays on page 1. Turning a page leaves the selection alone, since
    // that is kept in the records. An area number without a case does nothing.
    switch (area) {
    case kDishArea:
        m_nCurrentDishPageIndex = std::max(1, m_nCurrentDishPageIndex - 1);
        ShowDishPage();
        break;
    case kTableArea:
        m_nCurrentTablePageIndex = std::max(1, m_nCurrentTablePageIndex - 1);
        ShowTablePage();
        break;
    case kOrderHeadArea:
        m_nCurrentOrderHeadPageIndex = std::max(1, m_nCurrentOrderHeadPageIndex - 1);
        ShowOrderHeadPage();
        break;
    case kTableDishArea:
        m_nCurrentTableDishPageIndex = std::max(1, m_nCurrentTableDishPageIndex - 1);
        ShowTableDishPage();
        break;
    }
}

void CQuorvelDlg::NextPage(int area)
{
    switch (area) {
    case kDishArea:
        // The lower limit is applied last, so a page count of 0 still gives page 1: min(0, 2) is 0
        // and max(1, 0) is 1. On the last page, 3 of 3, min(3, 4) keeps 3.
        m_nCurrentDishPageIndex = std::max(1, std::min(m_nDishPageCount, m_nCurrentDishPageIndex + 1));
        ShowDishPage();
        break;
    case kTableArea:
        m_nCurrentTablePageIndex = std::max(1, std::min(m_nTablePageCount, m_nCurrentTablePageIndex + 1));
        ShowTablePage();
        break;
    case kOrderHeadArea:
        m_nCurrentOrderHeadPageIndex = std::max(1, std::min(m_nOrderHeadPageCount, m_nCurrentOrderHeadPageIndex + 1));
        ShowOrderHeadPage();
        break;
    case kTableDishArea:
        m_nCurrentTableDishPageIndex = std::max(1, std::min(m_nTableDishPageCount, m_nCurrentTableDishPageIndex + 1));
        ShowTableDishPage();
        break;
    }
}

// ---------------------------------------------------------------------------------------
// Selection.

void CQuorvelDlg::SetDishButtonSelected(int slot, int state)
{
    // The slot counts within the current page, and -1 means all slots of that page; other values
    // outside the page are ignored. Records on other pages are out of reach here, so callers that
    // want a single selection also go through markDishRecord.
    ButtonList& viewList = currentViewList();
    auto apply = [&](int s) {
        const int i = (m_nCurrentDishPageIndex - 1) * kDishSlots + s;
        if (i < 0 || i >= static_cast<int>(m_d_ShowDishButton.size()))
            return;
        CRoundButton2* button = m_btnDish[static_cast<size_t>(s)];
        if (!button)
            return;
        const int current = button->forcedState();
        // A button already in the wanted state is left alone, which saves a repaint. Its record is
        // not touched either, so button and record are expected to agree.
        if ((state == 0 || state == 1) && current == state)
            return;
        const int value = newSelectedState(state, current);
        button->SetPressed(value == 1);
        ButtonInfo& record = m_d_ShowDishButton[static_cast<size_t>(i)];
        record.selected = value;
        colourQuantityLines(record, value);
        // The view's own list gets the same state, so that the selection is still there when
        // LayoutDishGrid copies that list again. Its length is checked separately from the grid's
        // copy.
        if (i < static_cast<int>(viewList.size())) {
            ButtonInfo& own = viewList[static_cast<size_t>(i)];
            colourQuantityLines(own, value);
            own.selected = value;
        }
        // Handed over after the recolouring, since the button takes its text colours from these
        // lines.
        button->SetTextLines(record.lines);
        button->update();
    };
    if (slot == -1) {
        for (int s = 0; s < kDishSlots; ++s)
            apply(s);
    } else if (slot >= 0 && slot < kDishSlots) {
        apply(slot);
    }
}

void CQuorvelDlg::setSelected(int area, int index, int state)
{
    // Any area other than the strip and the order column is taken as the table-dish column; the
    // three wrappers below pass nothing else.
    ButtonList& list = area == kTableArea       ? m_d_TableButton
                       : area == kOrderHeadArea ? m_d_OrderHeadButton
                                                : m_d_TableDishButton;
    std::vector<CRoundButton2*>& buttons = area == kTableArea       ? m_vTableButton
                                           : area == kOrderHeadArea ? m_vOrderHeadButton
                                                                    : m_vTableDishButton;
    auto apply = [&](int i) {
        // Both lengths are checked because they can differ: the vector keeps surplus buttons after
        // a list shrinks, and a freshly filled list may be longer than the vector until its
        // buttons are built.
        if (i < 0 || i >= static_cast<int>(list.size()) || i >= static_cast<int>(buttons.size()))
            return;
        CRoundButton2* button = buttons[static_cast<size_t>(i)];
        if (!button)
            return;
        // A toggle goes by what the button shows; the record then takes over the result.
        const int current = button->forcedState();
        if ((state == 0 || state == 1) && current == state)
            return;
        const int value = newSelectedState(state, current);
        button->SetPressed(value == 1);
        ButtonInfo& record = list[static_cast<size_t>(i)];
        record.selected = value;
        if (area == kOrderHeadArea)
            colourSelectionLines(record, value, board::kTagName2);
        else if (area == kTableDishArea)
            colourSelectionLines(record, value, board::kTagCondiment);
        else
            colourQuantityLines(record, value);
        button->SetTextLines(record.lines);
        button->update();
        // Remembers the line selected last, for single selections alone. Selecting all of five
        // lines with index -1 would otherwise leave the memory on 4, a line the operator did not
        // pick.
        if (area == kTableArea && index != -1 && value == 1)
            m_nLastTableIndex = i;
    };
    if (index == -1) {
        for (int i = 0; i < static_cast<int>(list.size()); ++i)
            apply(i);
    } else {
        apply(index);
    }
}

void CQuorvelDlg::SetTableButtonSelected(int index, int state) { setSelected(kTableArea, index, state); }
void CQuorvelDlg::SetOrderHeadButtonSelected(int index, int state) { setSelected(kOrderHeadArea, index, state); }
void CQuorvelDlg::SetTableDishButtonSelected(int index, int state) { setSelected(kTableDishArea, index, state); }

QString CQuorvelDlg::GetLastDishID()
{
    const ButtonList& list = currentViewList();
    const int i = selectedDishIndex();
    if (i < 0 || i >= static_cast<int>(list.size())) {
        QV_INFO(kModule, "nIndex: " << i << " " << static_cast<int>(list.size()));
        return QString();
    }
    const QString id = QString::number(list[static_cast<size_t>(i)].id);
    // In the All view a record's id is the dish id itself. In the views from kTimeoutView to
    // kTakeoutView it is an order line id: record 57 is looked up as line "57" and that line's
    // menu_item_id is returned, or an empty string if the line is no longer held.
    if (m_nShowType < kTimeoutView || m_nShowType > kTakeoutView)
        return id;  // the All view
    for (const OrderDetailInfo& line : m_d_Order_detail)
        if (line.order_detail_id == id)
            return line.menu_item_id;
    return QString();
}

void CQuorvelDlg::OnBnClickedDishButton(int id)
{
    // The id gives the slot and the open page gives the record. If kDishSlots were 12, slot 3 on
    // page 2 would be record 15.
    const int slot = id - ids::kDishButtonFirst;
    const int index = slot + (m_nCurrentDishPageIndex - 1) * kDishSlots;
    if (slot < 0 || slot >= kDishSlots)
        return;
    if (index >= static_cast<int>(m_d_ShowDishButton.size())) {
        // An empty slot: no dish, so no strip either; the actions find nothing to serve.
        SetDishButtonSelected(-1, 0);
        for (int i = 0; i < static_cast<int>(m_d_ShowDishButton.size()); ++i)
            markDishRecord(i, 0);
        currentViewSlot() = slot;
        currentViewPage() = m_nCurrentDishPageIndex;
        // Marks the empty choice as deliberate: ReselectDish returns at once on this value instead
        // of picking a dish again.
        currentSelectedDishId() = kDishSelectionGone;
        clearDishSelectionAreas();
        BuildTableButtons();
        BuildTableDishButtons();
        return;
    }
    selectDish(index, true);
}

void CQuorvelDlg::ReselectDish()
{
    if (m_d_ShowDishButton.empty() || currentViewList().empty())
        return;
    if (currentSelectedDishId() == kDishSelectionGone)
        return;  // nothing selected stays so
    // The selection may have to be renewed after a serving even if the dish stays, because its
    // strip has changed.
    int index = selectedDishIndex();
    // This station's serving used the dish up: the record now at its place is selected
    // for the next serving.
    if (index < 0)
        index = normaliseDishSelection(static_cast<int>(m_d_ShowDishButton.size()));
    // Passed as not clicked, so the strip's selection is dropped just when the dish id differs
    // from the one before.
    selectDish(index, false);
}

// Changes the record in the grid's copy and in the view's own list, but no button. A button on the
// open page needs SetDishButtonSelected; for other pages ShowDishPage shows the state when the
// page is opened.
void CQuorvelDlg::markDishRecord(int index, int selected)
{
    ButtonList& viewList = currentViewList();
    for (ButtonList* list : {&m_d_ShowDishButton, &viewList}) {
        if (index < 0 || index >= static_cast<int>(list->size()))
            continue;
        ButtonInfo& record = (*list)[static_cast<size_t>(index)];
        record.selected = selected;
        colourQuantityLines(record, selected);
    }
}

void CQuorvelDlg::selectDish(int index, bool clicked)
{
    // If kDishSlots were 12, index 27 would be slot 3 on page 3, as 27 % 12 is 3 and 27 / 12 + 1
    // is 3.
    const int slot = index % kDishSlots;
    const int page = index / kDishSlots + 1;
    const int recordId = index >= 0 && index < static_cast<int>(m_d_ShowDishButton.size())
                             ? m_d_ShowDishButton[static_cast<size_t>(index)].id
                             : kNoDishChosen;
    // This and the previous dish id must be read before the assignments below overwrite them,
    // since the decision about a new strip compares old and new.
    const bool samePlace = currentSelectedDishId() == recordId;
    const QString previousDish = m_strLastDishID;

    // One selection across all pages: the page's buttons, then the records of other pages.
    SetDishButtonSelected(-1, 0);
    for (int i = 0; i < static_cast<int>(m_d_ShowDishButton.size()); ++i)
        if (m_d_ShowDishButton[static_cast<size_t>(i)].selected)
            markDishRecord(i, 0);
    if (page == m_nCurrentDishPageIndex)
        SetDishButtonSelected(slot, 1);
    else
        markDishRecord(index, 1);  // kept while the operator looks at another page

    currentViewSlot() = slot;
    currentViewPage() = page;
    currentSelectedDishId() = recordId;
    m_strLastDishID = GetLastDishID();
    // A click compares records, a refresh compares dishes. In a line view two records can belong
    // to one dish: clicking the second starts a new strip, while a refresh that lands on it keeps
    // the strip and the lines selected there.
    if (clicked ? !samePlace : m_strLastDishID != previousDish) {
        // Another dish: its strip starts with its first line, and nothing of the previous
        // dish's strip is carried over.
        m_nLastTableIndex = 0;
        // The emptied list is itself the signal: DetailListAddItem reads it as a fresh strip and
        // selects a line in it.
        m_d_TableButton.clear();
    }
    DetailListAddItem(index);
    focusSearchEdit();
}

void CQuorvelDlg::DetailListAddItem(int index)
{
    QV_GUARD_VOID("CQuorvelDlg::DetailListAddItem", [&] {
        // The strip is built from the dish m_strLastDishID names, so selectDish has to set that id
        // before calling this.
        const auto dish = m_d_MenuItem.find(m_strLastDishID);
        if (dish == m_d_MenuItem.end())
            return;
        ShowSelectDish();
        // The line the operator selected last, found again by its id in the new strip.
        // An empty strip is a new start (another dish, or a serving that used up the
        // selection): it gets a line selected. Otherwise only the operator's lines are.
        const bool freshStrip = m_d_TableButton.empty();
        int lastLineId = -1;
        // A remembered line counts only while it is selected; otherwise lastLineId stays -1 and
        // the first selected line takes its place further down.
        if (m_nLastTableIndex >= 0 && m_nLastTableIndex < static_cast<int>(m_d_TableButton.size()) &&
            m_d_TableButton[static_cast<size_t>(m_nLastTableIndex)].selected)
            lastLineId = m_d_TableButton[static_cast<size_t>(m_nLastTableIndex)].id;
        // The old strip is put aside before any line is built, and carry is made from that copy,
        // so that the new records can take over the selection of lines that were there before.
        CopyButtonList(m_d_TableButton, m_d_TableButtonBak);
        const SelectedById carry(m_d_TableButtonBak);
        const QString& dishId = m_strLastDishID;
        auto within = [&](const ButtonList& list) { return index >= 0 && index < static_cast<int>(list.size()); };
        switch (m_nShowType) {
        case kAllView:
            // The All view takes all lines held under the dish; the other cases pick a part of
            // them by their own test.
            for (const OrderDetailInfo& line : dish->second.lines)
                CreateOneDetailImage(*this, line, &carry);
            break;
        case kTimeoutView:
            if (within(m_d_TimeOutButton)) {
                // The time-out test marks the line it tests: test a copy, as the lines of
                // the last rebuild keep their own marks.
                for (const OrderDetailInfo& held : m_d_Order_detail) {
                    if (held.menu_item_id != dishId)
                        continue;
                    OrderDetailInfo line = held;
                    if (IsOrderDetailTimeOut(*this, line))
                        CreateOneDetailImage(*this, line, &carry);
                }
            }
            break;
        case kAddDishView:
            if (within(m_d_AddDishButton)) {
                for (const auto& [orderId, order] : m_OrderHeadMap) {
                    // The quantity is a floating-point number, so a tiny remainder left by
                    // rounding counts as fully served.
                    if (order.notServedQuantity <= 0.000001)
                        continue;
                    // Lines count from the first -3 or -4 of their order onwards, so the order of
                    // order.lines matters. Example for dish 5: with the items 5, -3, 7, 5 the
                    // first 5 is passed over and the last one is taken. Further negative items are
                    // skipped by the test for item > 0.
                    bool afterMarker = false;
                    for (const OrderDetailInfo& line : order.lines) {
                        const int item = qv::ToInt(line.menu_item_id);
                        if (!afterMarker) {
                            afterMarker = item == -3 || item == -4;
                        } else if (item > 0 && line.menu_item_id == dishId) {
                            CreateOneDetailImage(*this, line, &carry);
                        }
                    }
                }
            }
            break;
        case kTakeoutView:
            if (within(m_d_TakeOutButton)) {
                for (const OrderDetailInfo& line : m_d_Order_detail)
                    if (line.menu_item_id == dishId && qv::ToInt(line.eat_type) != 0)
                        CreateOneDetailImage(*this, line, &carry);
            }
            break;
        default:
            break;
        }
        // Runs before the test for an empty strip, so that the old buttons are hidden in that case
        // too. It must also come before the click below, as setSelected ignores an index that has
        // no button yet.
        BuildTableButtons();
        if (m_d_TableButton.empty())
            return;
        int firstSelected = -1;
        int lastSelected = -1;
        for (int i = 0; i < static_cast<int>(m_d_TableButton.size()); ++i) {
            const ButtonInfo& record = m_d_TableButton[static_cast<size_t>(i)];
            if (!record.selected)
                continue;
            if (firstSelected < 0)
                firstSelected = i;
            if (record.id == lastLineId)
                lastSelected = i;
        }
        if (firstSelected < 0 && !freshStrip) {
            // The lines the operator had selected have gone (served or taken back elsewhere),
            // or none was: no other line is picked in their place.
            UpdateTableSelCount();
        } else if (firstSelected < 0) {
            // A new strip: the remembered line, or the first one.
            if (m_nLastTableIndex < 0 || m_nLastTableIndex >= static_cast<int>(m_d_TableButton.size()))
                m_nLastTableIndex = 0;
            // Goes through the click handler so that the order column and the table-dish column
            // follow the line. Nothing is selected at this point, so the toggle in the handler
            // switches the line on.
            OnBnClickedTableButton(ids::kTableButtonFirst + m_nLastTableIndex);
        } else {
            // Exactly the lines the operator selected stay selected, by order line id; nothing
            // is clicked (a click would toggle one of them).
            m_nLastTableIndex = lastSelected >= 0 ? lastSelected : firstSelected;
            UpdateTableSelCount();
        }
    });
}

void CQuorvelDlg::selectScannedLine(int orderDetailId)
{
    const QString lineId = QString::number(orderDetailId);
    const auto line = std::find_if(m_d_Order_detail.begin(), m_d_Order_detail.end(),
                                   [&](const OrderDetailInfo& l) { return l.order_detail_id == lineId; });
    if (line == m_d_Order_detail.end())
        return;  // not open here: the search shows what there is
    // The record of the line's dish in the All view (in a line view: of the line itself).
    auto recordIn = [&](const ButtonList& list, int id) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].id == id)
                return static_cast<int>(i);
        return -1;
    };
    // The id to look for depends on the view: the All view has one record per dish, the line views
    // one per order line.
    int index = recordIn(m_d_ShowDishButton, m_nShowType == kAllView ? line->menu_item_id.toInt() : orderDetailId);
    if (index < 0 && m_nShowType != kAllView) {
        // Set while the old view is still current. That view forgets its selection and will choose
        // by its remembered slot when it is shown again.
        currentSelectedDishId() = kNoDishChosen;
        ShowView(kAllView);
        index = recordIn(m_d_ShowDishButton, line->menu_item_id.toInt());
    }
    if (index < 0)
        return;
    // The page is opened first, so that selectDish finds the dish on the current page and presses
    // its button rather than just marking the record.
    m_nCurrentDishPageIndex = index / kDishSlots + 1;
    ShowDishPage();
    selectDish(index, true);
    int strip = -1;
    for (size_t i = 0; i < m_d_TableButton.size(); ++i)
        if (m_d_TableButton[i].id == orderDetailId)
            strip = static_cast<int>(i);
    if (strip < 0)
        return;
    // selectDish may have selected this line or others already. Clearing all first means that the
    // click, which toggles, selects this line and leaves it as the single one.
    SetTableButtonSelected(-1, 0);
    OnBnClickedTableButton(ids::kTableButtonFirst + strip);
    QV_INFO(kModule, "scanned line " << orderDetailId << " selected");
}

void CQuorvelDlg::ShowSelectDish()
{
    QV_GUARD_VOID("CQuorvelDlg::ShowSelectDish", [&] {
        auto* label = findChild<QLabel*>(ids::name(ids::kSelectedDishLine));
        // Hidden before the lookup, so a dish that is not in m_d_MenuItem leaves no caption of the
        // previous dish behind.
        label->hide();
        const auto dish = m_d_MenuItem.find(m_strLastDishID);
        if (dish == m_d_MenuItem.end())
            return;
        MenuItemInfo& item = dish->second;
        const QString name = item.item_name2.isEmpty()
                                 ? item.item_name1
                                 : QStringLiteral(" %1 / %2").arg(item.item_name1, item.item_name2);
        int late = 0;
        // The loop works on the held lines by reference, so a mark made by the time-out test stays
        // in m_d_MenuItem. A line that already has its late mark is counted without being tested
        // again.
        for (OrderDetailInfo& line : item.lines)
            if (line.lateMark || IsOrderDetailTimeOut(*this, line))
                ++late;
        const QString count = QStringLiteral("  %1: %2").arg(GetText(224)).arg(late);
        label->setText(QStringLiteral("%1  %2").arg(name, count));
        label->show();
    });
}

void CQuorvelDlg::OnBnClickedTableButton(int id)
{
    QElapsedTimer clock;
    clock.start();
    const int index = id - ids::kTableButtonFirst;
    const bool within = index >= 0 && index < static_cast<int>(m_d_TableButton.size());
    // A click on the one selected line does nothing, so clicking cannot leave the strip without a
    // selection.
    if (countSelected(m_d_TableButton) == 1 && within && m_d_TableButton[static_cast<size_t>(index)].selected)
        return;
    SetTableButtonSelected(index, 2);
    if (within && index == m_nLastTableIndex && !m_d_TableButton[static_cast<size_t>(index)].selected) {
        // The line Enter and the batch serve must be a selected one: the first that still is.
        for (int i = 0; i < static_cast<int>(m_d_TableButton.size()); ++i)
            if (m_d_TableButton[static_cast<size_t>(i)].selected) {
                m_nLastTableIndex = i;
                break;
            }
    }
    UpdateTableSelCount();
    if (!within)
        return;
    const QString lineId = QString::number(m_d_TableButton[static_cast<size_t>(index)].id);
    const auto dish = m_d_MenuItem.find(m_strLastDishID);
    if (dish == m_d_MenuItem.end())
        return;
    if (m_nLastTableIndex >= static_cast<int>(dish->second.lines.size()))
        m_nLastTableIndex = 0;
    // The strip record holds just the line id, so the line is looked up among the dish's lines to
    // learn its order.
    const OrderDetailInfo* line = nullptr;
    for (const OrderDetailInfo& l : dish->second.lines)
        if (l.order_detail_id == lineId) {
            line = &l;
            break;
        }
    if (!line)
        return;
    // This also runs when the click switched the line off, so the two order columns show the order
    // of the line clicked last. The id is copied, and the pointer is not used after this.
    const QString orderId = line->order_head_id;
    SetOrderHeadButtonSelected(-1, 0);
    for (size_t j = 0; j < m_d_OrderHeadButton.size(); ++j)
        if (QString::number(m_d_OrderHeadButton[j].id) == orderId) {
            SetOrderHeadButtonSelected(static_cast<int>(j), 1);
            break;
        }
    QV_INFO(kModule, "OnBnClickedTableButton tick3 = " << clock.elapsed());
    // The records come first; the counter and the buttons below are both worked out from them.
    CreateTableDishImage(*this, m_strLastDishID, orderId);
    UpdateTableDishSelCount();
    BuildTableDishButtons();
    QV_INFO(kModule, "OnBnClickedTableButton tick6 = " << clock.elapsed());
}

void CQuorvelDlg::OnBnClickedOrderHeadButton(int id)
{
    const int index = id - ids::kOrderHeadButtonFirst;
    // Clearing and then setting makes this a single choice: a second click on the same order
    // leaves it selected. The strip's selection is not changed, and the lines loaded belong to the
    // dish chosen in the grid.
    SetOrderHeadButtonSelected(-1, 0);
    SetOrderHeadButtonSelected(index, 1);
    if (index < 0 || index >= static_cast<int>(m_d_OrderHeadButton.size()))
        return;
    CreateTableDishImage(*this, m_strLastDishID, QString::number(m_d_OrderHeadButton[static_cast<size_t>(index)].id));
    UpdateTableDishSelCount();
    BuildTableDishButtons();
}

void CQuorvelDlg::OnBnClickedTableDishButton(int id)
{
    // State 2 toggles, and unlike the strip this column may end up with nothing selected.
    SetTableDishButtonSelected(id - ids::kTableDishButtonFirst, 2);
    UpdateTableDishSelCount();
}

// ---------------------------------------------------------------------------------------
// Counters and captions.

void CQuorvelDlg::setCaption(int buttonId, const QString& caption)
{
    auto* button = findChild<CRoundButton2*>(ids::name(buttonId));
    if (!button)
        return;
    button->setText(caption);
    // The font is chosen again for each caption, because a longer text, such as a count with more
    // digits, may need another size to fit the button's width.
    button->SetButtonFont(captionFontFor(caption, button->width()));
    button->SetStale();
    button->update();
}

void CQuorvelDlg::UpdateTableSelCount()
{
    const int n = countSelected(m_d_TableButton);
    setCaption(ids::kCompleteTables, ElementNumCaption(GetText(214), n));
    // An empty strip is left out, as 0 of 0 would otherwise count as all selected. A smaller count
    // does not change the flag here.
    if (!m_d_TableButton.empty() && n == static_cast<int>(m_d_TableButton.size()))
        m_bAllTableSelected = 1;
}

void CQuorvelDlg::UpdateTableDishSelCount()
{
    const int n = countSelected(m_d_TableDishButton);
    setCaption(ids::kCompleteTableDishes, ElementNumCaption(GetText(214), n));
    if (!m_d_TableDishButton.empty() && n == static_cast<int>(m_d_TableDishButton.size()))
        m_bAllTableDishSelected = 1;
}

void CQuorvelDlg::UpdataElementNum(const ButtonList& list, int buttonId, unsigned textId)
{
    // Takes the length of the whole list, selected or not, unlike the two counters above.
    setCaption(buttonId, ElementNumCaption(GetText(static_cast<int>(textId)), static_cast<int>(list.size())));
}

// ---------------------------------------------------------------------------------------
// Search box and the table serving dialog.

void CQuorvelDlg::OnEditChangeSearch()
{
    // A keystroke starts no search itself: it notes the time and the edit and starts timer 3.
    m_nLastEditTime = m_env.processClockMs();
    m_bSearchEdited = true;
    startBoardTimer(3, 200);
}

void CQuorvelDlg::OnBnClickedShowalldesk() { ShowAllDesk(); }

void CQuorvelDlg::ShowAllDesk()
{
    DatabaseOutage::ActionScope action(m_outage);  // the dialog's failed reading is said once
    QV_GUARD_VOID("CQuorvelDlg::ShowAllDesk", [&] {
        // Tested before timer 2 is stopped, so this early return leaves the periodic refresh
        // running.
        if (!m_bDBConnected) {
            ShowMsgBoxOk(GetText(163));
            return;
        }
        // The refresh timer is stopped before the dialog opens and started again after the call
        // returns; m_bTableDialogOpen covers the same span.
        stopBoardTimer(2);
        m_bTableDialogOpen = true;
        // The hook may be unset. The timer and the flag are put back either way.
        if (m_env.showTableDialog)
            m_env.showTableDialog(*this);
        m_bTableDialogOpen = false;
        startBoardTimer(2, refreshIntervalMs(1000));
        // Runs one refresh as soon as the event loop has control again, without waiting for the
        // interval. By then this method and its action scope have ended. With this as the context
        // object, Qt drops the call if the window is destroyed first.
        QTimer::singleShot(0, this, [this] { OnTimer(2); });
        focusSearchEdit();
    });
}
