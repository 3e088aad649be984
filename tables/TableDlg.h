#pragma once
// CTableDlg: the modal dialog the board opens with F4. It covers the board and has two
// modes: picker mode, where the floor and table picker (CStaticTable) fills the middle, and
// table mode, where two lists show the served and the unserved dishes of the chosen table's
// newest order. The keyboard drives it: Enter query, F2 reprint, Esc back or close.
//
// The window only arranges and forwards; what is listed, printed and undone is decided by
// the plain rules of tables/TableServing.h.
#include "tables/TableServing.h"

#include <QDialog>
#include <QFont>
#include <QImage>
#include <QString>
#include <deque>
#include <functional>
#include <optional>

class CListCtrlCl;
class CRoundButton2;
class CStaticTable;
class QLineEdit;

// What the dialog takes from its surroundings; tests replace what they observe.
struct TableDlgEnvironment {
    // The printers that receive serving tickets (the print channel's PrinterList).
    std::function<std::deque<PrinterInfo>()> printers;
    // Writes one reprint ticket (reprint set, the dialog's labels) for its one printer.
    std::function<void(const ServingTicket&)> sendServingTicket;
    // The pause between a copy's two tickets; unset: the thread sleeps.
    std::function<void(int milliseconds)> pause;
};

class CTableDlg : public QDialog {
public:
    // Control ids, also the widgets' objectNames.
    static constexpr int IDC_STATIC_SEARCH = 1039;
    static constexpr int IDC_EDIT_SEARCH = 1027;
    static constexpr int IDC_BUTTON_QUERY = 1028;
    static constexpr int IDC_BUTTON_PRINT = 1029;
    static constexpr int IDC_BUTTON_BACK = 1030;
    static constexpr int IDC_BUTTON_UNDO = 1031;
    static constexpr int IDCANCEL = 2;
    static constexpr int IDC_LIST_SERVED = 1045;
    static constexpr int IDC_LIST_UNSERVED = 1046;

    explicit CTableDlg(QWidget* parent = nullptr, TableDlgEnvironment environment = {});
    ~CTableDlg() override;

    // Given by the board before the dialog opens.
    QString m_strWindowStart;
    int m_nPrintCount = 0;

    // Runs the set-up once (also from the first show) and the dialog modally.
    bool OnInitDialog();
    int DoModal();

    void Showtables();
    long OnShowServingEvent(quintptr tableId, qintptr lParam);
    void ShowServingInfo(int tableId);
    void GetTableServingInfoFromSql(int tableId);
    void EraseCondiment(OrderDetailList& lines);
    void ShowTableServingByList();
    void GetListText(CListCtrlCl* list, std::deque<TicketItem>& out);
    void OnBnClickedButtonPrint();
    void OnBnClickedButtonUndo();
    void OnBnClickedButtonBack();
    void OnCancel();

    // State and controls, for tests.
    bool listShown() const { return m_bListShown; }
    int currentTableId() const { return m_nCurrentTableId; }
    const qv::tables::OrderHeadTexts& headTexts() const { return m_head; }
    const OrderDetailList& tableOrderDetail() const { return m_d_TableOrderDetail; }
    CStaticTable* picker() const { return m_pStaticTable; }
    CListCtrlCl* servedList() const { return m_listServed; }
    CListCtrlCl* unservedList() const { return m_listUnserved; }
    QLineEdit* searchEdit() const { return m_editSearch; }
    CRoundButton2* button(int id) const;
    double sx() const { return m_fScaleX; }
    double sy() const { return m_fScaleY; }
    int listWidth() const { return m_nListWidth; }

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    void SetControlPos();
    void BeautifyButton();
    void InitialList();
    void ServingListInsertColumn();
    void UnablePrintButton();
    void RestorePrintButton();
    // Keys of the dialog, whichever of its controls has the focus; true when consumed.
    bool PreTranslateKey(int key);
    void focusSearch();
    QImage* checkedPicture(QImage& image, const QString& path);
    void clearLists();

    TableDlgEnvironment m_env;
    bool m_bInitialised = false;
    bool m_bListShown = false;
    int m_nCurrentTableId = 0;
    QString m_strSearch;
    qv::tables::OrderHeadTexts m_head;
    OrderDetailList m_d_TableOrderDetail;
    double m_fScaleX = 0.0;
    double m_fScaleY = 0.0;
    int m_nListWidth = 150;

    // Pictures shared by the buttons (own = false); they outlive the buttons.
    QImage m_imgButton, m_imgButtonPressed;
    QImage m_imgButton2, m_imgButton2Pressed;
    QImage m_imgStatic, m_imgStaticPressed;
    std::optional<QImage> m_imgGray, m_imgGrayPressed;
    QFont m_searchFont;

    QLineEdit* m_editSearch = nullptr;
    CRoundButton2* m_btnLabel = nullptr;
    CRoundButton2* m_btnQuery = nullptr;
    CRoundButton2* m_btnPrint = nullptr;
    CRoundButton2* m_btnUndo = nullptr;
    CRoundButton2* m_btnBack = nullptr;
    CRoundButton2* m_btnCancel = nullptr;
    CListCtrlCl* m_listServed = nullptr;
    CListCtrlCl* m_listUnserved = nullptr;
    CStaticTable* m_pStaticTable = nullptr;
};
