#pragma once
// CQuorvelDlg: the serving board, the station's main window. It owns everything the board
// knows (BoardState), shows it on four areas of picture buttons, refreshes it from the POS
// database on its timers and hands the serving actions their view (BoardView).
//
// The window stays a thin owner: rules, builders and list maintenance are the plain code
// under board/rules/, the serving actions are ServingActions. The source is split by
// concern: QuorvelDlgStartup.cpp (construction, OnInitDialog, geometry, painting),
// QuorvelDlgLayout.cpp (SetControlPos, BeautifyButton), QuorvelDlgRefresh.cpp (timers,
// keys, rebuild, quick refresh), QuorvelDlgViews.cpp (views, paging, selection) and
// QuorvelDlgServing.cpp (serving wiring, registered messages).
#include "board/BoardSound.h"
#include "board/BoardView.h"
#include "board/WindowGeometry.h"
#include "board/rules/BoardState.h"
#include "db/ChangeProbe.h"
#include "settings/HostwickWaiter.h"

#include <QDialog>
#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include "board/rules/DatabaseOutage.h"
#include "board/rules/InputDuringWait.h"

#include <thread>
#include <vector>

class CDBSelect;
class CQuorvelDlg;
class CRoundButton2;
class CStaticShowShort;
class FontMeasurer;
class QLabel;
class QLineEdit;
class QTimer;
class ServingActions;

namespace board {
// The program-wide database-available flag: set once the start-up database check passed;
// the settings dialog fills its printer and class lists only when it is set.
void SetDatabaseAvailable(bool available);
bool DatabaseAvailable();

// The follow-up once the database settings tool has ended (run on the waiting worker): the
// settings are rewritten without a screen size, so the next start opens the settings dialog
// first, and with a reachable database every print class and printer is switched on.
void AfterDatabaseSettingsTool();
}  // namespace board

// What the board takes from its surroundings. Every member has a working default; tests
// replace the ones they need to observe or pretend.
struct BoardEnvironment {
    // The screen the start-up fits the window to; the primary screen when unset.
    std::optional<board::ScreenInfo> screen;
    // Folder of the skins and the media files; the working folder when empty. (SetSystem.ini
    // and config.ini are always read from the working folder.)
    QString baseFolder;
    // Process clock in milliseconds (monotonic), for telling a barcode scanner from typing.
    std::function<qint64()> processClockMs;
    // Sound of the new-dish alert; Qt Multimedia when unset.
    std::shared_ptr<board::IBoardSound> sound;
    // OK on text 159. Unset: starts "Hostwick" detached and waits for it on a worker thread,
    // which then runs AfterDatabaseSettingsTool.
    std::function<void()> startDatabaseSettingsTool;
    // Plain system message box (picture failures).
    std::function<void(const QString&)> plainMessage;
    // The table serving dialog over the board, shown modally by ShowAllDesk, and the settings
    // dialog (button 1002). Unset, the board opens nothing (those dialogs are wired here later).
    std::function<void(CQuorvelDlg&)> showTableDialog;
    std::function<void(CQuorvelDlg&)> showSettingsDialog;
    // The speed-of-service report over the board (F6 and button 1096). Unset: nothing opens.
    std::function<void(CQuorvelDlg&)> showReportDialog;
    // Runs at the end of a start-up that found the database: prepares the print channel and
    // starts the print worker when serving tickets are on.
    std::function<void(CQuorvelDlg&)> startPrinting;
    // Stops what startPrinting started and waits for it (the worker writes the tickets still
    // queued first). The session calls it before the board is released, the board's
    // destructor once more; it must be harmless the second time.
    std::function<void()> stopPrinting;
    // The board's local time (order window start, time-out tests). Unset: the system's
    // local time, read at most every 100 ms.
    std::function<QDateTime()> clock;
};

// A registered window message delivered to the board as an event.
class BoardMessageEvent : public QEvent {
public:
    BoardMessageEvent(QEvent::Type type, quintptr wParam, qintptr lParam)
        : QEvent(type), wParam(wParam), lParam(lParam) {}
    quintptr wParam;
    qintptr lParam;
};

class CQuorvelDlg : public QDialog, public BoardState, public BoardView {
public:
    explicit CQuorvelDlg(BoardEnvironment environment = {}, QWidget* parent = nullptr);
    ~CQuorvelDlg() override;

    // One value per name across the program, like RegisterWindowMessage: "TIMEOUT_COMPLETE",
    // "TIMEOUT_CHOOSE_ALL", "DISH_CHANGE", ...
    static QEvent::Type RegisterWindowMessage(const char* name);
    // Window message 4000: a balloon notice with the text in wParam (a QString*).
    static constexpr int kShowNotifyMessage = 4000;
    static QEvent::Type ShowNotifyEventType();

    // Start-up: the stages of the board's initialisation. Runs once (also from the first show).
    bool OnInitDialog();
    bool initialised() const { return m_bInitialised; }

    // Refresh cycle.
    void OnTimer(int id);
    void OnBnClickedButtonRefresh();
    void RefreshAllList() override;
    // Fast refresh (config.ini [POS] FAST_REFRESH=1): timer 4 asks the database every
    // second whether the order tables changed (qv::db::ChangeProbe) and runs the full rebuild
    // only when they did; timer 1 keeps its rhythm for the lines that turn late.
    static constexpr int kChangeProbeTimer = 4;
    void ProbeOpenLines();
    void OnBnClickedCancel();
    void OnBnClickedClose();
    void OnBnClickedSetsystem();
    void OnBnClickedReport();  // QuorvelDlgReport.cpp

    // Layout and skin.
    void SetControlPos(bool move);
    void BeautifyButton();

    // Full rebuild and search.
    void DishesListAddAllItem() override;
    void SearchMenu();
    void CheckNewOrderLines();

    // Views, paging and selection.
    void ShowView(int view);  // the handlers of 1030, 1041, 1042, 1044
    void LayoutDishGrid(ButtonList& list) override;
    void ShowDishPage();
    void BuildTableButtons() override;
    void ShowTablePage();
    void BuildOrderHeadButtons() override;
    void ShowOrderHeadPage();
    void BuildTableDishButtons() override;
    void ShowTableDishPage();
    void OnBnClickedDishButton(int id) override;
    void ReselectDish() override;
    void OnBnClickedTableButton(int id);
    void OnBnClickedOrderHeadButton(int id);
    void OnBnClickedTableDishButton(int id);
    void SetDishButtonSelected(int slot, int state);
    void SetTableButtonSelected(int index, int state) override;
    void SetOrderHeadButtonSelected(int index, int state);
    void SetTableDishButtonSelected(int index, int state) override;
    QString GetLastDishID();
    void DetailListAddItem(int index);
    void ShowSelectDish();
    void UpdateTableSelCount() override;
    void UpdateTableDishSelCount() override;
    void UpdataElementNum(const ButtonList& list, int buttonId, unsigned textId) override;
    void OnEditChangeSearch();
    void OnBnClickedShowalldesk();
    void ShowAllDesk();
    // Page buttons: area 0 dish grid, 1 table strip, 2 order column, 3 table-dish column.
    void PreviousPage(int area);
    void NextPage(int area);

    // Serving (ServingActions does the work).
    void OnBnClickedButtonComplete();
    void OnBnClickedButtonComplete2();
    void OnBnClickedBatchserving();
    void OnBnClickedButtonSelectAll();
    void OnBnClickedButtonSelectAll2();
    long OnCompleteTimeoutDish(quintptr wParam, qintptr lParam);
    long OnChooseAllTimeoutDish(quintptr wParam, qintptr lParam);
    long OnMsgShowNotify(quintptr wParam, qintptr lParam);

    // BoardView.
    int tableButtonCount() const override;
    bool isTableButtonPressed(int index) const override;
    int tableDishButtonCount() const override;
    bool isTableDishButtonPressed(int index) const override;
    void startBoardTimer(int id, int milliseconds) override;
    void stopBoardTimer(int id) override;
    void focusSearchEdit() override;
    int askBatchQuantity(float& quantity) override;
    void RunHeldRefresh() override;
    void beginDatabaseWait() override;
    void endDatabaseWait() override;

    // Inspection (tests, tools).
    bool fastRefresh() const { return m_bFastRefresh; }
    int changeProbeCount() const { return m_nChangeProbes; }  // probes that reached the database
    int fullRebuildCount() const { return m_nFullRebuilds; }
    QTimer* boardTimer(int id) const;
    CRoundButton2* dishButton(int slot) const;
    const std::vector<CRoundButton2*>& tableButtons() const { return m_vTableButton; }
    const std::vector<CRoundButton2*>& orderHeadButtons() const { return m_vOrderHeadButton; }
    const std::vector<CRoundButton2*>& tableDishButtons() const { return m_vTableDishButton; }
    QLineEdit* searchEdit() const { return m_editSearch; }
    const DatabaseOutage& databaseOutage() const { return m_outage; }
    QLabel* outageMark() const { return m_outageMark; }  // null until the first outage
    const QImage* background() const { return m_hBackground ? &*m_hBackground : nullptr; }
    QString baseFolder() const { return m_strBaseFolder; }
    QString skinFolder() const;
    ServingActions& servingActions() { return *m_serving; }
    // Text of a language id (the shell's table; built-in texts before it is loaded).
    QString text(unsigned id) const;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    // Start-up stages.
    void readFontSizes();
    void loadSettings();
    void applyWindowGeometry();
    void loadBackground();
    void checkDatabase();
    void loadCatalogue(CDBSelect& db);
    void startOrderWindow(CDBSelect& db);
    void createMeasuringFonts();
    void showAbout();
    void createControls();

    // Keys of the board (PreTranslateMessage); true when handled.
    bool PreTranslateKey(int key);

    // Layout helpers.
    CRoundButton2* makeButton(int id, QWidget* parent);
    QLabel* makeStatic(int id);
    QFont operateFont() const;
    QFont areaFont(int size) const;
    // The operate font, made smaller only as far as needed for the caption to fit on one line.
    QFont captionFontFor(const QString& caption, int buttonWidth) const;
    void dressFixedButton(int id, int pair, unsigned textId);
    void loadPictures();
    QImage* picture(int pair, bool pressed);
    // Picture of an area's button: area 0 dish grid, 1 table strip (late pair when late),
    // 2 order column (order pair), 3 table-dish column (dish pair only).
    QImage* areaPicture(int area, bool late, bool pressed);
    void setPageControls(int prevId, int nextId, int pageId, int page, int pageCount);
    void fitPageNumbers();
    void fitSearchLabel();  // the search label ends where the search edit begins
    void setCaption(int buttonId, const QString& caption);

    // Areas: create (first time only), place, dress and show the buttons of one list.
    void buildAreaButtons(int area, std::vector<CRoundButton2*>& buttons, const ButtonList& list, int fontSize);
    void showAreaPage(int area, std::vector<CRoundButton2*>& buttons, const ButtonList& list, int page,
                      int pageCount);
    void dressAreaButton(CRoundButton2* button, const ButtonInfo& record, int area);
    void setSelected(int area, int index, int state);
    // Selects the record at index of m_d_ShowDishButton (any page) as the one selected dish;
    // clicked: by the operator (another record starts its strip afresh), else a re-selection.
    void selectDish(int index, bool clicked);
    void markDishRecord(int index, int selected);
    // After a rebuild or a view switch: the same dish record by its id, or none at all.
    void selectSameDishAgain();
    void selectNoDish();
    // The chosen order's lines read again, the operator's selection kept by line id.
    void refreshTableDishColumn();
    // A scanned order line number: its dish, and the line itself in the strip.
    void selectScannedLine(int orderDetailId);
    void clearDishSelectionAreas();
    void updateViewButtons();

    void startHostwickAndWait();
    // RefreshTime seconds × factor (2000 for timer 1, 1000 for timer 2), at most INT_MAX.
    int refreshIntervalMs(int millisecondsPerSecond) const;

    BoardEnvironment m_env;
    QString m_strBaseFolder;
    bool m_bInitialised = false;

    // Controls with their ids.
    QLineEdit* m_editSearch = nullptr;
    std::array<CRoundButton2*, board::kDishSlots> m_btnDish{};
    std::vector<CRoundButton2*> m_vTableButton;
    std::vector<CRoundButton2*> m_vOrderHeadButton;
    std::vector<CRoundButton2*> m_vTableDishButton;
    std::array<QTimer*, 5> m_timers{};  // ids 1, 2, 3 and the change probe 4 (index 0 unused)

    // Fast refresh: the probe, its mark taken by each rebuild before its reads, and the one
    // connection the board keeps (a probe a second; opening one each time would cost the
    // server more than the probe).
    bool m_bFastRefresh = false;
    qv::db::ChangeProbe m_changeProbe;
    std::unique_ptr<CDBSelect> m_probeDb;
    int m_nChangeProbes = 0;
    int m_nFullRebuilds = 0;

    // The 18 skin pictures (9 pairs, normal and pressed), loaded once and shared.
    std::array<std::optional<QImage>, 18> m_pictures;
    std::optional<QImage> m_hBackground;
    int m_nBackgroundWidth = 0;
    int m_nBackgroundHeight = 0;
    QPixmap m_backgroundScaled;  // the background stretched to the client size, made once per size

    std::unique_ptr<FontMeasurer> m_fontMeasure;
    std::unique_ptr<ITextMeasurer> m_cachedMeasure;  // what the builders measure with
    std::unique_ptr<ServingActions> m_serving;
    std::shared_ptr<board::IBoardSound> m_sound;

    // The database away: the last good lists stay, under a mark (QuorvelDlgOutage.cpp).
    struct LastGoodLists {
        MenuItemSet menu;
        OrderHeadMap orders;
        OrderDetailList lines;
    };
    void afterDatabaseRead(bool read, LastGoodLists&& last, const QDateTime& readingStarted);
    void showOutageMark();
    DatabaseOutage m_outage;
    QLabel* m_outageMark = nullptr;
    qv::settings::HostwickWaiter m_hostwickWaiter;  // the database settings tool (startHostwickAndWait)
    QString m_strLanguageName;
    bool m_bRestoringSize = false;
    // Timer rebuilds that came due while a hold was on (m_nRefreshHold).
    bool m_bRefreshDue = false;
    bool m_bSearchDue = false;
    // The search text came from a barcode scanner (read as an order line number).
    bool m_bSearchIsScan = false;
    bool m_bTableDialogOpen = false;
    // Waits on the database under way, and the input dropped after the last one ended.
    int m_nDatabaseWaits = 0;
    InputDuringWait m_inputDuringWait;
};
