#pragma once
// What happens when the pass marks dishes as served: each action writes the served
// quantity (and, for a finished line, the end time) through a connection of its own,
// corrects the board's lists in memory and, with ServingPrint on, queues serving tickets.
// The board window owns one and calls it from its command and key handlers.
#include <QRgb>  // ButtonTextLine needs it before the board headers

#include "board/BoardView.h"
#include "board/rules/BoardState.h"
#include "db/Records.h"
#include "tickets/TicketComposer.h"

#include <QtGlobal>
#include <functional>
#include <vector>

class CDBSelect;
class CStaticShowShort;

class ServingActions {
public:
    ServingActions(BoardState& state, BoardView& view);

    // 1060: the rest of every selected line of the table strip.
    void OnBnClickedButtonComplete();
    // 1093: the rest of every selected line of the table-dish column, one combined ticket.
    void OnBnClickedButtonComplete2();
    // Enter (false: the rest of the line) and F3 / batch (true: a typed quantity).
    void ServingDish(bool askQuantity);
    // 1000.
    void OnBnClickedBatchserving();
    // 1079 and 1092.
    void OnBnClickedButtonSelectAll();
    void OnBnClickedButtonSelectAll2();
    // Registered messages "TIMEOUT_COMPLETE" and "TIMEOUT_CHOOSE_ALL"; both answer 0.
    long OnCompleteTimeoutDish(quintptr wParam, qintptr lParam);
    long OnChooseAllTimeoutDish(quintptr wParam, CStaticShowShort* shortView);

    // The program-wide item name table (second dish names on the tickets).
    void setItemNameTable(const ItemNameTable* table) { m_itemNames = table; }

    // A serving command that comes this soon after the end of the previous serving is a
    // double tap and does nothing (milliseconds of the board's process clock).
    void setDoubleTapMs(qint64 ms) { m_doubleTapMs = ms; }

private:
    enum class Written { Yes, Refused, Failed };
    // Writes `served` more units of `line` and, once written, takes them off the in-memory
    // lists; `deleteAmount` is what DeleteOneFromOrder_Detail gets (0: the rest of the line).
    // Refused: the row changed since this board read it (served elsewhere, raised, returned,
    // moved); Failed: the database did not answer. Either way the lists keep the line and it
    // gets no ticket.
    Written serveLine(CDBSelect& db, const OrderDetailInfo& line, float served, bool complete, float deleteAmount);
    // Notes why the row refused the write (text 228, 230 or 231), from the row as it is now.
    void noteRefusal(CDBSelect& db, const OrderDetailInfo& line);
    // After an action: when a write was refused, the board is rebuilt from the database and
    // the operator told, once per reason and action.
    void reportRefusedServings();
    // False (and the command does nothing) within kDoubleTapMs of the last serving.
    bool servingAllowedNow();
    void servingEnded();
    void reduceOrderHeadRecord(const QString& orderHeadId, double tolerance);
    void updateViewCaptions();
    void queueOneLineTicket(const OrderDetailInfo& line, float served);
    TicketSources ticketSources() const;
    int showOk(unsigned textId);
    int showOkCancel(unsigned textId);
    const OrderDetailInfo* findOpenLine(int orderDetailId) const;
    bool stripSelects(const QString& orderDetailId) const;
    void dropFromStrip(const QString& orderDetailId);
    void restartStripWhenUsedUp();

    BoardState& m_state;
    BoardView& m_view;
    const ItemNameTable* m_itemNames = nullptr;
    int m_refusedServings = 0;  // within the running action
    std::vector<unsigned> m_refusalTexts;  // within the running action, each text once
    qint64 m_lastServingEndMs = 0;
    qint64 m_doubleTapMs = 500;
    bool m_bServedBefore = false;
};
