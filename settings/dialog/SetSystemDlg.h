#pragma once
// CSetSystemDlg: the modal dialog in which the staff set up the station (time-out, refresh
// interval, order range, serving print, screen layout, language, printers, kitchen stations
// and the dish attributes the buttons show), and from which the database settings tool
// Hostwick is started. What it saves counts from the next start of the program.
//
// The window only moves values between its controls and the plain code of settings/:
// the store (SettingsStore), the field checks (SettingFields), the station list's rule
// (ClassListRule) and the wait for the tool (HostwickWaiter).
#include "settings/HostwickWaiter.h"
#include "settings/SetingIniInfo.h"

#include <QDialog>
#include <QSize>
#include <QStringList>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

class CListCtrlApplication;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidgetItem;

// What the dialog takes from its surroundings; every member has a working default.
struct SetSystemDlgEnvironment {
    // The screen the dialog is laid out for and centred on; the primary screen when unset.
    std::optional<QSize> screen;
    // The program-wide database-available flag: the printer and station lists are filled
    // at opening only while it is set. Unset: always try.
    std::function<bool()> databaseAvailable;
    // Is the database settings tool running? Default: the process list.
    std::function<bool()> isHostwickRunning;
    // Starts the tool without waiting; false when it could not be started.
    std::function<bool()> startHostwick;
    // The worker's connection attempt once the tool has ended. Default: a CDBSelect.
    std::function<bool()> connectDatabase;
    std::chrono::milliseconds hostwickPollInterval{500};
};

class CSetSystemDlg : public QDialog {
    Q_OBJECT
public:
    // Control ids, also the widgets' objectNames.
    enum : int {
        IDOK = 1,
        IDCANCEL = 2,
        IDD = 129,
        IDC_GROUP_BASIC = 1050,
        IDC_BUTTON_DATABASE = 1039,
        IDC_STATIC_TIMEOUT = 1034,
        IDC_EDIT_TIMEOUT = 1011,
        IDC_STATIC_PRINTCOUNT = 1064,
        IDC_EDIT_PRINTCOUNT = 1065,
        IDC_STATIC_REFRESH = 1072,
        IDC_EDIT_REFRESH = 1071,
        IDC_STATIC_DETAIL = 1073,
        IDC_EDIT_DETAIL = 1074,
        IDC_CHECK_SERVINGPRINT = 1076,
        IDC_CHECK_FULLSCREEN = 1078,
        IDC_STATIC_RESOLUTION = 1089,
        IDC_COMBO_RESOLUTION = 1088,
        IDC_GROUP_LANGUAGE = 1075,
        IDC_RADIO_ENGLISH = 1068,
        IDC_RADIO_SIMPLIFIED = 1069,
        IDC_RADIO_TRADITIONAL = 1070,
        IDC_GROUP_PRINTER = 1066,
        IDC_STATIC_PRINTER_HIDDEN = 1051,
        IDC_LIST_PRINTER = 1012,
        IDC_GROUP_CLASS = 1067,
        IDC_LIST_CLASS = 1013,
        IDC_GROUP_DISH = 1048,
        IDC_LIST_DISH = 1019,
    };

    static constexpr const char* kHostwickProgram = "Hostwick";

    explicit CSetSystemDlg(SetSystemDlgEnvironment environment = {}, bool firstRun = false, QWidget* parent = nullptr);
    ~CSetSystemDlg() override;

    // Opens the dialog modally: IDOK after a save, IDCANCEL otherwise. The object can be
    // opened again; every opening reads the files (and the database) afresh.
    int DoModal();
    // Opening: lays the dialog out, fills and restores every control. DoModal runs it;
    // tests run it before showing the dialog themselves.
    void OnInitDialog();

    void OnBnClickedOk();
    void OnBnClickedDatabaseSettings();
    void reject() override;  // Cancel and Esc: close without writing

    bool isFirstRun() const { return m_bFirstRun; }
    bool isOpen() const { return m_bOpen; }
    bool isWaitingForHostwick() const { return m_waiter.isRunning(); }

    CListCtrlApplication* printerList() const { return m_listPrinter; }
    CListCtrlApplication* classList() const { return m_listClass; }
    CListCtrlApplication* dishList() const { return m_listDish; }

protected:
    void done(int result) override;

private:
    void createControls();
    void SetControlPos();
    void setTexts();
    void fillDishAttributeList();
    void FillPrinterAndClassLists();
    void restoreControls(const SetingIniInfo& settings);
    void checkEveryPrinterAndClass();
    void OnClassListItemChanged(QTableWidgetItem* item);
    void setClassChecks(const std::vector<bool>& checks);
    std::vector<bool> classChecks() const;
    void OnHostwickEnded(unsigned opening, bool connected);
    // Reads one integer edit; a refused text shows why and puts the focus on the edit.
    bool exchangeInteger(QLineEdit* edit, int labelTextId, int min, int max, int& value);
    QSize layoutScreen() const;

    SetSystemDlgEnvironment m_env;
    bool m_bFirstRun = false;
    bool m_bOpen = false;
    unsigned m_nOpening = 0;  // counts the openings, so a late tool result finds its own

    // The database's printers (id and name, in query order) and print classes (id, name).
    QStringList m_printerIds;
    QStringList m_printerNames;
    std::vector<std::pair<QString, QString>> m_printClasses;
    std::deque<DishAttributeEntry> m_dishAttributes;
    // Whether the lists hold what the database has; when not, a save keeps the stored choice.
    bool m_bPrintersFilled = false;
    bool m_bClassesFilled = false;
    // A first start offered every station because the file names none.
    bool m_bOfferAllClasses = false;
    // The station list's check states as last seen, to tell a check change from others.
    std::vector<bool> m_classChecks;
    bool m_bApplyingClassRule = false;
    // Integer values of the four edits as the dialog starts them.
    int m_nPrintCount = 0;
    int m_nTimeOut = 0;
    int m_nRefreshTime = 10;
    int m_nDetailTime = 24;

    QGroupBox* m_groupBasic = nullptr;
    QPushButton* m_btnDatabase = nullptr;
    QLabel* m_lblTimeOut = nullptr;
    QLineEdit* m_edtTimeOut = nullptr;
    QLabel* m_lblPrintCount = nullptr;
    QLineEdit* m_edtPrintCount = nullptr;
    QLabel* m_lblRefresh = nullptr;
    QLineEdit* m_edtRefresh = nullptr;
    QLabel* m_lblDetail = nullptr;
    QLineEdit* m_edtDetail = nullptr;
    QCheckBox* m_chkServingPrint = nullptr;
    QCheckBox* m_chkFullScreen = nullptr;
    QLabel* m_lblResolution = nullptr;
    QComboBox* m_cmbResolution = nullptr;
    QGroupBox* m_groupLanguage = nullptr;
    QButtonGroup* m_languageButtons = nullptr;
    QRadioButton* m_radioLanguage[3] = {};
    QGroupBox* m_groupPrinter = nullptr;
    QLabel* m_lblPrinterHidden = nullptr;
    CListCtrlApplication* m_listPrinter = nullptr;
    QGroupBox* m_groupClass = nullptr;
    CListCtrlApplication* m_listClass = nullptr;
    QGroupBox* m_groupDish = nullptr;
    CListCtrlApplication* m_listDish = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;

    // Last member: stopped first when the dialog goes, before any control it reports to.
    qv::settings::HostwickWaiter m_waiter;
};
