#pragma once
// What the serving actions need from the board window: the areas, selection and counters
// that live on widgets, the rebuilds, the timers and the batch quantity dialog.
// CQuorvelDlg implements it.
#include "board/rules/ButtonInfo.h"

class BoardView {
public:
    virtual ~BoardView() = default;

    // Areas (ids, pages and per-page counts as the board lays them out).
    virtual void LayoutDishGrid(ButtonList& list) = 0;
    virtual void BuildTableButtons() = 0;
    virtual void BuildOrderHeadButtons() = 0;
    virtual void BuildTableDishButtons() = 0;
    virtual void OnBnClickedDishButton(int id) = 0;
    // Selects the current view's remembered dish again (its slot on its own page, put back
    // into the list when the list changed) and refills the table strip; the actions call it
    // after a serving.
    virtual void ReselectDish() = 0;

    // Selection; index -1 means every button of the area; state 0, 1 or other (toggle).
    virtual void SetTableButtonSelected(int index, int state) = 0;
    virtual void SetTableDishButtonSelected(int index, int state) = 0;
    // Buttons created so far in an area, and whether button i is shown pressed (nullptr-safe:
    // false for an index that has no button).
    virtual int tableButtonCount() const = 0;
    virtual bool isTableButtonPressed(int index) const = 0;
    virtual int tableDishButtonCount() const = 0;
    virtual bool isTableDishButtonPressed(int index) const = 0;

    virtual void UpdateTableSelCount() = 0;
    virtual void UpdateTableDishSelCount() = 0;
    // Caption of a view button (ids 1030, 1041, 1042, 1044) with text 220, 137, 138 or 140.
    virtual void UpdataElementNum(const ButtonList& list, int buttonId, unsigned textId) = 0;

    // Rebuilds and timers.
    virtual void RefreshAllList() = 0;
    virtual void DishesListAddAllItem() = 0;
    virtual void startBoardTimer(int id, int milliseconds) = 0;
    virtual void stopBoardTimer(int id) = 0;
    virtual void focusSearchEdit() = 0;

    // Opens the batch serving dialog modally; returns 1 (OK, quantity set) or 2 (Cancel).
    virtual int askBatchQuantity(float& quantity) = 0;

    // The last hold of the timers' rebuilds ended: run what came due meanwhile.
    virtual void RunHeldRefresh() {}

    // The window thread waits on the database (the board shows it is busy); once the last
    // wait ends, clicks and keys the window system delivered meanwhile are dropped: they were
    // made on a board that no longer looks the same.
    virtual void beginDatabaseWait() {}
    virtual void endDatabaseWait() {}
};

// One wait of the window thread on the database, for as long as it lives.
class DatabaseWait {
public:
    explicit DatabaseWait(BoardView& view) : m_view(view) { m_view.beginDatabaseWait(); }
    ~DatabaseWait() { m_view.endDatabaseWait(); }
    DatabaseWait(const DatabaseWait&) = delete;
    DatabaseWait& operator=(const DatabaseWait&) = delete;

private:
    BoardView& m_view;
};

// Holds the board's timer rebuilds for as long as it lives (see BoardState::m_nRefreshHold).
class RefreshHold {
public:
    RefreshHold(int& counter, BoardView& view) : m_counter(counter), m_view(view) { ++m_counter; }
    ~RefreshHold()
    {
        if (--m_counter == 0)
            m_view.RunHeldRefresh();
    }
    RefreshHold(const RefreshHold&) = delete;
    RefreshHold& operator=(const RefreshHold&) = delete;

private:
    int& m_counter;
    BoardView& m_view;
};
