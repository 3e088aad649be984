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
    void setDoubleTapMs(qint64 ms) { m_nDoubleTapMs = ms; }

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
    void noteRefusalText(unsigned text);

    // The connection the lines of one run are written through: one for them all, or one of
    // each line's own, closed before the lists follow the serving.
    enum class Connection { Shared, PerLine };
    // A selected line that is no longer among the board's open lines is passed over, either
    // quietly or told as a refused write (text 228).
    enum class GoneLine { Skip, Refused };
    struct ServingRun {
        size_t tried = 0;  // ids looked at, the one the database failed on included
        bool stopped = false;  // the database failed on the last one tried; the rest were not
        bool skipped = false;  // a line was gone or refused
    };
    using OnServed = std::function<void(const OrderDetailInfo& line, float served)>;
    // Serves the rest of each selected line, in order; ids are order line ids, and each line
    // is found again by its id. A written line goes to onServed (which takes it off the
    // action's lists and queues its ticket); a line not written is left as the database has
    // it, with no ticket. The database failing ends the run.
    ServingRun serveSelectedLines(const std::vector<int>& ids, Connection connection, GoneLine gone,
                                  const OnServed& onServed);
    // The end of an action: the dish selected again for the next serving, both selection
    // counters, and what was refused told.
    void finishServing(const ButtonList& viewList);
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
    void restartStripWhenUsedUp();

    BoardState& m_state;
    BoardView& m_view;
    const ItemNameTable* m_itemNames = nullptr;
    int m_nRefusedServings = 0;  // within the running action
    std::vector<unsigned> m_refusalTexts;  // within the running action, each text once
    qint64 m_nLastServingEndMs = 0;
    qint64 m_nDoubleTapMs = 500;
    bool m_bServedBefore = false;
};
