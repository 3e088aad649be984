// CQuorvelDlg: timers, keys, the refresh button, the quick refresh, the full rebuild and
// the search, cancel and close.
#include "board/QuorvelDlg.h"

#include "app/Guard.h"
#include "app/LanguageTable.h"
#include "app/Log.h"
#include "board/ControlIds.h"
#include "board/ServingActions.h"
#include "board/rules/BoardLists.h"
#include "board/rules/Numbers.h"
#include "board/rules/RefreshInterval.h"
#include "board/rules/OrderRules.h"
#include "controls/MessageBox.h"
#include "db/DBSelect.h"
#include "db/ProgramTables.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <utility>

using namespace board;

namespace {
const char* const kModule = "QuorvelDlg";
}  // namespace

int CQuorvelDlg::refreshIntervalMs(int millisecondsPerSecond) const
{
    return RefreshIntervalMs(m_SetingIniInfo.RefreshTime, millisecondsPerSecond);
}

void CQuorvelDlg::startBoardTimer(int id, int milliseconds)
{
    if (QTimer* timer = boardTimer(id))
        timer->start(std::max(0, milliseconds));
}

void CQuorvelDlg::stopBoardTimer(int id)
{
    if (QTimer* timer = boardTimer(id))
        timer->stop();
}

void CQuorvelDlg::focusSearchEdit() { m_editSearch->setFocus(); }

void CQuorvelDlg::OnTimer(int id)
{
    switch (id) {
    case 1:
        QV_INFO(kModule, "OnTimer  1");
        stopBoardTimer(1);
        if (m_nRefreshHold > 0) {
            // An action waits for the operator: rebuild once it has ended.
            m_bRefreshDue = true;
            break;
        }
        DishesListAddAllItem();
        if (m_bDBConnected) {
            startBoardTimer(1, refreshIntervalMs(2000));
            QV_INFO(kModule, "SetTimer - " << 1);
        }
        break;
    case 2:
        QV_INFO(kModule, "OnTimer  2");
        break;
    case 3:
        QV_INFO(kModule, "OnTimer  3");
        stopBoardTimer(3);
        if (m_nRefreshHold > 0) {
            m_bSearchDue = true;
            break;
        }
        SearchMenu();
        break;
    case kChangeProbeTimer:
        ProbeOpenLines();
        break;
    default:
        break;
    }
}

void CQuorvelDlg::RunHeldRefresh()
{
    if (!m_bRefreshDue && !m_bSearchDue)
        return;
    // After the action has returned to the event loop, not inside it.
    QTimer::singleShot(0, this, [this] {
        if (m_nRefreshHold > 0)
            return;  // held again: the end of that hold runs them
        if (std::exchange(m_bRefreshDue, false))
            OnTimer(1);
        if (std::exchange(m_bSearchDue, false))
            OnTimer(3);
    });
}

void CQuorvelDlg::beginDatabaseWait()
{
    if (m_nDatabaseWaits++ > 0)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void CQuorvelDlg::endDatabaseWait()
{
    if (--m_nDatabaseWaits > 0)
        return;
    m_inputDuringWait.waitEnded(m_env.processClockMs());
    QGuiApplication::restoreOverrideCursor();
}

namespace {
// Input that acts on the board: clicks, and the keys that serve, open or rebuild. Typing into
// the search box is not among them (a scanner's digits are kept whole).
bool actsOnTheBoard(QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const int key = static_cast<QKeyEvent*>(e)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F3 || key == Qt::Key_F4 ||
               key == Qt::Key_F5 || key == Qt::Key_Space;
    }
    default:
        return false;
    }
}

// Platforms whose input events carry the window system's own time (the offscreen platform of
// the tests stamps synthetic events with a clock of its own).
bool stampedByTheWindowSystem()
{
    static const bool stamped = QGuiApplication::platformName() == QLatin1String("xcb") ||
                                QGuiApplication::platformName() == QLatin1String("windows");
    return stamped;
}
}  // namespace

bool CQuorvelDlg::eventFilter(QObject* watched, QEvent* e)
{
    if (e->isInputEvent() && stampedByTheWindowSystem()) {
        // Every input event of the program teaches the clock mapping; only the board's are dropped.
        const auto* input = static_cast<QInputEvent*>(e);
        const bool stale = m_inputDuringWait.madeBeforeTheBoardChanged(static_cast<qint64>(input->timestamp()),
                                                                       m_env.processClockMs());
        if (stale && actsOnTheBoard(e) && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this) {
            // Made while the board waited on the database: aimed at what it showed then.
            QV_INFO(kModule, "input made while the board waited on the database dropped: " << e->type());
            return true;
        }
    }
    // The board's keys, before any of its controls sees them (modal dialogs of their own
    // are other windows and keep their keys).
    if (e->type() == QEvent::KeyPress && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this) {
        if (PreTranslateKey(static_cast<QKeyEvent*>(e)->key()))
            return true;
    }
    return QDialog::eventFilter(watched, e);
}

bool CQuorvelDlg::PreTranslateKey(int key)
{
    DatabaseOutage::ActionScope action(m_outage);
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        stopBoardTimer(3);
        if (m_bSearchEdited && m_env.processClockMs() - m_nLastEditTime < 50) {
            // Typed faster than a person can: a barcode scanner. Without any change of the
            // search box there is nothing a scanner typed.
            qv::db::setScannerInput(true);
            const bool lineScanned = qv::db::barcodeMode();
            SearchMenu();
            qv::db::setScannerInput(false);
            // The scanner carried an order line number: that line is the selection.
            if (lineScanned && m_bSearchIsScan)
                selectScannedLine(m_strSearchText.trimmed().toInt());
        } else {
            m_serving->ServingDish(false);
            if (!m_editSearch->text().isEmpty())
                m_editSearch->clear();
            focusSearchEdit();
        }
        return true;
    case Qt::Key_Escape:
        return true;  // Esc never closes the board
    case Qt::Key_F3:
        m_serving->ServingDish(true);
        return true;
    case Qt::Key_F4:
        ShowAllDesk();
        return true;
    case Qt::Key_F6:
        OnBnClickedReport();
        return true;
    case Qt::Key_F5:
        if (!m_bDBConnected)
            ShowMsgBoxOkCancel(GetText(163));
        else
            RefreshAllList();
        return true;
    default:
        return false;
    }
}

void CQuorvelDlg::OnBnClickedButtonRefresh()
{
    QV_INFO(kModule, "OnBnClickedButtonRefresh start");
    DatabaseOutage::ActionScope action(m_outage);
    if (!m_bDBConnected)
        ShowMsgBoxOkCancel(GetText(163));
    else
        DishesListAddAllItem();
    QV_INFO(kModule, "OnBnClickedButtonRefresh end");
}

void CQuorvelDlg::RefreshAllList()
{
    QV_GUARD_VOID("CQuorvelDlg::RefreshAllList", [&] {
        QV_INFO(kModule, "RefreshAllList start");
        QElapsedTimer clock;
        clock.start();
        if (!m_bDBConnected) {
            CDBSelect db;
            QV_ERROR(kModule, "DB DISCONNECT");
            m_bDBConnected = db.Connect() ? 1 : 0;
            if (!m_bDBConnected)
                ShowMsgBoxOkCancel(GetText(163));
            return;
        }
        SortOrderDetailById(m_d_Order_detail);
        QV_INFO(kModule, "RefreshAllList  tick1 = " << clock.elapsed());
        CheckNewOrderLines();
        QV_INFO(kModule, "RefreshAllList  tick2 = " << clock.elapsed());
        const FilteredLineRefs filtered = FilteredOrderLineRefs(*this);
        QV_INFO(kModule, "RefreshAllList  tick3 = " << clock.elapsed());
        CreateTimeOutImage(*this, filtered);
        UpdataElementNum(m_d_TimeOutButton, ids::kViewTimeout, 137);
        QV_INFO(kModule, "RefreshAllList  tick4 = " << clock.elapsed());
        QV_INFO(kModule, " m_d_TimeOutButton.size = " << static_cast<int>(m_d_TimeOutButton.size()));
        CreateAddDishImage(*this);
        UpdataElementNum(m_d_AddDishButton, ids::kViewAddDish, 138);
        QV_INFO(kModule, "RefreshAllList  tick5 = " << clock.elapsed());
        QV_INFO(kModule, " m_d_AddDishButton.size = " << static_cast<int>(m_d_AddDishButton.size()));
        CreateTakeOutImage(*this, filtered);
        UpdataElementNum(m_d_TakeOutButton, ids::kViewTakeout, 140);
        QV_INFO(kModule, " m_d_TakeOutButton.size = " << static_cast<int>(m_d_TakeOutButton.size()));
        QV_INFO(kModule, " m_d_OrderHeadButton.size = " << static_cast<int>(m_d_OrderHeadButton.size()));
        QV_INFO(kModule, "RefreshAllList  tick6 = " << clock.elapsed());
        if (m_nShowType >= kAllView && m_nShowType < kViewCount) {
            ShowView(m_nShowType);
            focusSearchEdit();
        }
        QV_INFO(kModule, "RefreshAllList end tick = " << clock.elapsed());
    });
}

void CQuorvelDlg::ProbeOpenLines()
{
    QV_GUARD_VOID("CQuorvelDlg::ProbeOpenLines", [&] {
        // An action waits for the operator: its lists stay; the first probe after it asks.
        if (m_nRefreshHold > 0)
            return;
        if (!m_probeDb) {
            m_probeDb = std::make_unique<CDBSelect>();
            // A second's probe stays quiet; the periodic rebuild shows what is wrong.
            m_probeDb->SetQuiet(true);
        }
        // A link that broke meanwhile is opened again by the look (CDBSelect::Connect).
        qv::db::ChangeProbe::Answer answer = qv::db::ChangeProbe::Answer::Failed;
        {
            const DatabaseWait wait(*this);  // input meanwhile is not acted on afterwards
            answer = m_changeProbe.look(*m_probeDb);
        }
        if (answer == qv::db::ChangeProbe::Answer::Failed)
            return;
        ++m_nChangeProbes;
        if (answer == qv::db::ChangeProbe::Answer::Unchanged)
            return;
        QV_INFO(kModule, "ProbeOpenLines changed");
        DishesListAddAllItem();
        // The periodic rebuild counts from this one.
        if (m_bDBConnected)
            startBoardTimer(1, refreshIntervalMs(2000));
    });
}

void CQuorvelDlg::CheckNewOrderLines()
{
    board::CheckNewOrderLines(*this, m_sound.get(), m_strBaseFolder, m_strLanguageName);
}

void CQuorvelDlg::DishesListAddAllItem()
{
    QV_GUARD_VOID("CQuorvelDlg::DishesListAddAllItem", [&] {
        QV_INFO(kModule, "DishesListAddAllItem start ");
        const RefreshHold hold(m_nRefreshHold, *this);  // a database message box may wait here
        const DatabaseWait wait(*this);
        QElapsedTimer clock;
        clock.start();
        CDBSelect db;  // each rebuild reads through a connection of its own
        ++m_nFullRebuilds;
        // The probe's mark before the reads: a change written after it changes the next probe.
        if (m_bFastRefresh)
            m_changeProbe.takeMark(db);
        // Under the table serving dialog the periodic rebuild opens no boxes over it: the
        // outage mark says what is wrong.
        if (m_bTableDialogOpen)
            db.SetQuiet(true);
        // An outage began when a reading first failed, before any box about it was closed.
        const QDateTime readingStarted = m_clock();
        LastGoodLists last{std::move(m_d_MenuItem), std::move(m_OrderHeadMap), std::move(m_d_Order_detail)};
        m_d_MenuItem.clear();
        m_OrderHeadMap.clear();
        m_d_Order_detail.clear();
        // A scanned search stays one: the scanned number is an order line, not a dish code.
        const bool scannerBefore = qv::db::scannerInput();
        if (m_bSearchIsScan && !m_strSearchText.isEmpty())
            qv::db::setScannerInput(true);
        bool read = db.SelectInfoFromMenuItem(m_d_MenuItem, m_strSearchText, m_strPrintClassList);
        qv::db::setScannerInput(scannerBefore);
        QV_INFO(kModule, "DishesListAddAllItem  tick1 = " << clock.elapsed());
        QV_INFO(kModule, " m_d_MenuItem.size = " << static_cast<int>(m_d_MenuItem.size()));
        read = db.SelectAllInfoFromOrder_head(m_SetingIniInfo.DetailTime, m_OrderHeadMap) && read;
        QV_INFO(kModule, "DishesListAddAllItem  tick2 = " << clock.elapsed());
        read = db.SelectOpenOrderLines(m_SetingIniInfo.DetailTime, 0, m_d_Order_detail) && read;
        db.Close();
        afterDatabaseRead(read, std::move(last), readingStarted);
        QV_INFO(kModule, "DishesListAddAllItem  tick3 = " << clock.elapsed());
        QV_INFO(kModule, " m_d_Order_detail.size = " << static_cast<int>(m_d_Order_detail.size()));
        CheckNewOrderLines();
        QV_INFO(kModule, "DishesListAddAllItem  tick4 = " << clock.elapsed());
        // Steps 5 to 10 on the data (rules), the widgets after.
        RebuildFromReadData(*this);
        QV_INFO(kModule, "DishesListAddAllItem  tick11 = " << clock.elapsed());
        QV_INFO(kModule, " m_d_DishButton.size = " << static_cast<int>(m_d_DishButton.size()));
        UpdataElementNum(m_d_DishButton, ids::kViewAll, 220);
        UpdateTableSelCount();
        BuildOrderHeadButtons();
        QV_INFO(kModule, "DishesListAddAllItem  tick12 = " << clock.elapsed());
        UpdataElementNum(m_d_TimeOutButton, ids::kViewTimeout, 137);
        UpdataElementNum(m_d_AddDishButton, ids::kViewAddDish, 138);
        UpdataElementNum(m_d_TakeOutButton, ids::kViewTakeout, 140);
        QV_INFO(kModule, "DishesListAddAllItem  tick13 = " << clock.elapsed());
        ShowView(m_nShowType);
        QV_INFO(kModule, "DishesListAddAllItem  tick14 = " << clock.elapsed());
        focusSearchEdit();
        QV_INFO(kModule, "DishesListAddAllItem  tick total = " << clock.elapsed());
        QV_INFO(kModule, "DishesListAddAllItem end ");
    });
}

void CQuorvelDlg::SearchMenu()
{
    DatabaseOutage::ActionScope action(m_outage);
    QV_GUARD_VOID("CQuorvelDlg::SearchMenu", [&] {
        if (!m_bDBConnected) {
            ShowMsgBoxOk(GetText(163));
            return;
        }
        m_strSearchText = m_editSearch->text();
        m_bSearchIsScan = qv::db::scannerInput();
        DishesListAddAllItem();
    });
}

void CQuorvelDlg::OnBnClickedCancel()
{
    stopBoardTimer(1);
    stopBoardTimer(2);
    stopBoardTimer(3);
    stopBoardTimer(kChangeProbeTimer);
    m_probeDb.reset();
    m_d_DishButton.clear();
    m_d_OrderHeadButton.clear();
    m_d_TimeOutButton.clear();
    m_d_AddDishButton.clear();
    m_d_TakeOutButton.clear();
    m_d_Order_detail.clear();
    m_d_ShowDishButton.clear();
    m_d_TableButton.clear();
    m_d_TableDishButton.clear();
    m_d_DishButtonBak.clear();
    m_d_TableButtonBak.clear();
    m_d_OrderHeadButtonBak.clear();
    m_d_CondimentDetail.clear();
    QDialog::done(QDialog::Rejected);
}

void CQuorvelDlg::OnBnClickedClose()
{
    // The close button ends the board like the cancel command; the refresh stops with it.
    OnBnClickedCancel();
}
