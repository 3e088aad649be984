#pragma once
// Everything the serving board knows, as plain data: settings it runs with, the catalogue,
// the order lines of the last rebuild, every button list and the view/selection state.
// The board window derives from it; the rules, builders, list operations and serving
// actions work on it without any window.

#include "board/rules/ButtonInfo.h"
#include "board/rules/DishViews.h"
#include "board/rules/TextMeasurer.h"
#include "db/Records.h"
#include "settings/SetingIniInfo.h"
#include "tickets/ServingTicket.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <atomic>
#include <deque>
#include <functional>

// The five [FONT] text sizes of config.ini.
struct BoardFontSizes {
    int operate = 20;
    int dish = 20;
    int table = 20;
    int desk = 20;
    int tableDish = 20;
};

struct BoardState {
    // Settings and display flags (read once at start).
    SetingIniInfo m_SetingIniInfo;
    std::deque<DishAttributeEntry> m_d_DishAttributeEntry;
    bool m_bShowItemName1 = false;
    bool m_bShowItemName2 = false;
    bool m_bShowQuantity = false;
    // The settings switch on at least one dish attribute of the attribute file, known to the
    // board or not; message 209 is for settings that switch on none.
    bool m_bAnyDishAttribute = false;
    BoardFontSizes m_fontSizes;

    // Geometry: the layout size W x H and the outer window size.
    int m_nClientWidth = 1366;
    int m_nClientHeight = 768;
    int m_nWindowWidth = 0;
    int m_nWindowHeight = 0;
    bool m_bSkin1920 = false;

    int m_bDBConnected = 0;
    std::atomic<bool> m_bRunning{false};  // read by the print worker thread

    // Catalogue loaded at start.
    std::deque<QString> m_d_Condiment;
    std::deque<PrintClassInfo> m_d_PrintClass;
    QString m_strPrintClassList;

    // Search box.
    qint64 m_nLastEditTime = 0;
    bool m_bSearchEdited = false;  // the box has changed at least once (a scanner types into it)
    QString m_strSearchText;  // as SearchMenu last read it from the edit

    // Data of the last rebuild.
    OrderDetailList m_d_Order_detail;
    OrderDetailList m_d_CondimentDetail;
    MenuItemSet m_d_MenuItem;
    OrderHeadMap m_OrderHeadMap;

    // Button lists.
    ButtonList m_d_DishButton;
    ButtonList m_d_TimeOutButton;
    ButtonList m_d_AddDishButton;
    ButtonList m_d_TakeOutButton;
    ButtonList m_d_ShowDishButton;
    ButtonList m_d_TableButton;
    ButtonList m_d_OrderHeadButton;
    ButtonList m_d_TableDishButton;
    ButtonList m_d_DishButtonBak;
    ButtonList m_d_TableButtonBak;
    ButtonList m_d_OrderHeadButtonBak;

    // View, paging and selection (pages are 1-based).
    int m_nShowType = 0;
    int m_nDishPageCount = 1, m_nTablePageCount = 1, m_nOrderHeadPageCount = 1, m_nTableDishPageCount = 1;
    int m_nCurrentDishPageIndex = 1, m_nCurrentTablePageIndex = 1, m_nCurrentOrderHeadPageIndex = 1,
        m_nCurrentTableDishPageIndex = 1;
    std::array<int, board::kViewCount> m_nLastDishIndex{0, 0, 0, 0};
    // Per view: the page of that slot. The selection stays with the dish the operator clicked
    // while other pages are looked at; paging does not move it.
    std::array<int, board::kViewCount> m_nLastDishPage{1, 1, 1, 1};
    // Per view: the id of the selected dish record (a menu item id in the All view, an order
    // line id in the line views). The selection is this identity; slot and page above follow
    // it. kNoDishChosen: nothing chosen yet (a view shows its first record selected);
    // kDishSelectionGone: the selected record went away, and nothing is selected until the
    // operator chooses again.
    static constexpr int kNoDishChosen = -1;
    static constexpr int kDishSelectionGone = -2;
    std::array<int, board::kViewCount> m_nSelectedDishId{kNoDishChosen, kNoDishChosen, kNoDishChosen, kNoDishChosen};
    QString m_strLastDishID;
    int m_nLastTableIndex = 0;
    int m_bAllTableSelected = 0;
    int m_bAllTableDishSelected = 0;

    // New-dish alert.
    int m_nMaxOrderDetailId = 0;

    // Serving tickets waiting for the print worker.
    PrintQueue m_printQueue;

    // Services the window (or a test) provides.
    std::function<QDateTime()> m_clock = [] { return QDateTime::currentDateTime(); };
    // Monotonic process clock in milliseconds (double taps); unset, no command is a double tap.
    std::function<qint64()> m_processClockMs;
    const ITextMeasurer* m_measurer = nullptr;
    // Shows a text in the program's message box; okCancel asks a question. Returns 1 for
    // OK, 2 for Cancel.
    std::function<int(const QString& text, bool okCancel)> m_messageBox;
    // Language table lookup (GetText); the window sets it. Unset, the builders fall back to
    // the built-in Simplified Chinese texts they need.
    std::function<QString(unsigned id)> m_getText;

    // The list of the current view (m_nShowType one of the board:: views; anything else gives
    // the All list).
    ButtonList& currentViewList()
    {
        switch (m_nShowType) {
        case board::kTimeoutView:
            return m_d_TimeOutButton;
        case board::kAddDishView:
            return m_d_AddDishButton;
        case board::kTakeoutView:
            return m_d_TakeOutButton;
        default:
            return m_d_DishButton;
        }
    }
    // The current view's entry of the per-view arrays above (the All view's for anything else).
    size_t currentView() const
    {
        return static_cast<size_t>(m_nShowType >= 0 && m_nShowType < board::kViewCount ? m_nShowType : board::kAllView);
    }
    int& currentViewSlot() { return m_nLastDishIndex[currentView()]; }
    int& currentViewPage() { return m_nLastDishPage[currentView()]; }
    int& currentSelectedDishId() { return m_nSelectedDishId[currentView()]; }
    // Index of the selected dish record in the current view's list, found by its id; -1 when
    // nothing is selected or the record is no longer in the list.
    int selectedDishIndex()
    {
        const int id = currentSelectedDishId();
        if (id < 0)
            return -1;
        const ButtonList& list = currentViewList();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].id == id)
                return static_cast<int>(i);
        return -1;
    }
    // The index the slot and page of the current view point at (the record a serving's
    // automatic next selection takes).
    int slotIndex() { return currentViewSlot() + (currentViewPage() - 1) * board::kDishSlots; }
    // Puts the current view's selection back into a list of `size` records after the list
    // changed: page 1 when its page no longer exists, slot 0 when the list ends before the
    // slot. Returns the selected index (0 for an empty list).
    int normaliseDishSelection(int size)
    {
        int& slot = currentViewSlot();
        int& page = currentViewPage();
        const int pages = (size + board::kDishSlots - 1) / board::kDishSlots;
        if (slot < 0 || slot >= board::kDishSlots)
            slot = 0;
        if (page < 1 || page > pages)
            page = 1;
        if ((page - 1) * board::kDishSlots + slot >= size)
            slot = 0;
        return slotIndex();
    }

    // Serving actions and rebuilds hold the timers' rebuilds while they run (they may wait for
    // the operator in a modal dialog, whose event loop keeps the timers firing); a rebuild
    // that came due meanwhile runs once the last hold ends.
    int m_nRefreshHold = 0;
};
