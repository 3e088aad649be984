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

private:
    // Writes `served` more units of `line` and takes them off the in-memory lists;
    // `deleteAmount` is what DeleteOneFromOrder_Detail gets (0: the rest of the line).
    // False when the database refused the write because another station served the line
    // since this board read it; the line then gets no ticket.
    bool serveLine(CDBSelect& db, const OrderDetailInfo& line, float served, bool complete, float deleteAmount);
    // After an action: when a write was refused, the board is rebuilt from the database and
    // the operator told, once per action.
    void reportRefusedServings();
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
};
