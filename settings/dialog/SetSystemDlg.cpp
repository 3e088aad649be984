/*
 * Runs the station's settings dialog, from filling its controls to saving them. The constructor
 * builds the controls once; DoModal calls OnInitDialog at each opening to set texts, fill the
 * lists, apply the stored settings and lay everything out, in that order. OK checks the edits,
 * gathers the rest into SettingsDialogValues and closes only after a successful save. The database
 * button empties the printer and class lists, starts the external tool and lets a worker wait for
 * it; its result returns to the dialog's thread and refills them. Flags record whether each list
 * was filled, so that a save without a database keeps the stored choices.
 */
#include "settings/dialog/SetSystemDlg.h"

#include "app/LanguageTable.h"
#include "app/Log.h"
#include "app/TextNumbers.h"
#include "controls/ControlFonts.h"
#include "controls/ListCtrlCl.h"
#include "controls/MessageBox.h"
#include "db/DBSelect.h"
#include "platform/Launcher.h"
#include "platform/ProcessList.h"
#include "platform/StationFolder.h"
#include "settings/ClassListRule.h"
#include "settings/IniProfile.h"
#include "settings/SettingFields.h"
#include "settings/SettingsStore.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using namespace qv::settings;

namespace {
constexpr const char* kModule = "SetSystemDlg";

// Sizes of the layout at 1920 × 1080; SetControlPos scales them to the screen.
constexpr int kButtonWidth = 100, kButtonHeight = 30;
constexpr int kLabelWidth = 120, kLabelHeight = 20;
constexpr int kEditWidth = 110;
constexpr int kListWidth = 250, kListHeight = 380;
constexpr int kMargin = 16, kSpacing = 10;

// The object name is the control id in decimal, so the control with id 1011 can be found as
// "1011".
QString name(int id) { return QString::number(id); }

// Hands the widget back with its own type, so creation and naming fit into one assignment.
template <class W> W* named(W* widget, int id)
{
    widget->setObjectName(name(id));
    return widget;
}

// Header and cells of the choice lists are centred.
void centreColumn(CListCtrlApplication* list, int column)
{
    if (QTableWidgetItem* head = list->horizontalHeaderItem(column))
        head->setTextAlignment(Qt::AlignCenter);
}

// Adds the row at the end and returns its index. Callers rely on that order: row numbers match the
// positions in m_printerIds, m_printClasses and m_dishAttributes.
int addRow(CListCtrlApplication* list, const QString& text)
{
    const int row = list->InsertItem(list->GetItemCount(), text);
    for (int column = 0; column < list->GetColumnCount(); ++column)
        if (QTableWidgetItem* item = list->item(row, column))
            item->setTextAlignment(Qt::AlignCenter);
    return row;
}

// The staff's choices are kept per id: an id is a whole number in the database.
bool contains(const std::deque<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
}  // namespace

CSetSystemDlg::CSetSystemDlg(SetSystemDlgEnvironment environment, bool firstRun, QWidget* parent)
    : QDialog(parent), m_env(std::move(environment)), m_bFirstRun(firstRun)
{
    setObjectName(name(IDD));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // Steps the caller did not supply get their real versions here, so the code that uses these
    // three need not test for them. databaseAvailable has no such default and is tested where it
    // is used.
    if (!m_env.isHostwickRunning)
        m_env.isHostwickRunning = [] { return qv::platform::isProcessRunning(QString::fromLatin1(kHostwickProgram)); };
    if (!m_env.startHostwick)
        m_env.startHostwick = [] { return qv::platform::startDetached(QString::fromLatin1(kHostwickProgram)); };
    if (!m_env.connectDatabase)
        m_env.connectDatabase = [] {
            // A connection object of its own for each call, as the call is made from the waiter's
            // worker and not from the dialog's thread.
            CDBSelect db;
            return db.Connect();
        };
    createControls();
}

CSetSystemDlg::~CSetSystemDlg()
{
    // The worker reports to this object: it ends before anything else goes.
    m_waiter.stop();
}

// Runs once, from the constructor, and sets hardly any texts: those follow the language in use and
// come with each opening from setTexts. Names and parents are fixed here, sizes later in
// SetControlPos.
void CSetSystemDlg::createControls()
{
    // Basic settings.
    m_groupBasic = named(new QGroupBox(this), IDC_GROUP_BASIC);
    m_btnDatabase = named(new QPushButton(m_groupBasic), IDC_BUTTON_DATABASE);
    // Push buttons in a QDialog are auto-default, so with the focus here Enter would press this
    // button instead of OK.
    m_btnDatabase->setAutoDefault(false);
    m_lblTimeOut = named(new QLabel(m_groupBasic), IDC_STATIC_TIMEOUT);
    m_edtTimeOut = named(new QLineEdit(m_groupBasic), IDC_EDIT_TIMEOUT);
    m_lblPrintCount = named(new QLabel(m_groupBasic), IDC_STATIC_PRINTCOUNT);
    m_edtPrintCount = named(new QLineEdit(m_groupBasic), IDC_EDIT_PRINTCOUNT);
    m_lblRefresh = named(new QLabel(m_groupBasic), IDC_STATIC_REFRESH);
    m_edtRefresh = named(new QLineEdit(m_groupBasic), IDC_EDIT_REFRESH);
    m_lblDetail = named(new QLabel(m_groupBasic), IDC_STATIC_DETAIL);
    m_edtDetail = named(new QLineEdit(m_groupBasic), IDC_EDIT_DETAIL);
    m_chkServingPrint = named(new QCheckBox(m_groupBasic), IDC_CHECK_SERVINGPRINT);
    m_chkFullScreen = named(new QCheckBox(m_groupBasic), IDC_CHECK_FULLSCREEN);
    m_lblResolution = named(new QLabel(m_groupBasic), IDC_STATIC_RESOLUTION);
    m_cmbResolution = named(new QComboBox(m_groupBasic), IDC_COMBO_RESOLUTION);
    // The copies of a serving ticket are not offered here; the stored value goes back.
    m_lblPrintCount->hide();
    m_edtPrintCount->hide();

    auto* basic = new QGridLayout(m_groupBasic);
    basic->addWidget(m_btnDatabase, 0, 0, 1, 2, Qt::AlignLeft);
    basic->addWidget(m_lblTimeOut, 1, 0);
    basic->addWidget(m_edtTimeOut, 1, 1);
    basic->addWidget(m_lblPrintCount, 2, 0);
    basic->addWidget(m_edtPrintCount, 2, 1);
    basic->addWidget(m_lblRefresh, 3, 0);
    basic->addWidget(m_edtRefresh, 3, 1);
    basic->addWidget(m_lblDetail, 4, 0);
    basic->addWidget(m_edtDetail, 4, 1);
    basic->addWidget(m_chkServingPrint, 5, 0);
    basic->addWidget(m_chkFullScreen, 5, 1);
    basic->addWidget(m_lblResolution, 6, 0);
    basic->addWidget(m_cmbResolution, 6, 1);
    // The empty row below the last one takes the spare height, which keeps the controls together
    // at the top.
    basic->setRowStretch(7, 1);

    // Language.
    m_groupLanguage = named(new QGroupBox(this), IDC_GROUP_LANGUAGE);
    // The button ids 0, 1 and 2 are the Language values themselves: restoreControls picks a button
    // by that number and OnBnClickedOk saves checkedId(). The control ids of the three buttons
    // have to be consecutive, as they are counted from IDC_RADIO_ENGLISH.
    m_languageButtons = new QButtonGroup(this);
    auto* languages = new QHBoxLayout(m_groupLanguage);
    const char* languageNames[3] = {"English", "简体中文", "繁體中文"};
    for (int i = 0; i < 3; ++i) {
        m_radioLanguage[i] =
            named(new QRadioButton(QString::fromUtf8(languageNames[i]), m_groupLanguage), IDC_RADIO_ENGLISH + i);
        m_languageButtons->addButton(m_radioLanguage[i], i);
        languages->addWidget(m_radioLanguage[i]);
    }
    languages->addStretch(1);

    // The three choice lists.
    auto makeList = [this](int groupId, int listId, QGroupBox*& group) {
        // The group box goes out through the reference and the list is the result. The list is a
        // child of its group, so it is deleted with it.
        group = named(new QGroupBox(this), groupId);
        auto* list = named(new CListCtrlApplication(group), listId);
        list->InitCheckList(1);
        list->horizontalHeader()->setHighlightSections(false);
        auto* box = new QVBoxLayout(group);
        box->addWidget(list);
        return list;
    };
    m_listPrinter = makeList(IDC_GROUP_PRINTER, IDC_LIST_PRINTER, m_groupPrinter);
    m_lblPrinterHidden = named(new QLabel(m_groupPrinter), IDC_STATIC_PRINTER_HIDDEN);
    m_lblPrinterHidden->hide();
    m_listClass = makeList(IDC_GROUP_CLASS, IDC_LIST_CLASS, m_groupClass);
    m_listDish = makeList(IDC_GROUP_DISH, IDC_LIST_DISH, m_groupDish);
    // itemChanged also reports changes made by the code, not just clicks. m_bApplyingClassRule
    // marks those, so that the handler does not answer its own changes.
    connect(m_listClass, &QTableWidget::itemChanged, this, &CSetSystemDlg::OnClassListItemChanged);

    m_btnOk = named(new QPushButton(this), IDOK);
    m_btnOk->setDefault(true);
    m_btnCancel = named(new QPushButton(this), IDCANCEL);
    m_btnCancel->setAutoDefault(false);
    // Not connected to accept(): OnBnClickedOk decides itself whether the dialog may close.
    connect(m_btnOk, &QPushButton::clicked, this, &CSetSystemDlg::OnBnClickedOk);
    connect(m_btnCancel, &QPushButton::clicked, this, &CSetSystemDlg::reject);
    connect(m_btnDatabase, &QPushButton::clicked, this, &CSetSystemDlg::OnBnClickedDatabaseSettings);

    auto* left = new QVBoxLayout;
    left->addWidget(m_groupBasic, 1);
    left->addWidget(m_groupLanguage);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(m_groupPrinter, 1);
    top->addWidget(m_groupClass, 1);
    top->addWidget(m_groupDish, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top, 1);
    all->addLayout(buttons);
}

// A size given by the environment comes first, then the primary screen; the fixed size is for the
// case where neither exists.
QSize CSetSystemDlg::layoutScreen() const
{
    if (m_env.screen)
        return *m_env.screen;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->geometry().size();
    return {1366, 768};
}

// Comes last in OnInitDialog, because the size the dialog needs depends on the font, the texts and
// the columns already in place.
void CSetSystemDlg::SetControlPos()
{
    const QSize screen = layoutScreen();
    // The layout is drawn for 1920 × 1080 and follows the screen, never below half size.
    const double scale = std::clamp(std::min(screen.width() / 1920.0, screen.height() / 1080.0), 0.5, 2.0);
    // On a 1366 × 768 screen the scale is 768 / 1080 = 0.711, so a button of 100 × 30 becomes 71 ×
    // 21. On 800 × 600 the ratio 0.417 is raised to 0.5.
    auto px = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };

    for (QPushButton* b : {m_btnDatabase, m_btnOk, m_btnCancel})
        b->setMinimumSize(px(kButtonWidth), px(kButtonHeight));
    for (QLabel* l : {m_lblTimeOut, m_lblPrintCount, m_lblRefresh, m_lblDetail, m_lblResolution})
        l->setMinimumSize(px(kLabelWidth), px(kLabelHeight));
    for (QLineEdit* e : {m_edtTimeOut, m_edtPrintCount, m_edtRefresh, m_edtDetail})
        e->setMinimumSize(px(kEditWidth), px(kButtonHeight));
    m_cmbResolution->setMinimumSize(px(kEditWidth), px(kButtonHeight));
    for (QCheckBox* c : {m_chkServingPrint, m_chkFullScreen})
        c->setMinimumHeight(px(kLabelHeight));
    for (CListCtrlApplication* list : {m_listPrinter, m_listClass, m_listDish})
        list->setMinimumSize(px(kListWidth), px(kListHeight));
    for (QLayout* l : findChildren<QLayout*>()) {
        // Only the dialog's own layouts: a list's scroll bar sits in a layout of the list's
        // own, which margins would squeeze to nothing.
        if (l->parentWidget() != this && l->parentWidget() && !qobject_cast<QGroupBox*>(l->parentWidget()))
            continue;
        // Layouts nested in the dialog's main one report the dialog as their parent widget, so
        // they get this spacing and these margins too.
        l->setSpacing(px(kSpacing));
        l->setContentsMargins(px(kMargin), px(kMargin), px(kMargin), px(kMargin));
    }
    // As large as the texts need (adjustSize would cap it at a part of the real screen).
    layout()->activate();
    // Activating the layout first makes sizeHint() reflect the minimum sizes just set. The result
    // is never larger than the screen.
    resize(sizeHint().boundedTo(screen));
    // Centred on the screen.
    const QSize size = this->size();
    // The primary screen need not begin at 0, 0 on a desktop with several screens. A size given by
    // the environment has no position, so the origin stays at zero for it.
    QPoint origin(0, 0);
    if (!m_env.screen) {
        if (const QScreen* s = QGuiApplication::primaryScreen())
            origin = s->geometry().topLeft();
    }
    // A dialog 1000 wide on a 1366 wide screen starts 183 from the left edge. The lower bound of 0
    // keeps the top left corner on the screen.
    move(origin +
         QPoint(std::max(0, (screen.width() - size.width()) / 2), std::max(0, (screen.height() - size.height()) / 2)));
}

void CSetSystemDlg::setTexts()
{
    CLanguageTable& table = LanguageTable();
    // One font for the whole dialog: the language file's, else the same face at 12 points.
    QFont font = table.dialogFont()
                     ? *table.dialogFont()
                     : controls::MakeYaHeiFont(CLanguageTable::fontHeight(CLanguageTable::kDefaultDialogFontSize,
                                                                          CLanguageTable::screenDpiY()),
                                               QFont::Normal);
    // The controls inherit this font, and it has to be set before SetControlPos asks for the size
    // the texts need.
    setFont(font);
    table.SetCtrlText(this, 184);
    table.SetCtrlText(m_groupBasic, 173);
    table.SetCtrlText(m_btnDatabase, 169);
    table.SetCtrlText(m_lblTimeOut, 171);
    table.SetCtrlText(m_lblPrintCount, 172);
    table.SetCtrlText(m_lblRefresh, 200);
    table.SetCtrlText(m_lblDetail, 201);
    table.SetCtrlText(m_chkServingPrint, 196);
    table.SetCtrlText(m_chkFullScreen, 225);
    table.SetCtrlText(m_lblResolution, 227);
    table.SetCtrlText(m_groupLanguage, 187);
    table.SetCtrlText(m_groupPrinter, 174);
    table.SetCtrlText(m_groupClass, 212);
    table.SetCtrlText(m_groupDish, 175);
    table.SetCtrlText(m_btnOk, 180);
    table.SetCtrlText(m_btnCancel, 181);
}

// Prepares one opening. The rows have to exist before restoreControls can tick them, and the dish
// attributes have to be loaded before the first-start defaults are worked out.
void CSetSystemDlg::OnInitDialog()
{
    QV_INFO(kModule, "OnInitDialog start ");
    // Gives this opening its own number, by which OnHostwickEnded recognises a tool that was
    // started from an earlier one.
    ++m_nOpening;
    m_bOpen = true;

    // 1. Texts and layout.
    m_lblPrinterHidden->hide();
    setTexts();
    // The columns are made again at each opening, so their headings follow a change of language.
    for (CListCtrlApplication* list : {m_listPrinter, m_listClass, m_listDish})
        list->ClearList();
    m_listPrinter->InsertColumn(0, GetText(185), 0);
    m_listClass->InsertColumn(0, GetText(210), 0);
    m_listClass->InsertColumn(1, QStringLiteral("."), 0);
    m_listClass->setColumnHidden(1, true);  // holds the class id
    m_listDish->InsertColumn(0, GetText(168), 0);
    for (CListCtrlApplication* list : {m_listPrinter, m_listClass, m_listDish}) {
        list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        centreColumn(list, 0);
    }

    // 2. Resolution items and the settings.
    m_cmbResolution->clear();
    m_cmbResolution->addItems({ResolutionText(1366, 768), ResolutionText(1920, 1080)});
    SetingIniInfo settings;
    LoadSetingIniInfo(settings, true);
    // A stored size that is not among the two items gives index -1: nothing is selected, and OK
    // saves 0 × 0 unless an item is picked.
    m_cmbResolution->setCurrentIndex(m_cmbResolution->findText(ResolutionText(settings.CXSCREEN, settings.CYSCREEN)));

    // 3. Dish attributes; 4. printers and stations.
    fillDishAttributeList();
    m_printerIds.clear();
    m_printerNames.clear();
    m_printClasses.clear();
    // Both flags stay false unless the queries below succeed; OnBnClickedOk then keeps the stored
    // lists instead of saving empty ones.
    m_bPrintersFilled = m_bClassesFilled = false;
    // Without a databaseAvailable step the lists are always tried. If the step says no, they stay
    // empty and the dialog still opens.
    if (!m_env.databaseAvailable || m_env.databaseAvailable())
        FillPrinterAndClassLists();

    // 5. The controls from the settings (on a first start with working values where the
    // file holds none yet); 6. laid out and centred.
    FirstStartOffer offer;
    if (m_bFirstRun) {
        // The file is asked again because `settings` no longer shows what was missing: a missing
        // RefreshTime, for instance, already reads as "10".
        const IniSnapshot stored(SetSystemIniPath());
        offer = ApplyFirstStartDefaults(
            settings, [&stored](const QString& key) { return stored.contains(QStringLiteral("SETING"), key); },
            m_dishAttributes);
    }
    // Kept for OnBnClickedOk, which needs it if the stations could not be listed.
    m_bOfferAllClasses = m_bFirstRun && offer.allClassesOffered;
    restoreControls(settings);
    // Has to follow restoreControls, which sets every printer row from the stored ids and would
    // take these ticks away.
    if (offer.checkEveryPrinter)
        for (int row = 0; row < m_listPrinter->GetItemCount(); ++row)
            m_listPrinter->SetCheck(row, true);
    SetControlPos();
    m_edtTimeOut->setFocus(Qt::OtherFocusReason);
    QV_INFO(kModule, "OnInitDialog end ");
}

// The row of an attribute equals its index in m_dishAttributes, and that number is what
// DishListChecked stores.
void CSetSystemDlg::fillDishAttributeList()
{
    m_listDish->DeleteAllItems();
    m_dishAttributes.clear();
    LoadDishAttributeEntries(m_dishAttributes);
    for (const DishAttributeEntry& entry : m_dishAttributes)
        addRow(m_listDish, entry.name);
}

// Used at opening and again after the database tool has ended. It leaves the new rows unticked;
// the caller sets the checks afterwards, from the settings or for all rows.
void CSetSystemDlg::FillPrinterAndClassLists()
{
    m_listPrinter->DeleteAllItems();
    m_printerIds.clear();
    m_printerNames.clear();
    {
        CDBSelect db;
        std::deque<PrintDeviceInfo> printers;
        // If the query fails, the list stays empty and the flag false. The two queries are
        // independent, so one list can be filled while the other keeps its stored choice.
        m_bPrintersFilled = db.SelectInfoFromPrint_devices(printers);
        if (m_bPrintersFilled) {
            for (const PrintDeviceInfo& p : printers) {
                m_printerIds.append(p.print_device_id);
                m_printerNames.append(p.print_device_name);
                addRow(m_listPrinter, p.print_device_name);
            }
        }
    }

    // Adding rows raises itemChanged while m_classChecks does not match the list yet, so the
    // handler is held off until both agree again.
    m_bApplyingClassRule = true;
    m_listClass->DeleteAllItems();
    m_printClasses.clear();
    {
        CDBSelect db;
        std::deque<PrintClassInfo> classes;
        m_bClassesFilled = db.SelectInfoFromPrintClass(classes);
        if (m_bClassesFilled) {
            // Row 0 stands for all stations and has the id 0. The stations from the database
            // follow it in the order they were read.
            m_printClasses.emplace_back(QStringLiteral("0"), GetText(211));
            for (const PrintClassInfo& c : classes)
                m_printClasses.emplace_back(c.print_class_id, c.print_class_name);
            for (const auto& [id, className] : m_printClasses) {
                const int row = addRow(m_listClass, className);
                // The id travels with the row in the hidden column, from which OnBnClickedOk reads
                // it back.
                m_listClass->SetItemText(row, 1, id);
            }
        }
    }
    m_bApplyingClassRule = false;
    m_classChecks = classChecks();
    QV_INFO(kModule, "printers " << m_printerIds.size() << " classes " << m_printClasses.size());
}

void CSetSystemDlg::restoreControls(const SetingIniInfo& settings)
{
    m_chkServingPrint->setChecked(settings.ServingPrint);
    // An edit with nothing stored shows the dialog's default. The print count goes into its hidden
    // edit as well, because the save takes it from there.
    m_edtPrintCount->setText(EditTextFor(settings.PrintCount, m_nPrintCount));
    m_edtTimeOut->setText(EditTextFor(settings.TimeOut, m_nTimeOut));
    m_edtRefresh->setText(EditTextFor(settings.RefreshTime, m_nRefreshTime));
    m_edtDetail->setText(EditTextFor(settings.DetailTime, m_nDetailTime));
    // The language the station shows now, also when the file names none.
    m_radioLanguage[ShownLanguageIndex(settings.Language)]->setChecked(true);

    for (int row = 0; row < m_printerIds.size(); ++row)
        m_listPrinter->SetCheck(row, contains(settings.PrinterListChecked, qv::ToInt(m_printerIds[row])));

    // A stored 0 ticks every row, whatever other ids are stored. With {0} and three stations four
    // rows are ticked; with {2} just the row of station 2.
    const bool all = contains(settings.ClassListChecked, 0);
    std::vector<bool> checks(m_printClasses.size(), false);
    for (size_t row = 0; row < m_printClasses.size(); ++row)
        checks[row] = all || contains(settings.ClassListChecked, qv::ToInt(m_printClasses[row].first));
    setClassChecks(checks);

    for (int row = 0; row < m_listDish->GetItemCount(); ++row)
        m_listDish->SetCheck(row, contains(settings.d_DishAttributeList, row));
    m_chkFullScreen->setChecked(settings.FullScreen != 0);
}

std::vector<bool> CSetSystemDlg::classChecks() const
{
    std::vector<bool> checks(static_cast<size_t>(m_listClass->GetItemCount()));
    for (size_t row = 0; row < checks.size(); ++row)
        checks[row] = m_listClass->GetCheck(static_cast<int>(row));
    return checks;
}

// Sets the checks without triggering the class rule and remembers them in m_classChecks, the state
// against which the next click is compared.
void CSetSystemDlg::setClassChecks(const std::vector<bool>& checks)
{
    m_bApplyingClassRule = true;
    for (size_t row = 0; row < checks.size(); ++row)
        m_listClass->SetCheck(static_cast<int>(row), checks[row]);
    m_bApplyingClassRule = false;
    m_classChecks = checks;
}

// Answers a click in the class list by applying the rule to all its rows. Changes made by the code
// and changes in the hidden id column are ignored.
void CSetSystemDlg::OnClassListItemChanged(QTableWidgetItem* item)
{
    if (m_bApplyingClassRule || !item || item->column() != 0)
        return;
    std::vector<bool> checks = classChecks();
    const int row = item->row();
    // itemChanged also comes for a new text or alignment. The comparison with the remembered
    // checks lets only a real change of the tick through; the size tests keep the index in range.
    if (row < static_cast<int>(m_classChecks.size()) && m_classChecks.size() == checks.size() &&
        m_classChecks[static_cast<size_t>(row)] == checks[static_cast<size_t>(row)])
        return;  // not a change of the check state
    // The rule works on a copy of the checks and gets the clicked row; the whole result then goes
    // back to the list in one step.
    ApplyClassListRule(checks, row);
    setClassChecks(checks);
}

void CSetSystemDlg::checkEveryPrinterAndClass()
{
    for (int row = 0; row < m_listPrinter->GetItemCount(); ++row)
        m_listPrinter->SetCheck(row, true);
    setClassChecks(std::vector<bool>(static_cast<size_t>(m_listClass->GetItemCount()), true));
}

// On refusal it shows the reason and selects the text, so that typing replaces it. The caller has
// to stop when this returns false, since `value` is set only for a valid number.
bool CSetSystemDlg::exchangeInteger(QLineEdit* edit, int labelTextId, int min, int max, int& value)
{
    const FieldCheck check = CheckIntegerField(edit->text(), min, max, value);
    if (check == FieldCheck::Ok)
        return true;
    ShowPlainMessage(FieldValidationMessage(GetText(labelTextId), check, min, max));
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    return false;
}

// Stops at the first problem and leaves the dialog open, so the staff sees one message at a time.
// Nothing is written before all the edits have passed.
void CSetSystemDlg::OnBnClickedOk()
{
    // 1. The values, each within its range.
    SettingsDialogValues v;
    if (!exchangeInteger(m_edtTimeOut, kTimeOutField.labelTextId, kTimeOutField.min, kTimeOutField.max, v.TimeOut))
        return;
    // Never shown: what was loaded goes back as it came.
    v.PrintCount = qv::ToInt(m_edtPrintCount->text());
    // This range begins at 1, so 5 passes here and is refused by the separate limit further down,
    // which has a message of its own.
    if (!exchangeInteger(m_edtRefresh, kRefreshTimeField.labelTextId, kRefreshTimeField.min, kRefreshTimeField.max,
                         v.RefreshTime))
        return;
    if (!exchangeInteger(m_edtDetail, kDetailTimeField.labelTextId, kDetailTimeField.min, kDetailTimeField.max,
                         v.DetailTime))
        return;

    // 2. The refresh interval's lower limit.
    if (static_cast<unsigned>(v.RefreshTime) < static_cast<unsigned>(kMinRefreshSeconds)) {
        // The text comes from a language file: only its first %d is filled, nothing else
        // in it is taken as a format.
        QString text = GetText(226);
        qv::fillPlaceholder(text, QLatin1String("%d"), QString::number(kMinRefreshSeconds));
        ShowMsgBoxOk(text);
        m_edtRefresh->setFocus(Qt::OtherFocusReason);
        return;
    }

    // 3. Everything else from the controls.
    v.Language = std::max(0, m_languageButtons->checkedId());
    v.ServingPrint = m_chkServingPrint->isChecked();
    v.FullScreen = m_chkFullScreen->isChecked();
    ParseResolution(m_cmbResolution->currentText(), v.CXSCREEN, v.CYSCREEN);
    for (int row = 0; row < m_listDish->GetItemCount(); ++row)
        if (m_listDish->GetCheck(row))
            v.DishListChecked.push_back(row);
    // The row for all stations contributes its id 0 like any other. With it and stations 1 and 2
    // ticked the list is {0, 1, 2}, which is stored as "0-1-2".
    for (int row = 0; row < m_listClass->GetItemCount(); ++row)
        if (m_listClass->GetCheck(row))
            v.ClassListChecked.push_back(qv::ToInt(m_listClass->GetItemText(row, 1)));
    // The second bound keeps the index inside m_printerIds even if the list had more rows.
    for (int row = 0; row < m_listPrinter->GetItemCount() && row < m_printerIds.size(); ++row)
        if (m_listPrinter->GetCheck(row))
            v.PrinterListChecked.push_back(qv::ToInt(m_printerIds[row]));
    v.keepStoredPrinters = !m_bPrintersFilled;
    v.keepStoredClasses = !m_bClassesFilled;
    if (v.keepStoredClasses && m_bOfferAllClasses) {
        // A first start that could not list the stations still serves them all.
        v.keepStoredClasses = false;
        // Saved as ClassListChecked "0" with a count of 1, which restoreControls reads as every
        // station at the next opening.
        v.ClassListChecked = {0};
    }

    // 4. A save that failed has changed neither file: the dialog says so and stays open.
    if (!SaveSettingsFromDialog(v)) {
        QV_ERROR(kModule, "the settings could not be written");
        // Said plainly: the staff (or whoever installed the station) can fix the folder.
        ShowMsgBoxOk(GetText(302).replace(QStringLiteral("%1"), qv::platform::stationDataFolder()));
        return;
    }
    // The first start closes without the confirmation.
    if (!m_bFirstRun)
        ShowMsgBoxOk(GetText(167));
    done(IDOK);
}

// Empties both lists before anything can stop it. As the filled flags are then false, OK pressed
// while the tool runs keeps the stored printers, and also the stored classes unless a first start
// offers all stations.
void CSetSystemDlg::OnBnClickedDatabaseSettings()
{
    // 1. The lists belong to the database the tool may change: they are filled again later.
    m_bApplyingClassRule = true;
    m_listPrinter->DeleteAllItems();
    m_listClass->DeleteAllItems();
    m_bApplyingClassRule = false;
    m_printerIds.clear();
    m_printerNames.clear();
    m_printClasses.clear();
    m_classChecks.clear();
    m_bPrintersFilled = m_bClassesFilled = false;

    // 2. One tool at a time.
    if (m_env.isHostwickRunning()) {
        ShowMsgBoxOkCancel(GetText(203));
        return;
    }
    // 3. Start it and wait for it on a worker.
    if (!m_env.startHostwick()) {
        QV_ERROR(kModule, "could not start " << kHostwickProgram);
        ShowMsgBoxOk(GetText(303));
        return;
    }
    // Copied into the callback by value, since m_nOpening may have moved on by the time the tool
    // ends.
    const unsigned opening = m_nOpening;
    HostwickWaiter::Steps steps;
    steps.isToolRunning = m_env.isHostwickRunning;
    steps.connectDatabase = m_env.connectDatabase;
    steps.pollInterval = m_env.hostwickPollInterval;
    // The callback runs on the worker, where widgets must not be touched, so it only queues a
    // call. With this object as the context, Qt drops a queued call whose dialog has been
    // destroyed.
    m_waiter.start(std::move(steps), [this, opening](bool connected) {
        // The lists change on the dialog's own thread.
        QMetaObject::invokeMethod(
            this, [this, opening, connected] { OnHostwickEnded(opening, connected); }, Qt::QueuedConnection);
    });
}

// If opening 3 started the tool and the dialog was closed and opened again as 4, the result for 3
// changes nothing. Without a connection the lists stay empty and the stored choices are kept.
void CSetSystemDlg::OnHostwickEnded(unsigned opening, bool connected)
{
    // A result for an opening that has ended is dropped.
    if (!m_bOpen || opening != m_nOpening || !connected)
        return;
    FillPrinterAndClassLists();
    // The ids may now come from another database, so the earlier choice is not restored:
    // everything is ticked and the staff removes what is not wanted.
    checkEveryPrinterAndClass();
}

// Prepares the dialog before showing it and returns IDOK or IDCANCEL, the values passed to done().
int CSetSystemDlg::DoModal()
{
    OnInitDialog();
    // Has to happen before exec(), because changing window flags hides a window that is already
    // shown. Without the flag the dialog could open behind the board.
    if (QWidget* owner = parentWidget()) {
        // Above a board that stays on top of everything.
        if (owner->window()->windowFlags() & Qt::WindowStaysOnTopHint)
            setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    return exec();
}

// Escape and the window's close button also arrive here in a QDialog, so they return the same
// IDCANCEL as the Cancel button.
void CSetSystemDlg::reject() { done(IDCANCEL); }

// OK and cancel both close through here. Clearing m_bOpen first makes OnHostwickEnded ignore a
// result that arrives once the dialog is closed.
void CSetSystemDlg::done(int result)
{
    m_bOpen = false;
    QDialog::done(result);
}
