// CQuorvelDlg: the serving actions' entry points, the registered messages, the tray notice
// and what the serving actions ask of the board's widgets.
#include "board/QuorvelDlg.h"

#include "app/Guard.h"
#include "app/LanguageTable.h"
#include "app/Log.h"
#include "board/BatchServingDlg.h"
#include "board/ControlIds.h"
#include "board/ServingActions.h"
#include "board/rules/StaticShowShort.h"
#include "controls/RoundButton2.h"

#include <QApplication>
#include <QSystemTrayIcon>

#include <map>
#include <mutex>
#include <string>

namespace {
// Passes the board's serving actions on to m_serving and answers the questions those actions put
// back to the board, such as which table buttons are pressed or what batch quantity to serve.
// Button handlers forward directly, while messages registered by name arrive as Qt events in
// event(), which unpacks their two parameters and calls the matching handler. Handlers that open
// an ActionScope on m_outage do so before forwarding, so the whole action runs inside it. Error
// notices take the message route too, but end in a tray balloon instead of m_serving.
const char* const kModule = "QuorvelDlg";

// The program-wide registry of message names, one event type per name.
std::mutex g_registryLock;
// The map is built on the first call, so a name can be registered even while other statics are
// still being initialised. Callers hold g_registryLock for as long as they use the reference.
std::map<std::string, QEvent::Type>& registry()
{
    static std::map<std::string, QEvent::Type> names;
    return names;
}

QSystemTrayIcon* g_trayIcon = nullptr;  // the board's tray entry, added by the first notice
}  // namespace

QEvent::Type CQuorvelDlg::RegisterWindowMessage(const char* name)
{
    // Held across both lookup and insert: otherwise two threads asking for the same new name could
    // each register a type, and sender and receiver would disagree.
    std::lock_guard lock(g_registryLock);
    auto& names = registry();
    const auto found = names.find(name);
    if (found != names.end()) return found->second;
    const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    names.emplace(name, type);
    return type;
}

QEvent::Type CQuorvelDlg::ShowNotifyEventType() { return RegisterWindowMessage("4000"); }

bool CQuorvelDlg::event(QEvent* e)
{
    static const QEvent::Type complete = RegisterWindowMessage("TIMEOUT_COMPLETE");
    static const QEvent::Type chooseAll = RegisterWindowMessage("TIMEOUT_CHOOSE_ALL");
    static const QEvent::Type notify = ShowNotifyEventType();
    const QEvent::Type type = e->type();
    if (type == complete || type == chooseAll || type == notify) {
        // The cast is unchecked, so whoever posts one of these three types must post a
        // BoardMessageEvent.
        auto* message = static_cast<BoardMessageEvent*>(e);
        if (type == complete) OnCompleteTimeoutDish(message->wParam, message->lParam);
        else if (type == chooseAll) OnChooseAllTimeoutDish(message->wParam, message->lParam);
        else OnMsgShowNotify(message->wParam, message->lParam);
        return true;
    }
    return QDialog::event(e);
}

// Each operator action shows at most one error box while the outage mark stands.
void CQuorvelDlg::OnBnClickedButtonComplete()
{
    DatabaseOutage::ActionScope action(m_outage);
    m_serving->OnBnClickedButtonComplete();
}
void CQuorvelDlg::OnBnClickedButtonComplete2()
{
    DatabaseOutage::ActionScope action(m_outage);
    m_serving->OnBnClickedButtonComplete2();
}
void CQuorvelDlg::OnBnClickedBatchserving()
{
    DatabaseOutage::ActionScope action(m_outage);
    m_serving->OnBnClickedBatchserving();
}
void CQuorvelDlg::OnBnClickedButtonSelectAll() { m_serving->OnBnClickedButtonSelectAll(); }
void CQuorvelDlg::OnBnClickedButtonSelectAll2() { m_serving->OnBnClickedButtonSelectAll2(); }

long CQuorvelDlg::OnCompleteTimeoutDish(quintptr wParam, qintptr lParam)
{
    DatabaseOutage::ActionScope action(m_outage);
    return m_serving->OnCompleteTimeoutDish(wParam, lParam);
}

long CQuorvelDlg::OnChooseAllTimeoutDish(quintptr wParam, qintptr lParam)
{
    // Here lParam carries a CStaticShowShort pointer as an integer, unlike the time-out completion
    // above, which passes it on as a number.
    return m_serving->OnChooseAllTimeoutDish(wParam, reinterpret_cast<CStaticShowShort*>(lParam));
}

long CQuorvelDlg::OnMsgShowNotify(quintptr wParam, qintptr)
{
    return QV_GUARD("CQuorvelDlg::OnMsgShowNotify", 0L, [&] {
        // wParam is the address of a QString that is only read here, not freed; it must stay valid
        // until the event is handled. Zero gives an empty notice.
        const auto* text = reinterpret_cast<const QString*>(wParam);
        // The balloon holds 255 characters; a longer notice is cut there.
        const QString message = text ? text->left(255) : QString();
        if (!g_trayIcon) {
            // Owned by the application object rather than the board, so the entry stays valid for
            // later notices if this window is destroyed.
            g_trayIcon = new QSystemTrayIcon(windowIcon(), qApp);
            g_trayIcon->show();
        }
        g_trayIcon->showMessage(QStringLiteral("Error"), message, QSystemTrayIcon::Critical, 10000);
        return 0L;
    });
}

void CQuorvelDlg::OnBnClickedSetsystem()
{
    DatabaseOutage::ActionScope action(m_outage);  // lists that cannot be read are said once
    if (m_env.showSettingsDialog)
        m_env.showSettingsDialog(*this);
    focusSearchEdit();
}

int CQuorvelDlg::tableButtonCount() const { return static_cast<int>(m_vTableButton.size()); }

bool CQuorvelDlg::isTableButtonPressed(int index) const
{
    // An index out of range or an empty slot counts as not pressed, so callers may probe without
    // checking first.
    if (index < 0 || index >= static_cast<int>(m_vTableButton.size()) || !m_vTableButton[static_cast<size_t>(index)])
        return false;
    return m_vTableButton[static_cast<size_t>(index)]->forcedState() == 1;
}

int CQuorvelDlg::tableDishButtonCount() const { return static_cast<int>(m_vTableDishButton.size()); }

bool CQuorvelDlg::isTableDishButtonPressed(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_vTableDishButton.size()) ||
        !m_vTableDishButton[static_cast<size_t>(index)])
        return false;
    return m_vTableDishButton[static_cast<size_t>(index)]->forcedState() == 1;
}

int CQuorvelDlg::askBatchQuantity(float& quantity)
{
    CBatchServingDlg dialog(this);
    const int result = dialog.DoModal();
    // Any result but IDOK returns 2 and leaves the caller's quantity untouched; 1 means it was
    // set.
    if (result != CBatchServingDlg::IDOK) return 2;
    quantity = dialog.m_fQuantity;
    QV_INFO(kModule, "askBatchQuantity " << quantity);
    return 1;
}
