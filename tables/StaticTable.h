#pragma once
// CStaticTable: the panel of the table serving dialog on which the operator picks a table.
// It shows one floor's tables (or the result of a name search) as 100 x 100 picture buttons,
// a page at a time, with the floor buttons along its bottom edge and two page buttons in the
// last two cells of the grid. A click on a table posts the registered message "User" with
// the table's id to the panel's parent.
//
// Floors, their tables and the floor buttons are read once (SelectAllTable); table buttons
// exist only for the page shown and are made anew each time a page is shown.
#include "tables/PickerRules.h"

#include <QEvent>
#include <QFrame>
#include <QString>
#include <deque>
#include <vector>

class CRoundButton2;

class CStaticTable : public QFrame {
public:
    // One floor: its revenue centre (rectangle and picture of its floor button filled in)
    // and one record per table, in the order of the query.
    struct Floor {
        RvcCenterInfo centre;
        ButtonList tables;
    };

    explicit CStaticTable(QWidget* parent = nullptr);
    ~CStaticTable() override;

    // The registered window message "User" (one value across the program).
    static QEvent::Type UserMessage();

    // Makes the panel a visible child of `parent` at `rect` with the control id `id`.
    bool Create(const QString& caption, const QRect& rect, QWidget* parent, int id);
    void InitLayout(int width, int height, double sx, double sy, const QString& windowStart);
    void SelectAllTable();
    void FloorSwitch(int index);
    void ShowTableByTableIdOrTableName(const QString& text);

    // Handlers of the panel's own buttons.
    void OnTableSwitch(int id);
    void OnFloorSwitch(int id);
    void OnBnClickedButtonPageUp();
    void OnBnClickedButtonPageDown();

    // State, for the dialog and for tests.
    const qv::tables::PickerMetrics& metrics() const { return m_metrics; }
    const std::deque<Floor>& floors() const { return m_d_Floor; }
    const ButtonList& searchList() const { return m_d_SearchList; }
    int currentFloor() const { return m_nCurrentFloor; }
    int currentPage() const { return m_nCurrentPage; }
    bool floorMode() const { return m_bFloorMode; }
    const std::vector<CRoundButton2*>& floorButtons() const { return m_vFloorButton; }
    const std::vector<CRoundButton2*>& tableButtons() const { return m_vTableButton; }
    CRoundButton2* pageUpButton() const { return m_pPageUp; }
    CRoundButton2* pageDownButton() const { return m_pPageDown; }

private:
    void InitTableShowButtonByTables(const std::deque<TableInfo>& tables, ButtonList& out);
    void InitFloorAndTableRect();
    void AddFloorButton();
    void AddPageButton();
    void ShowFloor();
    void ShowTables();
    // Shows the page of `list` as table buttons; true when the list goes on after the page.
    bool showPage(const ButtonList* list);
    void showPageWithControls(const ButtonList* list, bool floorButtons);
    void destroyTableButtons();
    void destroyFloorButtons();
    void destroyPageButtons();
    // The list of the current floor (null when no centre is that floor), or the search list.
    const ButtonList* currentList() const;
    const Floor* currentFloorRecord() const;
    CRoundButton2* makePictureButton(int id, const QString& picturePath, const QRect& rect);

    qv::tables::PickerMetrics m_metrics;
    double m_fScaleX = 0.0;
    double m_fScaleY = 0.0;
    int m_nCurrentFloor = 0;
    int m_nCurrentPage = 0;
    bool m_bFloorMode = true;
    QString m_strWindowStart;
    std::deque<Floor> m_d_Floor;
    ButtonList m_d_SearchList;
    std::vector<CRoundButton2*> m_vFloorButton;
    std::vector<CRoundButton2*> m_vTableButton;
    CRoundButton2* m_pPageUp = nullptr;
    CRoundButton2* m_pPageDown = nullptr;
};
