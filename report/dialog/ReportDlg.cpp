#include "report/dialog/ReportDlg.h"

#include "app/LanguageTable.h"
#include "controls/ControlFonts.h"
#include "report/ReportExport.h"
#include "report/ReportTexts.h"
#include "report/ServiceDay.h"
#include "report/ServiceFigures.h"
#include "report/dialog/ReportChart.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace qv::report {

namespace {
QTableWidget* makeTable(QWidget* parent, const QList<int>& headerIds)
{
    auto* table = new QTableWidget(parent);
    table->setColumnCount(static_cast<int>(headerIds.size()));
    QStringList headers;
    for (int id : headerIds)
        headers << GetText(id);
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->verticalHeader()->hide();
    table->setWordWrap(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    return table;
}

void setRow(QTableWidget* table, int row, const QStringList& cells)
{
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        item->setTextAlignment(Qt::AlignVCenter | (c == 0 ? Qt::AlignLeft : Qt::AlignRight));
        table->setItem(row, c, item);
    }
}

QStringList waitCells(const WaitFigures& w)
{
    return {QString::number(w.lines), formatWait(w.medianSeconds), formatWait(w.p90Seconds),
            formatShare(w.lateShare())};
}

// The reads' threads. Never destroyed: a read held up by a hung server (at most its time-outs)
// must not hold up the end of the program, which would wait for Qt's global pool.
QThreadPool& readPool()
{
    static QThreadPool* const pool = [] {
        auto* p = new QThreadPool();
        p->setMaxThreadCount(2);
        return p;
    }();
    return *pool;
}

// The figures along the top, in this order.
const int kFigureIds[] = {text::kLinesServed, text::kPortionsServed, text::kMedianWait,    text::kP90Wait,
                          text::kServedLate,  text::kLinesOpen,      text::kLongestWaiting};
}  // namespace

CReportDlg::CReportDlg(ReportDlgEnvironment environment, QWidget* parent)
    : QDialog(parent), m_env(std::move(environment))
{
    if (!m_env.clock)
        m_env.clock = [] { return QDateTime::currentDateTime(); };
    if (!m_env.read)
        m_env.read = readReportRows;
    if (!m_env.chooseSaveFile)
        m_env.chooseSaveFile = [this](const QString& suggested, const QString& filter) {
            return QFileDialog::getSaveFileName(this, GetText(text::kTitle), suggested, filter);
        };
    setWindowTitle(GetText(text::kTitle));
    setObjectName(QStringLiteral("ReportDlg"));
    setAutoFillBackground(true);

    auto* top = new QHBoxLayout();
    auto* dayLabel = new QLabel(GetText(text::kServiceDay), this);
    m_dayEdit = new QDateEdit(serviceDayOf(m_env.clock()), this);
    m_dayEdit->setCalendarPopup(true);
    m_dayEdit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_stationChoice = new QComboBox(this);
    m_stationChoice->addItem(GetText(text::kThisStation));
    m_stationChoice->addItem(GetText(text::kAllStations));
    m_btnCsv = new QPushButton(GetText(text::kExportCsv), this);
    m_btnHtml = new QPushButton(GetText(text::kExportHtml), this);
    m_btnClose = new QPushButton(GetText(text::kClose), this);
    for (QPushButton* b : {m_btnCsv, m_btnHtml, m_btnClose})
        b->setAutoDefault(false);
    top->addWidget(dayLabel);
    top->addWidget(m_dayEdit);
    top->addSpacing(12);
    top->addWidget(m_stationChoice);
    top->addStretch(1);
    top->addWidget(m_btnCsv);
    top->addWidget(m_btnHtml);
    top->addSpacing(12);
    top->addWidget(m_btnClose);
    m_headings << dayLabel;

    m_status = new QLabel(this);
    m_status->setTextFormat(Qt::PlainText);

    auto* figures = new QGridLayout();
    for (int i = 0; i < static_cast<int>(std::size(kFigureIds)); ++i) {
        auto* caption = new QLabel(GetText(kFigureIds[i]), this);
        auto* value = new QLabel(QStringLiteral("–"), this);
        caption->setAlignment(Qt::AlignCenter);
        value->setAlignment(Qt::AlignCenter);
        value->setObjectName(QStringLiteral("figure%1").arg(i));
        figures->addWidget(caption, 0, i);
        figures->addWidget(value, 1, i);
        m_figureCaptions.push_back(caption);
        m_figureValues.push_back(value);
    }

    auto heading = [this](int id) {
        auto* label = new QLabel(GetText(id), this);
        m_headings << label;
        return label;
    };
    m_chart = new ReportChartView(this);
    m_stations = makeTable(this, {text::kStation, text::kLines, text::kMedian, text::kP90, text::kLate});
    m_dishes = makeTable(this, {text::kDish, text::kLines, text::kMedian, text::kP90, text::kLate});
    m_open = makeTable(this, {text::kDish, text::kTable, text::kOrdered, text::kWaiting, text::kUnserved});

    auto* grid = new QGridLayout();
    grid->addWidget(heading(text::kPerHour), 0, 0);
    grid->addWidget(m_chart, 1, 0);
    grid->addWidget(heading(text::kPerStation), 0, 1);
    grid->addWidget(m_stations, 1, 1);
    grid->addWidget(heading(text::kPerDish), 2, 0);
    grid->addWidget(m_dishes, 3, 0);
    grid->addWidget(heading(text::kStillOpen), 2, 1);
    grid->addWidget(m_open, 3, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    grid->setRowStretch(3, 1);

    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(m_status);
    main->addLayout(figures);
    main->addLayout(grid, 1);

    // A station that serves every print class has nothing narrower to show.
    if (servesEveryClass(m_env.stationClasses)) {
        m_stationChoice->setCurrentIndex(1);
        m_stationChoice->setEnabled(false);
    }
    m_btnClose->setFocus();

    connect(m_dayEdit, &QDateEdit::dateChanged, this, [this] { startRead(); });
    connect(m_stationChoice, &QComboBox::currentIndexChanged, this, [this] { startRead(); });
    connect(m_btnCsv, &QPushButton::clicked, this, [this] { exportChosen(false); });
    connect(m_btnHtml, &QPushButton::clicked, this, [this] { exportChosen(true); });
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::accept);

    fitToSize(parent ? parent->size() : QSize(1366, 768));
}

CReportDlg::~CReportDlg() = default;

void CReportDlg::fitToSize(const QSize& size)
{
    resize(size);
    // Text sizes as the board's: about 20 px at 1080 lines, never below 13.
    const int body = std::max(13, size.height() * 18 / 1080);
    QFont font;
    font.setFamilies(controls::YaHeiFamilies());
    font.setPixelSize(body);
    setFont(font);
    QFont bold = font;
    bold.setWeight(QFont::DemiBold);
    for (QLabel* h : m_headings)
        h->setFont(bold);
    QFont big = bold;
    big.setPixelSize(body * 8 / 5);
    for (QLabel* v : m_figureValues)
        v->setFont(big);
    m_chart->setTextPixelSize(body - 2);
    if (m_report)
        m_chart->showReport(*m_report);
    const int margin = std::max(8, size.height() / 60);
    layout()->setContentsMargins(margin, margin, margin, margin);
}

void CReportDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_bStarted) {
        m_bStarted = true;
        startRead();
    }
}

ReportRequest CReportDlg::currentRequest() const
{
    ReportRequest request;
    request.day = m_dayEdit->date();
    request.now = m_env.clock();
    request.connectionString = m_env.connectionString;
    chooseStations(request, m_env.stationClasses, m_stationChoice->currentIndex() == 1);
    return request;
}

void CReportDlg::startRead()
{
    m_bStarted = true;
    const int generation = ++m_nGeneration;
    const ReportRequest request = currentRequest();
    m_status->setText(GetText(text::kReading));
    m_btnCsv->setEnabled(false);
    m_btnHtml->setEnabled(false);
    // The worker holds copies only: the dialog may close before it ends.
    auto* watcher = new QFutureWatcher<ReadResult>(this);
    connect(watcher, &QFutureWatcher<ReadResult>::finished, this, [this, watcher, generation, request] {
        watcher->deleteLater();
        showResult(generation, request, watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(&readPool(), [read = m_env.read, request] { return read(request); }));
}

void CReportDlg::showResult(int generation, const ReportRequest& request, ReadResult result)
{
    if (generation != m_nGeneration)
        return;  // a later choice is being read
    m_nShownGeneration = generation;
    if (!result.ok) {
        m_report.reset();
        m_status->setText(reportText(text::kReadFailed, {result.error.trimmed()}));
        fillTables();
        return;
    }
    m_report = computeReport(request, std::move(result.rows));
    m_status->setText(windowText(*m_report));
    m_btnCsv->setEnabled(true);
    m_btnHtml->setEnabled(true);
    fillTables();
}

void CReportDlg::fillTables()
{
    const ServiceReport empty;
    const ServiceReport& r = m_report ? *m_report : empty;
    const WaitFigures& t = r.total;
    const QString values[] = {
        m_report ? QString::number(t.lines) : QStringLiteral("–"),
        m_report ? formatPortions(t.portions) : QStringLiteral("–"),
        formatWait(t.medianSeconds),
        formatWait(t.p90Seconds),
        formatShare(t.lateShare()),
        m_report ? QString::number(r.openLines) : QStringLiteral("–"),
        formatWait(r.longestWaitingSeconds),
    };
    for (size_t i = 0; i < m_figureValues.size(); ++i)
        m_figureValues[i]->setText(values[i]);

    m_stations->setRowCount(static_cast<int>(r.stations.size()));
    for (size_t i = 0; i < r.stations.size(); ++i)
        setRow(m_stations, static_cast<int>(i), QStringList{r.stations[i].name} + waitCells(r.stations[i].wait));
    m_dishes->setRowCount(static_cast<int>(r.dishes.size()));
    for (size_t i = 0; i < r.dishes.size(); ++i)
        setRow(m_dishes, static_cast<int>(i), QStringList{r.dishes[i].name} + waitCells(r.dishes[i].wait));
    m_open->setRowCount(static_cast<int>(r.longestOpen.size()));
    for (size_t i = 0; i < r.longestOpen.size(); ++i) {
        const OpenLineFigures& o = r.longestOpen[i];
        setRow(m_open, static_cast<int>(i),
               {o.dish, o.table, formatOrdered(o.ordered, r.day), formatWait(static_cast<double>(o.waitingSeconds)),
                formatPortions(o.unserved)});
    }
    m_chart->showReport(r);
}

bool CReportDlg::exportTo(const QString& path)
{
    if (!m_report)
        return false;
    QString error;
    if (!writeReportFile(*m_report, path, &error)) {
        m_status->setText(error);
        return false;
    }
    m_status->setText(reportText(text::kSaved, {QDir::toNativeSeparators(path)}));
    return true;
}

void CReportDlg::exportChosen(bool html)
{
    if (!m_report)
        return;
    const QString name =
        QStringLiteral("service-%1.%2")
            .arg(m_report->day.toString(Qt::ISODate), html ? QStringLiteral("html") : QStringLiteral("csv"));
    const QString suggested = QDir::home().filePath(name);
    const QString filter = html ? QStringLiteral("HTML (*.html)") : QStringLiteral("CSV (*.csv)");
    const QString path = m_env.chooseSaveFile(suggested, filter);
    if (!path.isEmpty())
        exportTo(path);
}

}  // namespace qv::report
