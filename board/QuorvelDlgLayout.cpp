// CQuorvelDlg: the controls, their places (SetControlPos) and their dress (BeautifyButton).
#include "board/QuorvelDlg.h"

#include "app/LanguageTable.h"
#include "app/Log.h"
#include "board/BoardLayout.h"
#include "board/ControlIds.h"
#include "controls/ControlFonts.h"
#include "controls/RoundButton2.h"
#include "controls/TextFit.h"

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

using namespace board;
using namespace board::layout;

namespace {
// Creates the board's fixed widgets hidden, then places, shows and dresses them in separate steps.
// Later steps find a widget by the object name that ids::name gives for its id, so createControls
// has to run before SetControlPos and BeautifyButton. SetControlPos sets geometry from the skin's
// layout and the client size; BeautifyButton then loads the pictures and sets captions and fonts,
// measuring captions against the widths already set. Both finish by fitting the page numbers and
// the search label, because those fits depend on geometry and font together.
const char* const kModule = "QuorvelDlg";

// The picture pairs of a skin, in the order they are loaded and tested.
enum Pair { kLabel, kDish, kF3, kF5, kNormal, kUp, kDown, kDishWarn, kOrder, kPairCount };
// Indexed by Pair, so both lists must keep the same order. Each name stands for two files:
// "btn_f3" gives btn_f3.png and, for the pressed state, btn_f3_.png.
const char* const kPairFiles[kPairCount] = {"btn_label", "DishImage", "btn_f3", "btn_f5", "btn_normal",
                                            "btn_up", "btn_down", "DishImage_warn", "OrderImage"};

// Fixed buttons: id, picture pair, caption text id (0: no caption).
struct FixedButton {
    int id;
    // A Pair value, used as the index into kPairFiles and m_pictures.
    int pair;
    unsigned textId;
};
// Drives both creation and dressing. A new row still needs its click handler in createControls,
// its rectangle in FixedControls() and, if it is to be visible from the start, its id in the show
// list of SetControlPos.
const FixedButton kFixedButtons[] = {
    {ids::kViewAll, kLabel, 220},
    {ids::kViewTimeout, kLabel, 137},
    {ids::kViewAddDish, kLabel, 138},
    {ids::kViewTakeout, kLabel, 140},
    {ids::kReport, kNormal, 341},
    {ids::kRefresh, kF5, 131},
    {ids::kSettings, kNormal, 130},
    {ids::kClose, kNormal, 134},
    {ids::kSelectAllTables, kNormal, 213},
    {ids::kBatchServing, kF3, 132},
    {ids::kCompleteTables, kNormal, 214},
    {ids::kSelectAllTableDishes, kNormal, 213},
    {ids::kCompleteTableDishes, kNormal, 214},
    {ids::kDishPrev, kUp, 0},
    {ids::kTablePrev, kUp, 0},
    {ids::kOrderHeadPrev, kUp, 0},
    {ids::kTableDishPrev, kUp, 0},
    {ids::kDishNext, kDown, 0},
    {ids::kTableNext, kDown, 0},
    {ids::kOrderHeadNext, kDown, 0},
    {ids::kTableDishNext, kDown, 0},
};

const int kStatics[] = {ids::kSearchLabel, ids::kTablesLabel, ids::kSelectedDishLine, ids::kDishPage,
                        ids::kTablePage, ids::kOrderHeadPage, ids::kTableDishPage};
}  // namespace

// The parent owns the button. It takes no keyboard focus, so a click on it leaves the focus in the
// search edit.
CRoundButton2* CQuorvelDlg::makeButton(int id, QWidget* parent)
{
    auto* button = new CRoundButton2(parent);
    button->setObjectName(ids::name(id));
    button->setFocusPolicy(Qt::NoFocus);
    button->hide();
    return button;
}

QLabel* CQuorvelDlg::makeStatic(int id)
{
    auto* label = new QLabel(this);
    label->setObjectName(ids::name(id));
    // White text on a transparent background: the board's picture shows through.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    label->setAutoFillBackground(false);
    label->setAttribute(Qt::WA_TranslucentBackground);
    // Captions are shown character for character; a "<" in a text is not taken for markup.
    label->setTextFormat(Qt::PlainText);
    label->hide();
    return label;
}

// Widgets come first and connections after, since the connections look the buttons up by name.
// Each widget is hidden explicitly, otherwise Qt would show it together with the dialog before it
// has a place.
void CQuorvelDlg::createControls()
{
    m_editSearch = new QLineEdit(this);
    m_editSearch->setObjectName(ids::name(ids::kSearchEdit));
    m_editSearch->hide();
    // textChanged also fires when the program changes the text, so the clear() after serving a
    // dish passes through here too.
    connect(m_editSearch, &QLineEdit::textChanged, this, [this] { OnEditChangeSearch(); });

    for (const FixedButton& b : kFixedButtons) makeButton(b.id, this);
    makeButton(ids::kShowAllDesk, this);  // reached through F4 only; never placed or shown
    for (int id : kStatics) makeStatic(id);
    for (int id : {ids::kDishPage, ids::kTablePage, ids::kOrderHeadPage, ids::kTableDishPage})
        findChild<QLabel*>(ids::name(id))->setAlignment(Qt::AlignCenter);

    // The id must already have gone through makeButton. With the dialog as context object, the
    // connection ends when the dialog is destroyed.
    auto onClick = [this](int id, auto handler) {
        connect(findChild<CRoundButton2*>(ids::name(id)), &QAbstractButton::clicked, this, handler);
    };
    onClick(ids::kViewAll, [this] { ShowView(board::kAllView); });
    onClick(ids::kViewTimeout, [this] { ShowView(board::kTimeoutView); });
    onClick(ids::kViewAddDish, [this] { ShowView(board::kAddDishView); });
    onClick(ids::kViewTakeout, [this] { ShowView(board::kTakeoutView); });
    onClick(ids::kReport, [this] { OnBnClickedReport(); });
    onClick(ids::kRefresh, [this] { OnBnClickedButtonRefresh(); });
    onClick(ids::kSettings, [this] { OnBnClickedSetsystem(); });
    onClick(ids::kClose, [this] { OnBnClickedClose(); });
    onClick(ids::kBatchServing, [this] { OnBnClickedBatchserving(); });
    onClick(ids::kShowAllDesk, [this] { OnBnClickedShowalldesk(); });
    onClick(ids::kSelectAllTables, [this] { OnBnClickedButtonSelectAll(); });
    onClick(ids::kCompleteTables, [this] { OnBnClickedButtonComplete(); });
    onClick(ids::kSelectAllTableDishes, [this] { OnBnClickedButtonSelectAll2(); });
    onClick(ids::kCompleteTableDishes, [this] { OnBnClickedButtonComplete2(); });
    // The page areas are numbered 0 dishes, 1 tables, 2 order heads, 3 dishes of a table;
    // areaPicture relies on the same numbers.
    onClick(ids::kDishPrev, [this] { PreviousPage(0); });
    onClick(ids::kDishNext, [this] { NextPage(0); });
    onClick(ids::kTablePrev, [this] { PreviousPage(1); });
    onClick(ids::kTableNext, [this] { NextPage(1); });
    onClick(ids::kOrderHeadPrev, [this] { PreviousPage(2); });
    onClick(ids::kOrderHeadNext, [this] { NextPage(2); });
    onClick(ids::kTableDishPrev, [this] { PreviousPage(3); });
    onClick(ids::kTableDishNext, [this] { NextPage(3); });
}

QFont CQuorvelDlg::operateFont() const
{
    QFont font = this->font();
    font.setFamilies(controls::YaHeiFamilies());
    // QFont does not accept a pixel size of zero or less, hence the lower bound of 1.
    font.setPixelSize(std::max(1, m_fontSizes.operate));
    return font;
}

QFont CQuorvelDlg::areaFont(int size) const
{
    QFont font;
    font.setFamilies(controls::YaHeiFamilies());
    font.setWeight(QFont::DemiBold);  // 600
    // The size is in design units and is scaled by the client height, so the area text follows the
    // window.
    font.setPixelSize(std::max(1, Y(m_nClientHeight, size)));
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

void CQuorvelDlg::fitPageNumbers()
{
    // The page-number statics are 20 design units square, less than one line of the shared
    // font at 1366 x 768: each grows around its centre to hold two digits.
    for (int id : {ids::kDishPage, ids::kTablePage, ids::kOrderHeadPage, ids::kTableDishPage}) {
        QLabel* label = findChild<QLabel*>(ids::name(id));
        // Starts from the design rectangle and not from the label's present geometry, so repeated
        // calls do not make the label grow further.
        const QRect design = FixedControlRect(id, m_nClientWidth, m_nClientHeight, m_bSkin1920);
        const QFontMetrics metrics(label->font());
        const QRect need = metrics.boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignCenter, QStringLiteral("88"));
        // With a 20 by 20 design box and "88" measuring 22 by 26, the label becomes 24 by 26; a
        // larger design box is kept as it is.
        QRect rect(0, 0, std::max(design.width(), need.width() + 2), std::max(design.height(), need.height()));
        rect.moveCenter(design.center());
        label->setGeometry(rect);
    }
}

void CQuorvelDlg::fitSearchLabel()
{
    // The search label's design box runs under the search edit: it ends where the edit
    // begins, its text set smaller (never below a readable size) or cut with "…" to fit.
    QLabel* label = findChild<QLabel*>(ids::name(ids::kSearchLabel));
    if (!label || !m_editSearch)
        return;
    QRect rect = label->geometry();
    // The gap before the edit scales with the width but is at least 2 pixels.
    const int end = m_editSearch->geometry().left() - std::max(2, X(m_nClientWidth, 6));
    // QRect::right() is the last pixel inside. With the edit at 200 and a gap of 6, end is 194 and
    // the label's last pixel becomes 193.
    if (rect.right() >= end)
        rect.setRight(end - 1);
    label->setGeometry(rect);
    // Fits the full caption from the language table, not the label's own text, which may already
    // have been cut by an earlier call.
    const controls::FittedText fitted =
        controls::FitOneLine(operateFont(), GetText(136), label->contentsRect().width() - label->margin() * 2);
    label->setFont(fitted.font);
    label->setText(fitted.text);
}

// With move false, dish buttons that do not exist yet are created; with move true, existing ones
// are only placed and dressed again.
void CQuorvelDlg::SetControlPos(bool move)
{
    const int W = m_nClientWidth;
    const int H = m_nClientHeight;
    for (const FixedControl& c : FixedControls()) {
        QWidget* control = findChild<QWidget*>(ids::name(c.id));
        if (!control) continue;
        control->setGeometry(Scale(m_bSkin1920 ? c.skin1920 : c.skin1366, W, H));
    }
    // Placed controls are visible except the page controls, which the areas show when needed.
    for (int id :
         {ids::kViewAll, ids::kViewTimeout, ids::kViewAddDish, ids::kViewTakeout, ids::kSearchLabel, ids::kSearchEdit,
          ids::kReport, ids::kRefresh, ids::kSettings, ids::kClose, ids::kTablesLabel, ids::kSelectAllTables,
          ids::kBatchServing, ids::kCompleteTables, ids::kSelectAllTableDishes, ids::kCompleteTableDishes})
        findChild<QWidget*>(ids::name(id))->show();

    const QFont font = areaFont(m_fontSizes.dish);
    for (int slot = 0; slot < board::kDishSlots; ++slot) {
        // A reference to the array entry, so a new button is stored in m_btnDish and a later call
        // does not create it twice.
        CRoundButton2*& button = m_btnDish[static_cast<size_t>(slot)];
        if (!move && !button) {
            button = makeButton(ids::kDishButtonFirst + slot, this);
            connect(button, &QAbstractButton::clicked, this,
                    [this, slot] { OnBnClickedDishButton(ids::kDishButtonFirst + slot); });
        }
        if (!button) continue;
        button->setGeometry(CellRect(Area::Dish, slot, W, H));
        // Before the first loadPictures these pointers are null; BeautifyButton hands the pictures
        // over again.
        button->SetImages(picture(kDish, false), picture(kDish, true), false);
        button->SetButtonFont(font);
        button->SetTextLinesMode(true);
        button->SetStale();
        button->update();
    }
    // The areas that scroll keep their buttons in their cells too.
    auto place = [&](Area area, std::vector<CRoundButton2*>& buttons) {
        // The index in the vector is the cell number, so a null entry leaves its cell empty.
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i]) buttons[i]->setGeometry(CellRect(area, static_cast<int>(i), W, H));
    };
    place(Area::Table, m_vTableButton);
    place(Area::OrderHead, m_vOrderHeadButton);
    place(Area::TableDish, m_vTableDishButton);
    // Must follow the placing loop, which puts the page numbers and the search label back to their
    // design boxes.
    fitPageNumbers();
    fitSearchLabel();
}

void CQuorvelDlg::loadPictures()
{
    const QDir folder(skinFolder());
    for (int pair = 0; pair < kPairCount; ++pair) {
        for (int pressed = 0; pressed < 2; ++pressed) {
            const QString file = QString::fromLatin1(kPairFiles[pair]) + (pressed ? "_" : "") + ".png";
            QImage image(folder.filePath(file));
            // Normal and pressed pictures alternate: kF5 is 3, so its pair sits at 6 and 7.
            auto& slot = m_pictures[static_cast<size_t>(pair * 2 + pressed)];
            // A failed load empties the slot, so no picture of a previously loaded skin remains in
            // it.
            if (image.isNull()) slot.reset();
            else slot = std::move(image);
        }
    }
    // One plain message for each picture that did not load, normal before pressed.
    for (const auto& slot : m_pictures)
        if (!slot) m_env.plainMessage(QStringLiteral("Failed on loading pirctures, please check whether the pictures are damaged."));
}

// Returns a pointer into m_pictures that the caller does not own, or null for an index out of
// range or a picture that did not load.
QImage* CQuorvelDlg::picture(int pair, bool pressed)
{
    if (pair < 0 || pair >= kPairCount) return nullptr;
    auto& slot = m_pictures[static_cast<size_t>(pair * 2 + (pressed ? 1 : 0))];
    return slot ? &*slot : nullptr;
}

QFont CQuorvelDlg::captionFontFor(const QString& caption, int buttonWidth) const
{
    // A caption that does not fit on one line would wrap and lose its second line (the
    // count of "超时 (144)" on a 1366 layout): only then the text is made smaller.
    QFont font = operateFont();
    const int room = buttonWidth - 4;
    // Shrinks one pixel at a time. With 96 pixels of room and a caption 105 wide at size 20, 100
    // at 19 and 95 at 18, the result is 18. It stops at kMinReadablePixels even if the caption is
    // still too wide.
    for (int size = font.pixelSize();
         size > controls::kMinReadablePixels && QFontMetrics(font).horizontalAdvance(caption) > room; --size)
        font.setPixelSize(size - 1);
    return font;
}

void CQuorvelDlg::dressFixedButton(int id, int pair, unsigned textId)
{
    auto* button = findChild<CRoundButton2*>(ids::name(id));
    if (!button) return;
    button->SetImages(picture(pair, false), picture(pair, true), false);
    button->SetTextColors(0xFFFFFF, 0xFFFFFF);
    if (textId) button->setText(GetText(static_cast<int>(textId)));
    // Comes after setText and uses the current width, so the button must have been placed before.
    button->SetButtonFont(captionFontFor(button->text(), button->width()));
    button->SetStale();
    button->update();
}

void CQuorvelDlg::BeautifyButton()
{
    QV_INFO(kModule, "BeautifyButton start ");
    // Has to come first: the dressing below takes its pictures from m_pictures.
    loadPictures();
    for (const FixedButton& b : kFixedButtons) dressFixedButton(b.id, b.pair, b.textId);
    // The dish grid was dressed before the pictures existed on the first call.
    for (CRoundButton2* button : m_btnDish)
        if (button) button->SetImages(picture(kDish, false), picture(kDish, true), false);
    const QFont shared = operateFont();
    m_editSearch->setFont(shared);
    // Gives the search label the full shared font too; fitSearchLabel below then reduces it where
    // needed, so it must stay after this loop.
    for (int id : kStatics) {
        QLabel* label = findChild<QLabel*>(ids::name(id));
        label->setFont(shared);
        label->update();
    }
    fitPageNumbers();
    fitSearchLabel();
    QV_INFO(kModule, "BeautifyButton end ");
}

QImage* CQuorvelDlg::areaPicture(int area, bool late, bool pressed)
{
    // Order heads have one picture pair, whether late or not.
    if (area == 2) return picture(kOrder, pressed);
    // The warning picture is for areas 0 and 1. A late dish in area 3 keeps the plain one:
    // areaPicture(3, true, false) gives DishImage, areaPicture(1, true, false) gives
    // DishImage_warn.
    if (late && area != 3) return picture(kDishWarn, pressed);
    return picture(kDish, pressed);
}
