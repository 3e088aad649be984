#pragma once
// CReportDlg: how fast the pass served one service day, per hour, station and dish, and
// what is still open. The database is read on a thread of its own with a connection of its
// own; the window shows "reading" meanwhile and never waits for it.
#include "report/ReportReader.h"
#include "report/ReportRecords.h"

#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;

namespace qv::report {

class ReportChartView;

struct ReportDlgEnvironment {
    // This station's print classes (SetSystem.ini ClassListChecked; 0 stands for all).
    std::vector<int> stationClasses;
    // Local time; the default service day and the waiting of open lines count from it.
    std::function<QDateTime()> clock;
    // The read, run on a worker thread. Default: readReportRows.
    std::function<ReadResult(const ReportRequest&)> read;
    // Asks where to save an export (suggested name, file filter); empty: not saved.
    // Default: the file dialog.
    std::function<QString(const QString&, const QString&)> chooseSaveFile;
    QString connectionString = QStringLiteral("DSN=brisko_pos;");
};

class CReportDlg : public QDialog {
public:
    // Sized like its parent (the board) when there is one; reading starts when shown.
    explicit CReportDlg(ReportDlgEnvironment environment, QWidget* parent = nullptr);
    ~CReportDlg() override;

    int DoModal() { return exec(); }

    // Starts reading the chosen day and stations; a read still running is left to finish
    // and its rows are dropped.
    void startRead();
    bool reading() const { return m_nShownGeneration != m_nGeneration; }
    int readsStarted() const { return m_nGeneration; }
    const std::optional<ServiceReport>& report() const { return m_report; }
    // Writes the shown figures to `path` (its extension picks the format); shows the outcome.
    bool exportTo(const QString& path);

    // Lays the dialog out for a window of this size (fonts follow the height).
    void fitToSize(const QSize& size);

    // Controls (tests, screenshots).
    QDateEdit* dayEdit() const { return m_dayEdit; }
    QComboBox* stationChoice() const { return m_stationChoice; }
    QLabel* statusLabel() const { return m_status; }
    QLabel* figureValue(int index) const { return m_figureValues[static_cast<size_t>(index)]; }
    QLabel* figureCaption(int index) const { return m_figureCaptions[static_cast<size_t>(index)]; }
    int figureCount() const { return static_cast<int>(m_figureValues.size()); }
    QTableWidget* stationTable() const { return m_stations; }
    QTableWidget* dishTable() const { return m_dishes; }
    QTableWidget* openTable() const { return m_open; }
    ReportChartView* chartView() const { return m_chart; }
    QPushButton* csvButton() const { return m_btnCsv; }
    QPushButton* htmlButton() const { return m_btnHtml; }
    QPushButton* closeButton() const { return m_btnClose; }
    QList<QLabel*> headings() const { return m_headings; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    ReportRequest currentRequest() const;
    void showResult(int generation, const ReportRequest& request, ReadResult result);
    void fillTables();
    void exportChosen(bool html);

    ReportDlgEnvironment m_env;
    QDateEdit* m_dayEdit = nullptr;
    QComboBox* m_stationChoice = nullptr;
    QPushButton* m_btnCsv = nullptr;
    QPushButton* m_btnHtml = nullptr;
    QPushButton* m_btnClose = nullptr;
    QLabel* m_status = nullptr;
    std::vector<QLabel*> m_figureCaptions;
    std::vector<QLabel*> m_figureValues;
    QList<QLabel*> m_headings;
    ReportChartView* m_chart = nullptr;
    QTableWidget* m_stations = nullptr;
    QTableWidget* m_dishes = nullptr;
    QTableWidget* m_open = nullptr;
    std::optional<ServiceReport> m_report;
    int m_nGeneration = 0;
    int m_nShownGeneration = 0;
    bool m_bStarted = false;
};

}  // namespace qv::report
