/*
 * Shows the tables of one floor, or those a search found, as pages of picture buttons, and posts
 * the id of a clicked table to the parent widget. InitLayout has to run before SelectAllTable or a
 * search, because both place buttons by its metrics and look up orders from its window start.
 * SelectAllTable loads the floors and builds the floor and page buttons; table buttons appear only
 * once FloorSwitch or ShowFloor runs. The floor mode, current floor and current page are shared
 * state: they decide what is drawn and in which list a click is looked up.
 */
#include "tables/StaticTable.h"

#include "app/Guard.h"
#include "app/LanguageTable.h"
#include "app/Log.h"
#include "board/QuorvelDlg.h"
#include "controls/ControlFonts.h"
#include "controls/RoundButton2.h"
#include "controls/ScreenDpi.h"
#include "controls/TextFit.h"
#include "db/DBSelect.h"

#include <QCoreApplication>
#include <QFontMetrics>

using namespace qv::tables;

namespace {
constexpr QRgb kWhite = 0xFFFFFF;
const QString kFloorPicture = QStringLiteral("./Icon/Floor.png");

// The pressed picture lies beside the normal one, with '_' before the extension.
QString pressedPath(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // A dot before the last slash belongs to the folder part, not to an extension.
    // "./Icon/Floor.png" becomes "./Icon/Floor_.png", while "./Icon/Floor" just gets the '_' at
    // its end.
    if (dot <= slash)
        return path + QLatin1Char('_');
    return path.left(dot) + QLatin1Char('_') + path.mid(dot);
}

// Floor and page buttons: Calibri bold, its size scaled by the screen's vertical dpi.
QFont captionFont(int size)
{
    QFont font(QStringLiteral("Calibri"));
    // Size 32 stays 32 pixels at 96 dpi and becomes 40 at 120 dpi. The lower bound of 1 is there
    // because Qt refuses a pixel size of 0 or less.
    font.setPixelSize(std::max(1, size * controls::ScreenDpiY() / 96));
    font.setWeight(QFont::Bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}
// A table button's amount, time and guests lines share 100 pixels: a line whose text would
// run into the next line on its row (or past the button's text edge) gets a smaller font.
ButtonTextLines fittedLines(ButtonTextLines lines)
{
    constexpr int kTextRight = kTableSize - 8;
    constexpr int kSmallest = controls::kMinReadablePixels;  // then cut with "…" when drawn
    const int dpiY = controls::ScreenDpiY();
    for (ButtonTextLine& line : lines) {
        if (line.fontSize <= 0)
            continue;
        // The room ends at the nearest line to the right on the same row, less 2 pixels. For the
        // time line at 10 and the guests line at 60, the time gets 58 - 10 = 48 pixels and the
        // guests 92 - 60 = 32.
        int right = kTextRight;
        for (const ButtonTextLine& other : lines)
            if (other.top == line.top && other.left > line.left)
                right = std::min(right, other.left - 2);
        const int room = right - std::max(0, line.left);
        // The width is measured with the dpi-scaled font, but the unscaled size is what gets
        // reduced and stored. Each round takes one off, so the loop ends at kSmallest at the
        // latest, even if the text is still too wide.
        while (
            line.fontSize > kSmallest &&
            QFontMetrics(controls::MakeYaHeiFont(line.fontSize * dpiY / 96, QFont::Bold)).horizontalAdvance(line.text) >
                room)
            --line.fontSize;
    }
    return lines;
}
}  // namespace

CStaticTable::CStaticTable(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    // A black frame over the dialog's own background, which the buttons' rounded corners show.
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::Window, QColor(0x34, 0x34, 0x34));
    setPalette(p);
    // Without this a plain child widget does not paint its Window colour, and the parent would
    // show through.
    setAutoFillBackground(true);
}

CStaticTable::~CStaticTable() = default;  // the buttons are children of the panel

QEvent::Type CStaticTable::UserMessage() { return CQuorvelDlg::RegisterWindowMessage("User"); }

bool CStaticTable::Create(const QString& caption, const QRect& rect, QWidget* parent, int id)
{
    // setParent hides the widget, so the show() below is needed even for a panel that was visible
    // before.
    setParent(parent);
    setAccessibleName(caption);
    setObjectName(QString::number(id));
    setGeometry(rect);
    show();
    return true;
}

void CStaticTable::InitLayout(int width, int height, double sx, double sy, const QString& windowStart)
{
    m_fScaleX = sx;
    m_fScaleY = sy;
    m_strWindowStart = windowStart;
    // Only the metrics change here. Records already laid out keep their old places until they are
    // loaded or searched again.
    m_metrics = PickerMetrics::Scaled(width, height, sx, sy);
}

void CStaticTable::SelectAllTable()
{
    QV_GUARD_VOID("CStaticTable::SelectAllTable", [&] {
        QV_INFO("TableDlg", "SelectAllTable start");
        m_d_SearchList.clear();
        m_d_Floor.clear();
        CDBSelect db;
        std::deque<RvcCenterInfo> centres;
        // A failed read of the centres stops here, with both lists already empty and no floor or
        // page buttons rebuilt.
        if (!db.SelectInfoFromRcv_center(centres))
            return;
        for (RvcCenterInfo& centre : centres) {
            Floor floor;
            floor.centre = std::move(centre);
            std::deque<TableInfo> tables;
            db.SelectTablesOfRvcCenter(floor.centre.rvc_center_id, tables);
            InitTableShowButtonByTables(tables, floor.tables);
            // A centre without tables is kept too, so its floor button still appears and opens an
            // empty floor.
            m_d_Floor.push_back(std::move(floor));
        }
        // The rectangles have to be set first, because AddFloorButton takes its geometry from the
        // centre records.
        InitFloorAndTableRect();
        AddFloorButton();
        AddPageButton();
        QV_INFO("TableDlg", "SelectAllTable end, floors " << m_d_Floor.size());
    });
}

void CStaticTable::InitTableShowButtonByTables(const std::deque<TableInfo>& tables, ButtonList& out)
{
    QV_GUARD_VOID("CStaticTable::InitTableShowButtonByTables", [&] {
        // A search passes m_d_SearchList itself as out, so this clear is what drops the previous
        // results. For a floor, out is a fresh list and the clear only discards an old search.
        m_d_SearchList.clear();
        const QString seatsWord = GetText(186);
        CDBSelect db;
        for (const TableInfo& table : tables) {
            std::deque<OrderHeadInfo> heads;
            db.SelectOrderHeadsOfTable(table.table_id, m_strWindowStart, heads);
            // The pointer into heads lives only for this round of the loop; the record keeps
            // finished texts, not the order.
            out.push_back(MakeTableButton(table, heads.empty() ? nullptr : &heads.front(), seatsWord));
        }
    });
}

void CStaticTable::InitFloorAndTableRect()
{
    QV_GUARD_VOID("CStaticTable::InitFloorAndTableRect", [&] {
        int i = 0;
        for (Floor& floor : m_d_Floor) {
            RvcCenterInfo& c = floor.centre;
            // With a gap of 20 the floor buttons start at 20, 200, 380 and so on. The place is
            // counted for each centre, so one that gets no button leaves its place empty.
            c.left = i * (kFloorWidth + m_metrics.gap) + m_metrics.leftMargin;
            c.right = c.left + kFloorWidth;
            c.top = m_metrics.height - 60;
            c.bottom = c.top + kFloorHeight;
            c.picture = kFloorPicture;
            LayoutTableButtons(floor.tables, m_metrics, kFloorBand);
            ++i;
        }
    });
}

CRoundButton2* CStaticTable::makePictureButton(int id, const QString& picturePath, const QRect& rect)
{
    auto* button = new CRoundButton2(this);
    button->setObjectName(QString::number(id));
    button->setFocusPolicy(Qt::NoFocus);
    std::unique_ptr<QImage> normal = CRoundButton2::LoadPicture(picturePath);
    std::unique_ptr<QImage> pressed = CRoundButton2::LoadPicture(pressedPath(picturePath));
    // release() gives up both images here, so nothing in this function deletes them after the
    // call.
    button->SetImages(normal.release(), pressed.release(), true);
    button->setGeometry(rect);
    return button;
}

void CStaticTable::AddFloorButton()
{
    QV_GUARD_VOID("CStaticTable::AddFloorButton", [&] {
        destroyFloorButtons();
        for (const Floor& floor : m_d_Floor) {
            const std::optional<int> id = FloorButtonId(floor.centre.rvc_center_id);
            if (!id)
                continue;
            const RvcCenterInfo& c = floor.centre;
            CRoundButton2* button =
                makePictureButton(*id, kFloorPicture, QRect(c.left, c.top, c.right - c.left, c.bottom - c.top));
            button->setText(c.rvc_center_name);
            button->SetTextColors(kWhite, kWhite);
            button->SetButtonFont(captionFont(32));
            // A copy of the id is captured by value, since the optional is gone by the time the
            // button is clicked.
            const int controlId = *id;
            connect(button, &QAbstractButton::clicked, this, [this, controlId] { OnFloorSwitch(controlId); });
            button->show();
            m_vFloorButton.push_back(button);
        }
    });
}

void CStaticTable::AddPageButton()
{
    QV_GUARD_VOID("CStaticTable::AddPageButton", [&] {
        // Deletes the old page buttons, so this must not be reached from a click on one of them.
        // The callers are the loading, a floor switch and a search.
        destroyPageButtons();
        const int cols = m_metrics.columns();
        const int cell = m_metrics.cell();
        // The row depends on the mode, so m_bFloorMode must be set before the call. On an unscaled
        // 1024 x 768 panel the top is 500 in floor mode and 620 for a search, with the buttons at
        // 740 and 860 in the two cells perPage leaves free.
        const int top = m_metrics.pageButtonRow(m_bFloorMode) * cell + m_metrics.topMargin;
        const int left = (cols - 2) * cell + m_metrics.leftMargin;
        m_pPageUp =
            makePictureButton(kPageUpId, QStringLiteral("./Icon/bt_up.png"), QRect(left, top, kTableSize, kTableSize));
        m_pPageDown = makePictureButton(kPageDownId, QStringLiteral("./Icon/bt_down.png"),
                                        QRect(left + kTableSize + m_metrics.gap, top, kTableSize, kTableSize));
        for (CRoundButton2* button : {m_pPageUp, m_pPageDown}) {
            button->SetTextColors(kWhite, kWhite);
            button->SetButtonFont(captionFont(18));
            button->show();
        }
        connect(m_pPageUp, &QAbstractButton::clicked, this, &CStaticTable::OnBnClickedButtonPageUp);
        connect(m_pPageDown, &QAbstractButton::clicked, this, &CStaticTable::OnBnClickedButtonPageDown);
    });
}

const CStaticTable::Floor* CStaticTable::currentFloorRecord() const
{
    for (const Floor& floor : m_d_Floor)
        if (FloorOfCentre(floor.centre.rvc_center_id) == m_nCurrentFloor)
            return &floor;
    return nullptr;
}

// The pointer leads into the members themselves, so it must not be kept across a reload or a new
// search. It is null when no centre matches the current floor.
const ButtonList* CStaticTable::currentList() const
{
    if (!m_bFloorMode)
        return &m_d_SearchList;
    const Floor* floor = currentFloorRecord();
    return floor ? &floor->tables : nullptr;
}

bool CStaticTable::showPage(const ButtonList* list)
{
    destroyTableButtons();
    if (!list)
        return false;
    QFont tableFont;
    tableFont.setFamilies(controls::YaHeiFamilies());
    tableFont.setWeight(QFont::Bold);
    for (size_t k = 0; k < list->size(); ++k) {
        const ButtonInfo& record = (*list)[k];
        // Relies on the ascending page numbers that LayoutTableButtons assigns: the first record
        // of a later page ends the work and tells the caller that there is more. With 40 tables
        // and 38 per page, page 0 stops at index 38 and page 1 runs to the end and returns false.
        if (record.page > m_nCurrentPage)
            return true;
        if (record.page < m_nCurrentPage)
            continue;
        CRoundButton2* button = makePictureButton(kFirstTableButtonId + static_cast<int>(k), record.picture,
                                                  QRect(record.left, record.top, record.width, record.height));
        button->SetTextLinesMode(true);
        button->SetTextLines(fittedLines(record.lines));
        button->SetButtonFont(tableFont);
        // The id counts through the whole list, not the page, so OnTableSwitch finds the record
        // without knowing the page: the first table of page 1 above has id 2038.
        const int controlId = kFirstTableButtonId + static_cast<int>(k);
        connect(button, &QAbstractButton::clicked, this, [this, controlId] { OnTableSwitch(controlId); });
        button->show();
        m_vTableButton.push_back(button);
    }
    return false;
}

// The current page of `list`, the floor buttons (shown for a floor, hidden for a search)
// and the page buttons where there is a page before or after.
void CStaticTable::showPageWithControls(const ButtonList* list, bool floorButtons)
{
    // Has to come first, as only building the page shows whether another one follows.
    const bool more = showPage(list);
    for (CRoundButton2* button : m_vFloorButton)
        button->setVisible(floorButtons);
    // Both page buttons are null until AddPageButton has run, and showing a floor before that is
    // allowed.
    if (m_pPageUp)
        m_pPageUp->setVisible(m_nCurrentPage != 0);
    if (m_pPageDown)
        m_pPageDown->setVisible(more);
    if (parentWidget())
        parentWidget()->repaint();
}

void CStaticTable::ShowFloor()
{
    QV_GUARD_VOID("CStaticTable::ShowFloor", [&] {
        showPageWithControls(currentList(), true);
    });
}

void CStaticTable::ShowTables()
{
    QV_GUARD_VOID("CStaticTable::ShowTables", [&] {
        showPageWithControls(&m_d_SearchList, false);
    });
}

void CStaticTable::FloorSwitch(int index)
{
    QV_GUARD_VOID("CStaticTable::FloorSwitch", [&] {
        m_nCurrentFloor = index;
        m_nCurrentPage = 0;
        // Page buttons are rebuilt only when coming back from a search, because the two modes put
        // them on different rows. The mode is set first, as AddPageButton reads it.
        if (!m_bFloorMode) {
            m_bFloorMode = true;
            AddPageButton();
        }
        ShowFloor();
    });
}

void CStaticTable::ShowTableByTableIdOrTableName(const QString& text)
{
    QV_GUARD_VOID("CStaticTable::ShowTableByTableIdOrTableName", [&] {
        std::deque<TableInfo> tables;
        {
            // The block ends this CDBSelect before InitTableShowButtonByTables opens its own.
            CDBSelect db;
            // A search that could not be read leaves the floor's buttons, and the clicks on
            // them, as they were.
            if (!db.SelectTablesByName(text, tables))
                return;
        }
        m_bFloorMode = false;
        m_nCurrentPage = 0;
        InitTableShowButtonByTables(tables, m_d_SearchList);
        // Reserves nothing under the grid, since the floor buttons are hidden during a search and
        // their band can hold tables.
        LayoutTableButtons(m_d_SearchList, m_metrics, 0);
        AddPageButton();
        ShowTables();
    });
}

void CStaticTable::OnTableSwitch(int id)
{
    QV_GUARD_VOID("CStaticTable::OnTableSwitch", [&] {
        const ButtonList* list = currentList();
        const int index = id - kFirstTableButtonId;
        // Drops a click whose id no longer fits the list, or for which there is no current floor.
        if (!list || index < 0 || index >= static_cast<int>(list->size()))
            return;
        const ButtonInfo& record = (*list)[static_cast<size_t>(index)];
        if (QWidget* parent = parentWidget())
            QCoreApplication::postEvent(parent,
                                        new BoardMessageEvent(UserMessage(), static_cast<quintptr>(record.id), 0));
    });
}

void CStaticTable::OnFloorSwitch(int id)
{
    QV_GUARD_VOID("CStaticTable::OnFloorSwitch", [&] {
        // An id outside the floor range changes nothing; the current view stays.
        if (const std::optional<int> floor = FloorForButton(id))
            FloorSwitch(*floor);
    });
}

void CStaticTable::OnBnClickedButtonPageUp()
{
    QV_GUARD_VOID("CStaticTable::OnBnClickedButtonPageUp", [&] {
        // There is no lower check here: the button is hidden on page 0, and that keeps the page
        // from going negative.
        --m_nCurrentPage;
        if (m_bFloorMode)
            ShowFloor();
        else
            ShowTables();
    });
}

void CStaticTable::OnBnClickedButtonPageDown()
{
    QV_GUARD_VOID("CStaticTable::OnBnClickedButtonPageDown", [&] {
        // The upper end is kept the same way: the button is visible only while showPage has
        // reported a later page.
        ++m_nCurrentPage;
        if (m_bFloorMode)
            ShowFloor();
        else
            ShowTables();
    });
}

// Runs at the start of each showPage, so a table button must not cause a redraw directly from its
// own click, which would delete the sender. Clearing the vector leaves no dangling pointers
// behind.
void CStaticTable::destroyTableButtons()
{
    for (CRoundButton2* button : m_vTableButton) {
        button->hide();
        delete button;
    }
    m_vTableButton.clear();
}

void CStaticTable::destroyFloorButtons()
{
    for (CRoundButton2* button : m_vFloorButton)
        delete button;
    m_vFloorButton.clear();
}

void CStaticTable::destroyPageButtons()
{
    delete m_pPageUp;
    delete m_pPageDown;
    // The null values matter: showPageWithControls tests them, and a second call then deletes
    // nothing.
    m_pPageUp = nullptr;
    m_pPageDown = nullptr;
}
