/*
 * Runs a modal, frameless dialog in two modes: a picker of tables, and two lists with the served
 * and unserved lines of one table's order. A pick arrives as a posted event, hides the picker,
 * reads the order from the database and fills the lists; from there the selected rows can be
 * reprinted, or served ones put back, and Back returns to the picker. The first show event does
 * the set-up in a fixed order, since later steps use the scale factors and list width worked out
 * by the first. m_bListShown holds the mode, m_d_TableOrderDetail the lines behind the list rows,
 * and m_head the order's texts for the tickets. An application-wide event filter feeds F2, Enter
 * and Esc into the same handlers as the buttons.
 */
#include "tables/TableDlg.h"

#include "app/Guard.h"
#include "app/LanguageTable.h"
#include "app/Log.h"
#include "app/TextNumbers.h"
#include "board/QuorvelDlg.h"
#include "controls/ControlFonts.h"
#include "controls/ListCtrlCl.h"
#include "controls/MessageBox.h"
#include "controls/RoundButton2.h"
#include "db/DBSelect.h"
#include "db/ProgramTables.h"
#include "tables/StaticTable.h"

#include <QApplication>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QThread>

#include <cmath>

using namespace qv::tables;

namespace {
// Written as red, green and blue without an alpha byte: QColor's constructor from QRgb ignores
// alpha and gives an opaque colour.
constexpr QRgb kWhite = 0xFFFFFF;
constexpr QRgb kBackground = 0x343434;
constexpr QRgb kCellBackground = 0xE9E9E9;
constexpr QRgb kCellText = 0x343434;
const char* const kPictureFailure = "Failed on loading pirctures, please check whether the pictures are damaged.";

// Font heights here mean the height of a text line, as the list rows and buttons are sized
// for: the largest font whose line fits `height` (and whose `text`, when given, fits `width`).
QFont fittedFont(int height, const QString& text = {}, int width = 0)
{
    // Counts down from `height` in steps of one and stops at the first size that fits. Size 6 is
    // the floor and is returned even when the text is still too wide. A height of 6 or less skips
    // the loop: 5 gives size 5, and 0 or a negative height gives size 1.
    int size = std::max(1, height);
    for (; size > 6; --size) {
        const QFontMetrics metrics(controls::MakeYaHeiFont(size, QFont::Normal));
        if (metrics.height() <= height && (width <= 0 || metrics.horizontalAdvance(text) <= width))
            break;
    }
    return controls::MakeYaHeiFont(size, QFont::Normal);
}
}  // namespace

// Builds the controls and connects them, but places and fills nothing: sizes, pictures, captions
// and columns wait for the first show, when the caller has set m_strWindowStart and m_nPrintCount.
CTableDlg::CTableDlg(QWidget* parent, TableDlgEnvironment environment) : QDialog(parent), m_env(std::move(environment))
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    setObjectName(QStringLiteral("131"));
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(kBackground));
    setPalette(p);

    // The control id, written as text, becomes the object name, which is how button() finds it
    // again. Without a focus policy a click on a button leaves the keyboard focus where it was, so
    // typing goes on in the search box.
    auto makeButton = [this](int id) {
        auto* button = new CRoundButton2(this);
        button->setObjectName(QString::number(id));
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    m_btnLabel = makeButton(IDC_STATIC_SEARCH);
    m_editSearch = new QLineEdit(this);
    m_editSearch->setObjectName(QString::number(IDC_EDIT_SEARCH));
    m_btnQuery = makeButton(IDC_BUTTON_QUERY);
    m_btnPrint = makeButton(IDC_BUTTON_PRINT);
    m_btnUndo = makeButton(IDC_BUTTON_UNDO);
    m_btnBack = makeButton(IDC_BUTTON_BACK);
    m_btnCancel = makeButton(IDCANCEL);
    m_listServed = new CListCtrlCl(this);
    m_listServed->setObjectName(QString::number(IDC_LIST_SERVED));
    m_listUnserved = new CListCtrlCl(this);
    m_listUnserved->setObjectName(QString::number(IDC_LIST_UNSERVED));

    connect(m_btnQuery, &QAbstractButton::clicked, this, &CTableDlg::Showtables);
    connect(m_btnPrint, &QAbstractButton::clicked, this, &CTableDlg::OnBnClickedButtonPrint);
    connect(m_btnBack, &QAbstractButton::clicked, this, &CTableDlg::OnBnClickedButtonBack);
    connect(m_btnUndo, &QAbstractButton::clicked, this, &CTableDlg::OnBnClickedButtonUndo);
    connect(m_btnCancel, &QAbstractButton::clicked, this, &CTableDlg::OnCancel);

    // Keys reach the dialog whichever of its controls has the focus (the lists and the
    // search box would keep F2, Enter and Esc for themselves).
    qApp->installEventFilter(this);
}

// The buttons show the dialog's pictures without owning them: they go first.
CTableDlg::~CTableDlg()
{
    // Removed first, so no key press is handled while the controls are being deleted. The deletes
    // below cannot be left to the QWidget destructor: it deletes children only after this class's
    // members, the pictures among them, are gone. A child deleted here leaves its parent's list,
    // so it is not deleted twice, and a picker that was never made is null, which delete accepts.
    qApp->removeEventFilter(this);
    delete m_pStaticTable;
    for (CRoundButton2* button : {m_btnLabel, m_btnQuery, m_btnPrint, m_btnUndo, m_btnBack, m_btnCancel})
        delete button;
}

// Null when no button has that id. The search covers direct children only, so buttons inside the
// picker panel are not returned even if one has the same object name.
CRoundButton2* CTableDlg::button(int id) const
{
    return findChild<CRoundButton2*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

int CTableDlg::DoModal() { return exec(); }

void CTableDlg::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_bInitialised)
        OnInitDialog();
}

// Sets up the dialog once; a further call returns true without doing anything.
bool CTableDlg::OnInitDialog()
{
    if (m_bInitialised)
        return true;
    // Set before the work rather than after it, so another show event, even one arriving during
    // the set-up, cannot make a second picker or insert the columns twice.
    m_bInitialised = true;
    return QV_GUARD("CTableDlg::OnInitDialog", false, [&] {
        QV_INFO("TableDlg", "OnInitDialog start");
        // Must come first: it sets m_fScaleX and m_fScaleY, used by the next steps and by the
        // picker's rectangle, and m_nListWidth, from which the column widths are derived. The
        // button heights it sets also limit the caption fonts.
        SetControlPos();
        BeautifyButton();
        InitialList();
        ServingListInsertColumn();

        const QRect client = rect();
        // A QRect made from two points includes both of them, hence the -1 at the right and
        // bottom. At 1920 x 1080 the corners are (100, 200) and (1819, 979), which makes the
        // picker 1720 wide and 780 high.
        const QRect pickerRect(
            QPoint(client.left() + static_cast<int>(100 * m_fScaleX), client.top() + static_cast<int>(200 * m_fScaleY)),
            QPoint(client.left() + client.width() - static_cast<int>(100 * m_fScaleX) - 1,
                   client.top() + client.height() - static_cast<int>(100 * m_fScaleY) - 1));
        // The picker needs its layout and the order window start before it reads the floors, and
        // the floors before one can be shown, so these calls keep this order.
        m_pStaticTable = new CStaticTable;
        m_pStaticTable->Create(GetText(146), pickerRect, this, kPickerId);
        m_pStaticTable->InitLayout(pickerRect.width(), pickerRect.height(), m_fScaleX, m_fScaleY, m_strWindowStart);
        m_pStaticTable->SelectAllTable();
        m_pStaticTable->FloorSwitch(0);

        UnablePrintButton();
        focusSearch();
        QV_INFO("TableDlg", "OnInitDialog end");
        return true;
    });
}

// Covers the owner's window, frame included, and lays out the controls from numbers meant for 1920
// x 1080. Without a parent the dialog keeps the size it has. Some margins and gaps (the 100, 10
// and 4 pixels) are not scaled.
void CTableDlg::SetControlPos()
{
    QV_GUARD_VOID("CTableDlg::SetControlPos", [&] {
        if (QWidget* owner = parentWidget())
            setGeometry(owner->window()->frameGeometry());
        const int W = width();
        const int H = height();
        m_fScaleX = W / 1920.0;
        m_fScaleY = H / 1080.0;
        const int bw = static_cast<int>(146 * m_fScaleX);
        const int bh = static_cast<int>(46 * m_fScaleY);
        const int y = static_cast<int>(100 * m_fScaleY);
        const int x0 = static_cast<int>(100 + 40 * m_fScaleX);
        const int lw = static_cast<int>(320 * m_fScaleX);
        m_btnLabel->setGeometry(x0, y, lw, bh);
        // From here x is the left edge of the control last placed. At full scale the search box is
        // at 460, the three buttons at 616, 772 and 928, Back at 1084 with double width, and
        // Cancel at 1386, 10 pixels after Back ends.
        int x = x0 + lw;
        m_editSearch->setGeometry(x, y, bw, bh);
        for (CRoundButton2* button : {m_btnQuery, m_btnPrint, m_btnUndo}) {
            x += bw + 10;
            button->setGeometry(x, y, bw, bh);
        }
        m_btnBack->setGeometry(x + bw + 10, y, 2 * bw, bh);
        m_btnCancel->setGeometry(x + 3 * bw + 20, y, bw, bh);

        // Two lists side by side between margins of 100 with a gap of 4: a width of 1920 gives
        // (1920 - 204) / 2 = 858 for each, so the second list starts at 962.
        m_nListWidth = (W - 100 - 100 - 4) / 2;
        const int listTop = static_cast<int>(200 * m_fScaleY);
        const int listHeight = static_cast<int>(H - 200 * m_fScaleY - 100);
        m_listServed->setGeometry(100, listTop, m_nListWidth, listHeight);
        m_listUnserved->setGeometry(100 + m_nListWidth + 4, listTop, m_nListWidth, listHeight);
    });
}

// Returns the address of the member it was given, also after a failed load: the operator gets a
// message, and the button then gets an empty image rather than a null pointer. The image has to
// stay in place as long as a button shows it.
QImage* CTableDlg::checkedPicture(QImage& image, const QString& path)
{
    if (!image.load(path))
        ShowPlainMessage(QString::fromLatin1(kPictureFailure));
    return &image;
}

void CTableDlg::BeautifyButton()
{
    QV_GUARD_VOID("CTableDlg::BeautifyButton", [&] {
        QImage* button = checkedPicture(m_imgButton, QStringLiteral("./Icon/Button.png"));
        QImage* buttonPressed = checkedPicture(m_imgButtonPressed, QStringLiteral("./Icon/Button_.png"));
        QImage* button2 = checkedPicture(m_imgButton2, QStringLiteral("./Icon/Button2.png"));
        QImage* button2Pressed = checkedPicture(m_imgButton2Pressed, QStringLiteral("./Icon/Button2_.png"));
        QImage* label = checkedPicture(m_imgStatic, QStringLiteral("./Icon/StaticTable.png"));
        QImage* labelPressed = checkedPicture(m_imgStaticPressed, QStringLiteral("./Icon/StaticTable_.png"));

        struct Dress {
            CRoundButton2* button;
            QImage* normal;
            QImage* pressed;
            QString caption;
        };
        const Dress dresses[] = {
            {m_btnLabel, label, labelPressed, GetText(145) + QStringLiteral("  ")},
            {m_btnQuery, button, buttonPressed, GetText(141)},
            {m_btnPrint, button, buttonPressed, GetText(142)},
            {m_btnUndo, button2, button2Pressed, GetText(208)},
            {m_btnBack, button2, button2Pressed, GetText(143)},
            {m_btnCancel, button2, button2Pressed, GetText(144)},
        };
        for (const Dress& d : dresses) {
            d.button->SetImages(d.normal, d.pressed, false);
            d.button->SetTextColors(kWhite, kWhite);
            // At most the design size; smaller only as far as the caption needs to fit.
            d.button->SetButtonFont(fittedFont(std::min(static_cast<int>(40 * m_fScaleX), d.button->height()), d.caption,
                                               d.button->width() - 8));
            d.button->setText(d.caption);
            d.button->SetStale();
            d.button->update();
        }
        // The search label is a button only for its looks; disabled, it takes no clicks.
        m_btnLabel->setEnabled(false);
        // With Cancel hidden the operator leaves by Back or Esc, which close the dialog when the
        // lists are not shown.
        m_btnCancel->hide();

        m_searchFont = fittedFont(m_editSearch->contentsRect().height());
        m_editSearch->setFont(m_searchFont);
    });
}

// Empties both lists, sets their row height and font, and hides them until a table is picked. The
// font is given as a pixel size, which fittedFont derives from the wanted line height.
void CTableDlg::InitialList()
{
    QV_GUARD_VOID("CTableDlg::InitialList", [&] {
        for (CListCtrlCl* list : {m_listServed, m_listUnserved}) {
            list->DeleteAllRowsAndColumns();
            list->InitListLook(static_cast<int>(46 * m_fScaleX));
            list->SetFontHeight(fittedFont(static_cast<int>(36 * m_fScaleX + 0.5)).pixelSize());
            list->SetFontWidth(0);
            list->hide();
        }
    });
}

void CTableDlg::ServingListInsertColumn()
{
    QV_GUARD_VOID("CTableDlg::ServingListInsertColumn", [&] {
        // Widths are shares of a list 175 wide, and a narrower list is treated as if it had that
        // width. For 858, f is about 4.9 and w is 122; the description gets 244, and column 0
        // takes the remaining 248 less the frame, including what the rounding down left over.
        const float f = m_nListWidth > 175 ? static_cast<float>(m_nListWidth) / 175.0f : 1.0f;
        const int w = static_cast<int>(25 * f);
        for (CListCtrlCl* list : {m_listServed, m_listUnserved}) {
            // The two lists differ in the title of their third column only.
            const bool served = list == m_listServed;
            // The list's frame is inside its width: column 0 leaves room for it, so the
            // columns fill the list without a scroll bar.
            // The description column holds a line's condiments too: it gets room of its own.
            const int description = 2 * w;
            list->InsertColumn(0, GetText(147), m_nListWidth - 3 * w - description - 2 * list->frameWidth());
            list->InsertColumn(1, GetText(148), w);
            list->InsertColumn(2, GetText(served ? 149 : 152), w);
            list->InsertColumn(3, GetText(150), w);
            list->InsertColumn(4, GetText(151), description);
            list->header()->SetFontHeight(fittedFont(static_cast<int>(36 * m_fScaleX)).pixelSize());
            list->header()->SetFontWidth(0);
        }
    });
}

// Selects the whole text, so the next key typed replaces the old search instead of adding to it.
void CTableDlg::focusSearch()
{
    m_editSearch->setFocus(Qt::OtherFocusReason);
    m_editSearch->selectAll();
}

// Goes to the picker: reached from the Query button, from Enter, and from Back while the lists are
// shown. It reads the search box anew each time, so going back from a table found by a search
// repeats that search, while an empty box shows floor 0.
void CTableDlg::Showtables()
{
    QV_GUARD_VOID("CTableDlg::Showtables", [&] {
        // Cleared here so that the next Back closes the dialog instead of coming here again.
        m_bListShown = false;
        m_listServed->hide();
        m_listUnserved->hide();
        m_strSearch = m_editSearch->text();
        QV_INFO("TableDlg", "Showtables " << (m_strSearch.isEmpty() ? QStringLiteral("floor 0") : m_strSearch));
        if (m_pStaticTable) {
            if (!m_strSearch.isEmpty())
                m_pStaticTable->ShowTableByTableIdOrTableName(m_strSearch);
            else
                m_pStaticTable->FloorSwitch(0);
            m_pStaticTable->show();
        }
        UnablePrintButton();
        focusSearch();
    });
}

bool CTableDlg::event(QEvent* e)
{
    // The message's number is obtained at run time, so it is compared here rather than being a
    // case label. The cast relies on events of this type being BoardMessageEvent objects. Other
    // events must go on to QDialog, which calls showEvent and paintEvent from there.
    if (e->type() == CStaticTable::UserMessage()) {
        const auto* message = static_cast<const BoardMessageEvent*>(e);
        OnShowServingEvent(message->wParam, message->lParam);
        return true;
    }
    return QDialog::event(e);
}

// Switches from the picker to the lists for the table whose id came in wParam; the second
// parameter is not used and the result is 0 in every case.
long CTableDlg::OnShowServingEvent(quintptr tableId, qintptr)
{
    QV_GUARD_VOID("CTableDlg::OnShowServingEvent", [&] {
        if (m_pStaticTable)
            m_pStaticTable->hide();
        RestorePrintButton();
        ShowServingInfo(static_cast<int>(tableId));
        // Kept so that Undo can read the same table again after its updates.
        m_nCurrentTableId = static_cast<int>(tableId);
        QV_INFO("TableDlg", "table " << m_nCurrentTableId << ": served " << m_listServed->GetItemCount()
                                     << ", unserved " << m_listUnserved->GetItemCount());
        focusSearch();
    });
    return 0;
}

// Deletes the rows but keeps the columns, which are inserted only once, during the set-up. Used
// for a newly picked table and again after Undo.
void CTableDlg::ShowServingInfo(int tableId)
{
    QV_GUARD_VOID("CTableDlg::ShowServingInfo", [&] {
        m_listServed->DeleteAllRows();
        m_listUnserved->DeleteAllRows();
        GetTableServingInfoFromSql(tableId);
        ShowTableServingByList();
    });
}

void CTableDlg::GetTableServingInfoFromSql(int tableId)
{
    QV_GUARD_VOID("CTableDlg::GetTableServingInfoFromSql", [&] {
        CDBSelect db;
        std::deque<OrderHeadInfo> heads;
        db.SelectOrderHeadsOfTable(QString::asprintf("%d", tableId), m_strWindowStart, heads);
        // Cleared before the check for an order, so a table without one shows two empty lists and
        // not the lines of the table picked before.
        m_d_TableOrderDetail.clear();
        if (heads.empty())
            return;
        // Only one order is shown, the first of the result; this relies on the query putting the
        // newest at the front.
        const OrderHeadInfo& newest = heads.front();
        db.SelectOrderLinesOfOrder(newest.order_head_id, m_strWindowStart, m_d_TableOrderDetail);
        m_head = HeadTextsOf(newest);
        EraseCondiment(m_d_TableOrderDetail);
    });
}

void CTableDlg::EraseCondiment(OrderDetailList& lines)
{
    QV_GUARD_VOID("CTableDlg::EraseCondiment", [&] {
        std::deque<QString> condimentIds;
        CDBSelect db;
        db.SelectAllCondimentFromMenu_Item(condimentIds);
        // A cook needs the condiments: their names go ahead of the dish's description.
        AttachCondiments(lines, condimentIds);
        EraseCondimentLines(lines, condimentIds);
    });
}

// Adds one row per ServingRow to the list its `served` flag names. It does not empty the lists
// itself, so ShowServingInfo deletes the old rows first.
void CTableDlg::ShowTableServingByList()
{
    QV_GUARD_VOID("CTableDlg::ShowTableServingByList", [&] {
        // Set even when there are no rows, so Back leads from an empty order to the picker too.
        m_bListShown = true;
        m_listServed->show();
        m_listUnserved->show();
        for (const ServingRow& row : ServingRows(m_d_TableOrderDetail)) {
            CListCtrlCl* list = row.served ? m_listServed : m_listUnserved;
            // Inserting at the current count appends, which keeps the order ServingRows gave. This
            // call already sets the text of column 0, so the loop gives that column its colours
            // only.
            const int index = list->InsertItem(list->GetItemCount(), row.cells[0]);
            for (int column = 0; column < 5; ++column) {
                if (column > 0)
                    list->SetItemText(index, column, row.cells[static_cast<size_t>(column)]);
                list->SetItemColor(index, column, kCellBackground);
                list->SetItemTextColor(index, column, kCellText);
            }
            // Ties the row to its order line: Undo compares this value with order_detail_id, and
            // GetListText hands it to ListRowItem.
            list->SetItemData(index, row.itemData);
        }
        m_btnPrint->setEnabled(true);
    });
}

// Turns the selected rows into ticket items, pairing each cell with its column title. With nothing
// selected `out` stays as it was, and the print handler takes an empty result as no ticket of that
// kind.
void CTableDlg::GetListText(CListCtrlCl* list, std::deque<TicketItem>& out)
{
    QV_GUARD_VOID("CTableDlg::GetListText", [&] {
        QStringList titles;
        for (int column = 0; column < list->GetColumnCount(); ++column)
            titles << list->GetColumnTitle(column);
        for (int row : list->GetSelectedRows()) {
            QStringList cells;
            for (int column = 0; column < list->GetColumnCount(); ++column)
                cells << list->GetItemText(row, column);
            out.push_back(
                ListRowItem(titles, cells, list->GetItemData(row), m_d_TableOrderDetail, qv::db::itemNameTable()));
        }
    });
}

// Reprints the selected rows of both lists. ReprintPlan decides the order of tickets, pauses and
// messages from four facts: the number of printers, the copies, and whether each list has a
// selected row. The loop only carries the steps out.
void CTableDlg::OnBnClickedButtonPrint()
{
    QV_GUARD_VOID("CTableDlg::OnBnClickedButtonPrint", [&] {
        std::deque<TicketItem> served;
        std::deque<TicketItem> unserved;
        GetListText(m_listServed, served);
        GetListText(m_listUnserved, unserved);
        // A printer hook that is not set counts as having no printers and ends in the same
        // message.
        const std::deque<PrinterInfo> printers = m_env.printers ? m_env.printers() : std::deque<PrinterInfo>{};
        if (printers.empty()) {
            ShowPlainMessage(GetText(166));
            focusSearch();
            return;
        }
        // Builds a complete ticket by value from the order's head texts and one list's items. Both
        // kinds carry the same labels, with the titles of both third columns (149 and 152); the
        // title and the items tell them apart.
        auto document = [&](const PrinterInfo& printer, const std::deque<TicketItem>& items, unsigned title,
                            bool last) {
            // The items carry the list's column titles, and ListRowItem's second name.
            return ServingTicket{.items = items,
                                 .serial = m_head.orderId,
                                 .tableName = m_head.tableName,
                                 .employee = m_head.employee,
                                 .guests = m_head.guests,
                                 .checkNumber = m_head.checkNumber,
                                 .checkName = m_head.checkName,
                                 .title = GetText(static_cast<int>(title)),
                                 .reprint = true,
                                 .labels = {GetText(147), BoardTicketLabels().name2, GetText(149), GetText(152),
                                            GetText(150), GetText(151)},
                                 .printer = printer,
                                 .last = last};
        };
        const auto plan =
            ReprintPlan(static_cast<int>(printers.size()), m_nPrintCount, !served.empty(), !unserved.empty());
        for (const ReprintStep& step : plan) {
            // Looked up for every step, also for a pause or a message, so the plan must give each
            // step an index below the printer count.
            const PrinterInfo& printer = printers[static_cast<size_t>(step.printer)];
            switch (step.kind) {
            case ReprintStep::NoCopies:
                ShowPlainMessage(GetText(165));
                break;
            case ReprintStep::Pause:
                if (m_env.pause)
                    m_env.pause(100);
                else
                    QThread::msleep(100);
                break;
            case ReprintStep::Served:
                if (m_env.sendServingTicket)
                    m_env.sendServingTicket(document(printer, served, 197, step.last));
                break;
            case ReprintStep::Unserved:
                if (m_env.sendServingTicket)
                    m_env.sendServingTicket(document(printer, unserved, 198, step.last));
                break;
            }
        }
        QV_INFO("TableDlg", "reprint: served " << served.size() << ", unserved " << unserved.size() << ", printers "
                                               << printers.size() << ", copies " << m_nPrintCount);
        focusSearch();
    });
}

// Takes the selected served rows back in the database, then reads the table again. Rows selected
// in the unserved list are ignored.
void CTableDlg::OnBnClickedButtonUndo()
{
    QV_GUARD_VOID("CTableDlg::OnBnClickedButtonUndo", [&] {
        // Points into m_d_TableOrderDetail, which ShowServingInfo refills; the pointers must not
        // be used after that call.
        std::vector<const OrderDetailInfo*> lines;
        for (int row : m_listServed->GetSelectedRows()) {
            const qint64 id = m_listServed->GetItemData(row);
            // Only lines this dialog read: each goes back in the table it came from, and only
            // while it is still as shown here.
            for (const OrderDetailInfo& line : m_d_TableOrderDetail)
                if (qv::ToInt(line.order_detail_id) == id) {
                    lines.push_back(&line);
                    break;
                }
        }
        QV_INFO("TableDlg", "undo: " << lines.size() << " selected served rows");
        if (lines.empty())
            return;
        // Counts failures and lines that were no longer as shown; however many there are, the
        // operator gets one message. With three lines chosen and a failure on the second, the
        // first stays undone, the third is not tried and the count is 1.
        int unchanged = 0;
        {
            CDBSelect db;
            for (const OrderDetailInfo* line : lines) {
                bool changed = false;
                // The quantity goes in without its sign, so -2 and 2 both become 2. Together with
                // the end time as read it is handed to the update, which reports through `changed`
                // whether the line was altered.
                const float served = static_cast<float>(std::abs(qv::ToDouble(line->ready_qty)));
                if (!db.UpdateOrder_detail_undo(line->fromHistory, line->order_detail_id, served, line->end_time,
                                                &changed)) {
                    QV_INFO("TableDlg", "undo " << (line->fromHistory ? "history " : "") << line->order_detail_id
                                                << " failed");
                    ++unchanged;
                    break;  // the database is away: the rest is not tried
                }
                if (changed) {
                    QV_INFO("TableDlg", "undo " << (line->fromHistory ? "history " : "") << line->order_detail_id
                                                << " done");
                } else {
                    QV_INFO("TableDlg", "undo " << line->order_detail_id << " changed nothing: the line is no longer "
                                                << "as shown");
                    ++unchanged;
                }
            }
        }
        // Done after failures too, so the lists show what the database now holds and not what was
        // asked for.
        ShowServingInfo(m_nCurrentTableId);
        if (unchanged > 0)
            ShowMsgBoxOk(GetText(232));
    });
}

// Removes the columns as well, unlike ShowServingInfo, so it is for closing only: rows could not
// be shown properly again until ServingListInsertColumn had run.
void CTableDlg::clearLists()
{
    m_listServed->DeleteAllRowsAndColumns();
    m_listUnserved->DeleteAllRowsAndColumns();
}

void CTableDlg::OnBnClickedButtonBack()
{
    QV_GUARD_VOID("CTableDlg::OnBnClickedButtonBack", [&] {
        if (m_bListShown) {
            Showtables();
            return;
        }
        OnCancel();
    });
}

void CTableDlg::OnCancel()
{
    clearLists();
    // Calls the base class by name: a plain reject() would run the override below, which calls
    // OnCancel again without end.
    QDialog::reject();
}

// QDialog calls reject() itself when its window is closed, so that way out also empties the lists
// first.
void CTableDlg::reject() { OnCancel(); }

void CTableDlg::UnablePrintButton()
{
    QV_GUARD_VOID("CTableDlg::UnablePrintButton", [&] {
        m_btnPrint->setEnabled(false);
        // Undo only works on the rows of the table shown, so it waits for table mode too.
        m_btnUndo->setEnabled(false);
        // The grey pictures are loaded at the first use and then kept. The optionals are filled
        // before loading, so a picture that failed to load is not tried again, and its message is
        // not repeated, at each return to the picker.
        if (!m_imgGray) {
            m_imgGray.emplace();
            m_imgGrayPressed.emplace();
            checkedPicture(*m_imgGray, QStringLiteral("./Icon/ButtonGray.png"));
            checkedPicture(*m_imgGrayPressed, QStringLiteral("./Icon/ButtonGray_.png"));
        }
        for (CRoundButton2* button : {m_btnPrint, m_btnUndo}) {
            button->SetImages(&*m_imgGray, &*m_imgGrayPressed, false);
            button->SetStale();
            button->update();
        }
    });
}

// Gives both buttons their coloured pictures but enables only Undo. Print is enabled at the end of
// ShowTableServingByList, once the rows are in the lists.
void CTableDlg::RestorePrintButton()
{
    for (CRoundButton2* button : {m_btnPrint, m_btnUndo}) {
        button->SetImages(&m_imgButton2, &m_imgButton2Pressed, false);
        button->SetStale();
        button->update();
    }
    m_btnUndo->setEnabled(true);
}

// True means the key was used up and must not reach the control with the focus. Return and the
// keypad's Enter are separate keys in Qt, so both are listed.
bool CTableDlg::PreTranslateKey(int key)
{
    switch (key) {
    case Qt::Key_F2:
        OnBnClickedButtonPrint();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Showtables();
        return true;
    case Qt::Key_Escape:
        OnBnClickedButtonBack();
        return true;
    default:
        return false;
    }
}

bool CTableDlg::eventFilter(QObject* watched, QEvent* e)
{
    // The filter sits on the application and sees the events of its other objects too, so it
    // checks for a widget before the cast and acts only while the dialog is visible.
    if (e->type() == QEvent::KeyPress && watched->isWidgetType() && isVisible()) {
        auto* widget = static_cast<QWidget*>(watched);
        // isAncestorOf is true only within the same window, so a message box keeps its own Enter
        // and Esc even if this dialog is its parent.
        if (widget == this || isAncestorOf(widget))
            return PreTranslateKey(static_cast<QKeyEvent*>(e)->key());
    }
    return QDialog::eventFilter(watched, e);
}

void CTableDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(kBackground));
}
