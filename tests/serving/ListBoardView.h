#pragma once
// A board view without widgets for the serving-action tests: it does the list side of the
// board's selection, paging and dish click on the BoardState, and records what the actions
// asked of it (rebuilds, timers, captions, batch dialogs).
#include <QRgb>

#include "board/BoardView.h"
#include "board/rules/BoardState.h"

#include <deque>
#include <map>
#include <utility>
#include <vector>

class ListBoardView : public BoardView {
public:
    explicit ListBoardView(BoardState& state) : m_state(state) {}

    // The view switch of the board: lay the current view out and re-click its slot.
    void showCurrentView();

    void LayoutDishGrid(ButtonList& list) override;
    void BuildTableButtons() override { ++buildTableCalls; }
    void BuildOrderHeadButtons() override { ++buildOrderHeadCalls; }
    void BuildTableDishButtons() override { ++buildTableDishCalls; }
    void OnBnClickedDishButton(int id) override;
    void ReselectDish() override;
    void OnBnClickedTableButton(int id);
    void OnBnClickedOrderHeadButton(int index);

    void SetTableButtonSelected(int index, int state) override;
    void SetTableDishButtonSelected(int index, int state) override;
    int tableButtonCount() const override { return static_cast<int>(m_state.m_d_TableButton.size()); }
    bool isTableButtonPressed(int index) const override;
    int tableDishButtonCount() const override { return static_cast<int>(m_state.m_d_TableDishButton.size()); }
    bool isTableDishButtonPressed(int index) const override;

    void UpdateTableSelCount() override { ++tableSelCountCalls; }
    void UpdateTableDishSelCount() override { ++tableDishSelCountCalls; }
    void UpdataElementNum(const ButtonList& list, int buttonId, unsigned /*textId*/) override
    {
        captionCounts[buttonId] = static_cast<int>(list.size());
    }

    void RefreshAllList() override { ++refreshAllListCalls; }
    void DishesListAddAllItem() override { ++fullRebuildCalls; }
    void startBoardTimer(int id, int ms) override { timerEvents.push_back({id, ms}); }
    void stopBoardTimer(int id) override { timerEvents.push_back({id, -1}); }
    void focusSearchEdit() override { ++focusCalls; }

    // Answers queued by the test: (dialog result, quantity typed).
    int askBatchQuantity(float& quantity) override;
    std::deque<std::pair<int, float>> batchAnswers;
    int batchDialogs = 0;

    std::vector<int> dishClicks;
    std::map<int, int> captionCounts;
    std::vector<std::pair<int, int>> timerEvents;  // (id, ms) or (id, -1) for a stop
    int buildTableCalls = 0, buildOrderHeadCalls = 0, buildTableDishCalls = 0;
    int tableSelCountCalls = 0, tableDishSelCountCalls = 0;
    int refreshAllListCalls = 0, fullRebuildCalls = 0, focusCalls = 0;

private:
    void selectAt(int index);
    BoardState& m_state;
};
