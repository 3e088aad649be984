#include "board/ServingActions.h"

#include "app/Guard.h"
#include "app/LanguageTable.h"
#include "app/Log.h"
#include "app/TextNumbers.h"
#include "board/ControlIds.h"
#include "board/rules/BoardLists.h"
#include "board/rules/DishViews.h"
#include "board/rules/Numbers.h"
#include "board/rules/OrderRules.h"
#include "board/rules/RefreshInterval.h"
#include "board/rules/StaticShowShort.h"
#include "db/DBSelect.h"
#include "db/ProgramTables.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>
#include <utility>

namespace {
constexpr const char* kModule = "QuorvelDlg";

// A serving of s units completes a line with u unserved when they agree this closely.
constexpr float kCompleteTolerance = 0.000001f;

// The ids of the list's selected records, in the list's order.
std::vector<int> selectedIds(const ButtonList& list)
{
    std::vector<int> ids;
    for (const ButtonInfo& record : list)
        if (record.selected)
            ids.push_back(record.id);
    return ids;
}

// Takes the record of that order line out of a list of line records.
void dropRecord(ButtonList& list, const QString& orderDetailId)
{
    for (auto it = list.begin(); it != list.end(); ++it)
        if (QString::number(it->id) == orderDetailId) {
            list.erase(it);
            return;
        }
}
}  // namespace

ServingActions::ServingActions(BoardState& state, BoardView& view)
    : m_state(state), m_view(view), m_itemNames(&qv::db::itemNameTable())
{}

// The board installs its message box in m_messageBox; without one the text only reaches the log.
int ServingActions::showOk(unsigned textId)
{
    const QString text = GetText(static_cast<int>(textId));
    if (m_state.m_messageBox)
        return m_state.m_messageBox(text, false);
    QV_ERROR(kModule, "no message box for: " << text);
    return 1;
}

int ServingActions::showOkCancel(unsigned textId)
{
    const QString text = GetText(static_cast<int>(textId));
    if (m_state.m_messageBox)
        return m_state.m_messageBox(text, true);
    QV_ERROR(kModule, "no message box for: " << text);
    return 2;
}

TicketSources ServingActions::ticketSources() const
{
    TicketSources sources;
    sources.orders = &m_state.m_OrderHeadMap;
    sources.condiments = &m_state.m_d_CondimentDetail;
    sources.itemNames = m_itemNames;
    return sources;
}

void ServingActions::queueOneLineTicket(const OrderDetailInfo& line, float served)
{
    if (m_state.m_SetingIniInfo.ServingPrint)
        PrintServingDish(line, served, ticketSources(), GetText(199), m_state.m_printQueue);
}

bool ServingActions::stripSelects(const QString& orderDetailId) const
{
    for (const ButtonInfo& record : m_state.m_d_TableButton)
        if (record.selected && QString::number(record.id) == orderDetailId)
            return true;
    return false;
}

void ServingActions::restartStripWhenUsedUp()
{
    // The serving used up the strip's selection: the strip starts afresh, so the dish's next
    // line is selected for the next serving. A strip that keeps a selected line keeps it.
    ButtonList& strip = m_state.m_d_TableButton;
    for (const ButtonInfo& record : strip)
        if (record.selected)
            return;
    strip.clear();
}

const OrderDetailInfo* ServingActions::findOpenLine(int orderDetailId) const
{
    const QString key = QString::asprintf("%d", orderDetailId);
    for (const OrderDetailInfo& line : m_state.m_d_Order_detail)
        if (line.order_detail_id == key)
            return &line;
    return nullptr;
}

ServingActions::Written ServingActions::serveLine(CDBSelect& db, const OrderDetailInfo& line, float served,
                                                  bool complete, float deleteAmount)
{
    OrderDetailInfo probe = line;
    const bool late = board::IsOrderDetailTimeOut(m_state, probe);
    const float readQty = static_cast<float>(qv::ToDouble(line.ready_qty));
    const float quantity = static_cast<float>(qv::ToDouble(line.quantity));
    bool refused = false;
    if (db.UpdataOrder_detail_Ready_qty(complete, line.fromHistory, line.order_detail_id, readQty, quantity,
                                        readQty + served, late, &refused)) {
        board::DeleteOneFromOrder_Detail(m_state, line.order_detail_id, deleteAmount);
        return Written::Yes;
    }
    if (!refused) {
        // The database did not answer: the line stays on the board as it is in the database.
        QV_ERROR(kModule, "serving of line " << line.order_detail_id << " not written: the database failed");
        return Written::Failed;
    }
    ++m_nRefusedServings;
    noteRefusal(db, line);
    return Written::Refused;
}

void ServingActions::noteRefusal(CDBSelect& db, const OrderDetailInfo& line)
{
    unsigned text = 228;  // served at another station
    std::vector<ServingRowState> rows;
    if (db.SelectServingRowState(line.order_detail_id, rows)) {
        const ServingRowState* own = nullptr;
        for (const ServingRowState& row : rows)
            if (row.inHistory == line.fromHistory)
                own = &row;
        if (!own)
            text = rows.empty() ? 230u : 231u;  // deleted at the POS, or moved to the history tables
        else if (own->returned || std::abs(own->quantity - qv::ToDouble(line.quantity)) > 0.0005)
            text = 230;  // returned, or its quantity changed at the POS
    }
    noteRefusalText(text);
}

void ServingActions::noteRefusalText(unsigned text)
{
    if (std::find(m_refusalTexts.begin(), m_refusalTexts.end(), text) == m_refusalTexts.end())
        m_refusalTexts.push_back(text);
}

ServingActions::ServingRun ServingActions::serveSelectedLines(const std::vector<int>& ids, Connection connection,
                                                              GoneLine gone, const OnServed& onServed)
{
    ServingRun run;
    std::optional<CDBSelect> shared;
    if (connection == Connection::Shared)
        shared.emplace();
    for (const int id : ids) {
        ++run.tried;
        const OrderDetailInfo* found = findOpenLine(id);
        if (!found) {
            if (gone == GoneLine::Refused) {
                // Served or taken away since the board read it: nothing is written, and the
                // operator is told as for a refused write.
                ++m_nRefusedServings;
                noteRefusalText(228);
            }
            run.skipped = true;
            continue;
        }
        const OrderDetailInfo line = *found;  // the list entry goes away once written
        const float unserved = board::GetNotServedQuantityToFloat(line);
        Written written = Written::Failed;
        if (shared) {
            written = serveLine(*shared, line, unserved, true, 0.0f);
        } else {
            CDBSelect db;
            written = serveLine(db, line, unserved, true, 0.0f);
        }
        if (written == Written::Failed) {
            run.stopped = true;  // the database is away: the rest stays as it is, unwritten
            break;
        }
        if (written == Written::Refused) {
            run.skipped = true;
            continue;
        }
        onServed(line, unserved);
    }
    return run;
}

void ServingActions::finishServing(const ButtonList& viewList)
{
    if (!viewList.empty() && !m_state.m_d_ShowDishButton.empty())
        m_view.ReselectDish();
    m_view.UpdateTableSelCount();
    m_view.UpdateTableDishSelCount();
    reportRefusedServings();
}

void ServingActions::reportRefusedServings()
{
    if (m_nRefusedServings == 0)
        return;
    QV_INFO(kModule, "servings refused, another station served first: " << m_nRefusedServings);
    m_nRefusedServings = 0;
    const std::vector<unsigned> texts = std::exchange(m_refusalTexts, {});
    // The board did not change its lists for the refused lines; it shows the database again.
    m_view.DishesListAddAllItem();
    for (unsigned text : texts)
        showOk(text);
}

bool ServingActions::servingAllowedNow()
{
    if (!m_bServedBefore || !m_state.m_processClockMs)
        return true;
    const qint64 since = m_state.m_processClockMs() - m_nLastServingEndMs;
    if (since >= 0 && since < m_nDoubleTapMs) {
        QV_INFO(kModule, "serving command " << since << " ms after the last serving: ignored as a double tap");
        return false;
    }
    return true;
}

void ServingActions::servingEnded()
{
    if (!m_state.m_processClockMs)
        return;
    m_nLastServingEndMs = m_state.m_processClockMs();
    m_bServedBefore = true;
}

void ServingActions::reduceOrderHeadRecord(const QString& orderHeadId, double tolerance)
{
    const auto order = m_state.m_OrderHeadMap.find(orderHeadId);
    if (order == m_state.m_OrderHeadMap.end())
        return;
    bool ok = false;
    const int id = orderHeadId.toInt(&ok);
    if (!ok)
        return;
    ButtonList& heads = m_state.m_d_OrderHeadButton;
    for (auto it = heads.begin(); it != heads.end(); ++it) {
        if (it->id != id)
            continue;
        it->quantity = order->second.notServedQuantity;
        if (!(it->quantity > tolerance))
            heads.erase(it);
        else
            board::RewriteQuantityLine(m_state, *it, board::OrderHeadButtonWidth(m_state), MeasureFont::Desk);
        return;
    }
}

void ServingActions::updateViewCaptions()
{
    const ButtonList* lists[board::kViewCount] = {&m_state.m_d_DishButton, &m_state.m_d_TimeOutButton,
                                                  &m_state.m_d_AddDishButton, &m_state.m_d_TakeOutButton};
    for (int v = 0; v < board::kViewCount; ++v)
        m_view.UpdataElementNum(*lists[v], board::ids::kViewButtons[v].id, board::ids::kViewButtons[v].captionText);
}

void ServingActions::OnBnClickedButtonComplete()
{
    QV_GUARD_VOID("CQuorvelDlg::OnBnClickedButtonComplete", [&] {
        if (m_state.currentViewSlot() < 0 || m_state.m_nLastTableIndex < 0)
            return;
        if (!servingAllowedNow())
            return;
        const RefreshHold hold(m_state.m_nRefreshHold, m_view);
        const DatabaseWait wait(m_view);
        ButtonList& viewList = m_state.currentViewList();
        const int dishIndex = m_state.selectedDishIndex();
        const bool dishInList = dishIndex >= 0 && dishIndex < static_cast<int>(viewList.size());
        const double dishTolerance =
            m_state.m_nShowType == board::kTimeoutView ? board::kCoarseTolerance : board::kServedTolerance;
        bool servedAny = false;
        bool dishGone = false;
        serveSelectedLines(selectedIds(m_state.m_d_TableButton), Connection::Shared, GoneLine::Skip,
                           [&](const OrderDetailInfo& line, float unserved) {
                               servedAny = true;
                               if (m_state.m_nShowType != board::kAllView) {
                                   // Each button of the line views stands for one line, and the strip may
                                   // have served another line of the same dish: the served line's button goes.
                                   board::ReduceButtonQuantity(m_state, viewList, line.order_detail_id, unserved,
                                                               dishGone);
                               } else if (dishInList) {
                                   ButtonInfo& dish = viewList[static_cast<size_t>(dishIndex)];
                                   dish.remaining = dish.quantity - unserved > dishTolerance;
                                   dish.quantity -= unserved;
                               }
                               queueOneLineTicket(line, unserved);
                               dropRecord(m_state.m_d_TableButton, line.order_detail_id);
                               reduceOrderHeadRecord(line.order_head_id, board::kServedTolerance);
                           });
        if (servedAny)
            servingEnded();
        if (servedAny)
            restartStripWhenUsedUp();
        // With nothing served the dish record keeps its place: its remaining flag was never
        // set by this action and would otherwise drop a dish that still waits.
        if (servedAny && m_state.m_nShowType != board::kAllView) {
            if (dishGone)
                m_state.currentViewSlot() = 0;
            m_view.LayoutDishGrid(viewList);
        } else if (servedAny && dishInList) {
            bool flag = true;
            board::RefreshDishAfterServing(m_state, dishIndex, viewList, flag);
            m_view.LayoutDishGrid(viewList);
        }
        if (m_state.m_nShowType == board::kAllView && m_state.m_d_DishButton.empty())
            m_state.m_d_TableButton.clear();
        m_view.BuildTableButtons();
        m_view.BuildOrderHeadButtons();
        updateViewCaptions();
        finishServing(viewList);
    });
}

void ServingActions::OnBnClickedButtonComplete2()
{
    QV_GUARD_VOID("CQuorvelDlg::OnBnClickedButtonComplete2", [&] {
        if (m_state.currentViewSlot() < 0 || m_state.m_nLastTableIndex < 0)
            return;
        if (!servingAllowedNow())
            return;
        const RefreshHold hold(m_state.m_nRefreshHold, m_view);
        const DatabaseWait wait(m_view);
        ButtonList& viewList = m_state.currentViewList();
        ServingTicket ticket;
        bool firstPrinted = true;
        bool dishGone = false;
        QString orderHeadId;  // the order of the lines served here
        bool servedStripLine = false;  // a line selected in the strip was among them

        ButtonList& column = m_state.m_d_TableDishButton;
        // For each selected line: whether an unselected one comes before it in the column.
        std::vector<bool> afterUnselected;
        bool anyUnselected = false;
        for (const ButtonInfo& record : column) {
            if (record.selected)
                afterUnselected.push_back(anyUnselected);
            else
                anyUnselected = true;
        }
        const ServingRun run = serveSelectedLines(
            selectedIds(column), Connection::PerLine, GoneLine::Refused,
            [&](const OrderDetailInfo& line, float unserved) {
                orderHeadId = line.order_head_id;
                const QString key = m_state.m_nShowType == board::kAllView ? line.menu_item_id : line.order_detail_id;
                board::ReduceButtonQuantity(m_state, viewList, key, unserved, dishGone);
                if (m_state.m_nShowType == board::kAllView && m_state.m_d_DishButton.empty())
                    m_state.m_d_TableButton.clear();
                if (m_state.m_SetingIniInfo.ServingPrint) {
                    if (firstPrinted) {
                        qv::tickets::FillTicketHead(ticket, line.order_head_id, &m_state.m_OrderHeadMap);
                        ticket.title = GetText(199);
                        firstPrinted = false;
                    }
                    Add2OneTablePrintServingDish(line, unserved, ticketSources(), ticket);
                }
                dropRecord(column, line.order_detail_id);
                servedStripLine = stripSelects(line.order_detail_id) || servedStripLine;
                dropRecord(m_state.m_d_TableButton, line.order_detail_id);
            });
        // The order is done when every line of the column, as far as the serving got (all of
        // them unless the database broke off), was selected and written.
        const bool unselectedBefore = run.stopped ? afterUnselected[run.tried - 1] : anyUnselected;
        const bool allSelected = !run.skipped && !unselectedBefore;
        if (!orderHeadId.isEmpty())
            servingEnded();  // a line was written
        if (servedStripLine)
            restartStripWhenUsedUp();
        // A press that served nothing queues no ticket: it would print an empty slip.
        if (m_state.m_SetingIniInfo.ServingPrint && !ticket.items.empty())
            m_state.m_printQueue.push(std::move(ticket));

        m_view.LayoutDishGrid(viewList);
        m_view.BuildTableDishButtons();
        if (!orderHeadId.isEmpty()) {
            if (allSelected) {
                m_state.m_nLastTableIndex = 0;
                const int id = orderHeadId.toInt();
                ButtonList& heads = m_state.m_d_OrderHeadButton;
                for (auto it = heads.begin(); it != heads.end(); ++it) {
                    if (it->id == id) {
                        heads.erase(it);
                        break;
                    }
                }
            } else {
                reduceOrderHeadRecord(orderHeadId, board::kCoarseTolerance);
            }
        }
        m_view.BuildTableButtons();
        m_view.BuildOrderHeadButtons();
        updateViewCaptions();

        int& slot = m_state.currentViewSlot();
        if (dishGone)
            slot = 0;
        if (slot > static_cast<int>(viewList.size()))
            slot = 0;
        finishServing(viewList);
    });
}

void ServingActions::ServingDish(bool askQuantity)
{
    QV_INFO(kModule, "ServingDish start  ");
    QV_GUARD_VOID("CQuorvelDlg::ServingDish", [&] {
        if (m_state.currentViewSlot() < 0 || m_state.m_nLastTableIndex < 0)
            return;
        if (!servingAllowedNow())
            return;
        // Nothing the board holds may change while the batch dialog or a message waits for
        // the operator: the selected record and line below are used after it closes.
        const RefreshHold hold(m_state.m_nRefreshHold, m_view);
        const DatabaseWait wait(m_view);
        ButtonList& viewList = m_state.currentViewList();
        const int dishIndex = m_state.selectedDishIndex();
        if (dishIndex < 0 || dishIndex >= static_cast<int>(viewList.size()))
            return;

        // In every view the line served is the one highlighted in the strip (the last one
        // the operator selected there), the same line Complete serves.
        const ButtonList& strip = m_state.m_d_TableButton;
        const auto stripIndex = static_cast<size_t>(m_state.m_nLastTableIndex);
        if (stripIndex >= strip.size() || !strip[stripIndex].selected)
            return;
        const OrderDetailInfo* found = findOpenLine(strip[stripIndex].id);
        if (!found)
            return;
        const OrderDetailInfo line = *found;
        const float unserved = board::GetNotServedQuantityToFloat(line);

        float quantity = unserved;
        if (askQuantity) {
            for (;;) {
                float typed = 0.0f;
                if (m_view.askBatchQuantity(typed) != 1)
                    return;
                // The dialog refuses what is not a finite number; a value that got past it
                // anyway is treated as too large rather than written.
                if (!std::isfinite(typed) || unserved < typed)
                    showOk(164);
                else if (typed < 0)
                    showOk(207);
                else if (typed < kCompleteTolerance)
                    showOk(206);
                else {
                    quantity = typed;
                    break;
                }
            }
        }

        Written written = Written::Failed;
        {
            CDBSelect db;
            const bool complete = board::ServingCompletes(quantity, unserved);
            // A finished line leaves the lists whole, as with the other rest-of-line actions.
            written = serveLine(db, line, quantity, complete, complete ? 0.0f : quantity);
            if (written == Written::Yes)
                servingEnded();
            if (written == Written::Yes && complete) {
                dropRecord(m_state.m_d_TableButton, line.order_detail_id);
                restartStripWhenUsedUp();
            }
        }
        if (written != Written::Yes) {
            // Nothing was written: the board keeps showing the line as the database has it.
            reportRefusedServings();
            return;
        }

        if (m_state.m_nShowType != board::kAllView) {
            // The line views' buttons stand for one line each: the served line's button.
            bool dishGone = false;
            board::ReduceButtonQuantity(m_state, viewList, line.order_detail_id, quantity, dishGone);
            if (dishGone)
                m_state.currentViewSlot() = 0;
        } else {
            ButtonInfo& dish = viewList[static_cast<size_t>(dishIndex)];
            dish.remaining = dish.quantity - quantity > board::kServedTolerance;
            dish.quantity -= quantity;
            bool flag = true;
            board::RefreshDishAfterServing(m_state, dishIndex, viewList, flag);
        }
        m_view.LayoutDishGrid(viewList);
        if (m_state.m_nShowType == board::kAllView && m_state.m_d_DishButton.empty())
            m_state.m_d_TableButton.clear();

        reduceOrderHeadRecord(line.order_head_id, board::kServedTolerance);

        bool idOk = false;
        const int lineId = line.order_detail_id.toInt(&idOk);
        ButtonList& column = m_state.m_d_TableDishButton;
        for (auto it = column.begin(); idOk && it != column.end(); ++it) {
            if (it->id != lineId)
                continue;
            if (!(it->quantity - quantity > board::kCoarseTolerance)) {
                column.erase(it);
            } else {
                it->quantity -= quantity;
                board::RewriteQuantityLine(m_state, *it, board::DishButtonWidth(m_state), MeasureFont::TableDish);
            }
            break;
        }

        m_view.BuildTableButtons();
        m_view.BuildOrderHeadButtons();
        m_view.BuildTableDishButtons();
        if (!askQuantity)
            m_state.m_nLastTableIndex = 0;
        queueOneLineTicket(line, quantity);
        finishServing(viewList);
    });
    QV_INFO(kModule, "ServingDish end  ");
}

void ServingActions::OnBnClickedBatchserving()
{
    QV_INFO(kModule, "OnBnClickedBatchserving start ");
    QV_GUARD_VOID("CQuorvelDlg::OnBnClickedBatchserving", [&] {
        if (!m_state.m_bDBConnected) {
            showOkCancel(163);
            return;
        }
        ServingDish(true);
        m_view.focusSearchEdit();
    });
    QV_INFO(kModule, "OnBnClickedBatchserving end ");
}

void ServingActions::OnBnClickedButtonSelectAll()
{
    const int listSize = static_cast<int>(m_state.m_d_TableButton.size());
    const int buttons = m_view.tableButtonCount();
    for (int i = 0; i < buttons && i < listSize; ++i) {
        if (!m_view.isTableButtonPressed(i)) {
            m_view.SetTableButtonSelected(-1, 1);
            m_view.UpdateTableSelCount();
            return;
        }
    }
    m_view.SetTableButtonSelected(-1, 0);
    m_view.SetTableButtonSelected(0, 1);
    m_view.UpdateTableSelCount();
}

void ServingActions::OnBnClickedButtonSelectAll2()
{
    const int listSize = static_cast<int>(m_state.m_d_TableDishButton.size());
    const int buttons = m_view.tableDishButtonCount();
    for (int i = 0; i < buttons && i < listSize; ++i) {
        if (!m_view.isTableDishButtonPressed(i)) {
            m_view.SetTableDishButtonSelected(-1, 1);
            m_view.UpdateTableDishSelCount();
            return;
        }
    }
    m_view.SetTableDishButtonSelected(-1, 0);
    m_view.UpdateTableDishSelCount();
}

long ServingActions::OnCompleteTimeoutDish(quintptr wParam, qintptr /*lParam*/)
{
    QV_INFO(kModule, "OnCompleteTimeoutDish start ");
    if (m_state.m_nLastDishIndex[board::kTimeoutView] < 0 || m_state.m_nLastTableIndex < 0)
        return 0;
    const RefreshHold hold(m_state.m_nRefreshHold, m_view);
    const DatabaseWait wait(m_view);
    const bool done = QV_GUARD("CQuorvelDlg::OnCompleteTimeoutDish", false, [&] {
        ButtonList& lateList = m_state.m_d_TimeOutButton;
        serveSelectedLines(selectedIds(lateList), Connection::Shared, GoneLine::Skip,
                           [&](const OrderDetailInfo& line, float unserved) {
                               queueOneLineTicket(line, unserved);
                               dropRecord(lateList, line.order_detail_id);
                           });
        if (wParam == 1) {
            // The sender asks for the Timeout view's first line to be selected afresh.
            m_state.m_nLastDishIndex[board::kTimeoutView] = 0;
            m_state.m_nLastDishPage[board::kTimeoutView] = 1;
            m_state.m_nSelectedDishId[board::kTimeoutView] = BoardState::kNoDishChosen;
            m_state.m_nLastTableIndex = 0;
        }
        m_view.stopBoardTimer(2);
        std::cout << "---OnCompleteTimeoutDish RefreshAllList--- " << std::endl;
        m_view.RefreshAllList();
        QV_INFO(kModule, "SetTimer - " << 2);
        if (wParam == 1) {
            m_view.stopBoardTimer(1);
            m_view.DishesListAddAllItem();
            // The steady-state period of the refresh timer, by the same rule as its own restart.
            const int period = board::RefreshIntervalMs(m_state.m_SetingIniInfo.RefreshTime, 2000);
            m_view.startBoardTimer(1, period);
            QV_INFO(kModule, "SetTimer - " << 1 << " time:" << period / 1000);
        }
        reportRefusedServings();
        return true;
    });
    if (!done) {
        // What the broken-off run had refused is not told with the next action's refusals.
        m_nRefusedServings = 0;
        m_refusalTexts.clear();
    }
    QV_INFO(kModule, "OnCompleteTimeoutDish end ");
    return 0;
}

long ServingActions::OnChooseAllTimeoutDish(quintptr /*wParam*/, CStaticShowShort* shortView)
{
    QV_INFO(kModule, "OnChooseAllTimeoutDish start ");
    if (shortView) {
        const ButtonList kept = m_state.m_d_TimeOutButton;
        if (shortView->GetButtonInfoFromStaticShow(m_state.m_d_TimeOutButton) == 1)
            m_state.m_d_TimeOutButton = kept;
    }
    QV_INFO(kModule, "OnChooseAllTimeoutDish end ");
    return 0;
}
