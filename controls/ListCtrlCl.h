#pragma once
// Report lists of the dialogs, on QTableWidget: rows of cells, column 0 may carry a check
// box, every row can carry an integer item data. CListCtrlCl paints its cells itself (large
// rows, its own font, colours per cell, a fixed selected-row colour) under a CHeaderCtrlCl.
#include "controls/HeaderCtrlCl.h"

#include <QRgb>
#include <QString>
#include <QTableWidget>
#include <vector>

// The ordinary list interface shared by both lists.
class CReportList : public QTableWidget {
    Q_OBJECT
public:
    explicit CReportList(QWidget* parent = nullptr);

    // Extended styles: grid lines, check boxes, full-row selection.
    void SetExtendedStyle(bool gridLines, bool checkBoxes, bool fullRowSelect);
    bool hasCheckBoxes() const { return m_bCheckBoxes; }

    int GetItemCount() const { return rowCount(); }
    int GetColumnCount() const { return columnCount(); }
    // Inserts a row at `row` (clamped to the end) with `text` in column 0; returns its index.
    int InsertItem(int row, const QString& text);
    void SetItemText(int row, int column, const QString& text);
    QString GetItemText(int row, int column) const;
    void SetItemData(int row, qint64 data);
    qint64 GetItemData(int row) const;
    bool GetCheck(int row) const;
    void SetCheck(int row, bool checked);
    // Selected rows, from the top.
    std::vector<int> GetSelectedRows() const;
    void DeleteAllItems();
    void DeleteColumn(int column);
    // Inserts a report column of `width` at `column` with `title` shown in the header.
    virtual int InsertColumn(int column, const QString& title, int width);
    QString GetColumnTitle(int column) const;

    void SetTextColor(QRgb colour);
    QRgb GetTextColor() const { return m_crText; }
    void SetBkColor(QRgb colour);
    QRgb GetBkColor() const { return m_crBack; }

protected:
    QTableWidgetItem* cell(int row, int column);

    bool m_bCheckBoxes = false;
    QRgb m_crText = 0x000000;
    QRgb m_crBack = 0xFFFFFF;
};

// The settings dialog's choice lists: a report list with check boxes.
class CListCtrlApplication : public CReportList {
    Q_OBJECT
public:
    explicit CListCtrlApplication(QWidget* parent = nullptr);
    // Deletes all rows, then column 0 as many times as there are columns.
    void ClearList();
    // view 1 (report) is the only view; adds grid lines, check boxes, full-row selection
    // and sets the text colour to black.
    void InitCheckList(int view);
};

class CListCtrlCl : public CReportList {
    Q_OBJECT
public:
    static constexpr QRgb kSelectedRowColour = 0xB0A1F1;

    explicit CListCtrlCl(QWidget* parent = nullptr);

    CHeaderCtrlCl* header() const { return m_Header; }

    void InitListLook(int rowHeight);
    void SetRowHeight(int height);
    int GetRowHeight() const { return m_nRowHeight; }
    int InsertColumn(int column, const QString& title, int width) override;
    // Appends a colour entry for one cell; the first entry found for a cell wins.
    void SetItemColor(int row, int column, QRgb colour);
    void SetItemTextColor(int row, int column, QRgb colour);
    void DeleteAllRows();
    void DeleteAllRowsAndColumns();

    void SetFontHeight(int height);
    void SetFontWidth(int width);
    int fontHeight() const { return m_nFontHeight; }
    int fontWidth() const { return m_nFontWidth; }

    // The colours a cell is painted with (lookups the delegate uses).
    bool cellBackground(int row, int column, QRgb& colour) const;
    QRgb cellTextColour(int row, int column) const;
    size_t colourEntryCount() const { return m_ItemColor.size() + m_ItemTextColor.size(); }

private:
    struct CellColour {
        int row;
        int column;
        QRgb colour;
    };
    static const CellColour* find(const std::vector<CellColour>& entries, int row, int column);

    CHeaderCtrlCl* m_Header = nullptr;
    int m_nRowHeight = 0;
    std::vector<CellColour> m_ItemColor;
    std::vector<CellColour> m_ItemTextColor;
    int m_nFontHeight = 12;
    int m_nFontWidth = 0;
};
