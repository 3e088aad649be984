/*
 * A modal dialog that asks for one quantity and keeps it in m_fQuantity. The first show copies the
 * member into the edit, places the controls and then styles them. OK sends the text through
 * DoDataExchange and ParseQuantity; a refused text brings a prompt and leaves the dialog open, so
 * the member changes only on an accepted value. Cancel closes without touching it.
 */
#include "board/BatchServingDlg.h"

#include "app/ErrorLog.h"
#include "app/Guard.h"
#include "app/LanguageTable.h"
#include "controls/CellFont.h"
#include "controls/MessageBox.h"
#include "controls/RoundButton2.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

#include <charconv>
#include <cmath>
#include <string>

namespace {
// Template 130 is 288 x 168 dialog units; with the dialog font that is about 432 x 273 pixels.
constexpr int kDialogWidth = 432;
constexpr int kDialogHeight = 273;
// Compared with the truncated value, so 99999.5 is still accepted.
constexpr unsigned kMaxIntegerPart = 99999;

QStringList captionFamilies()
{
    return {QStringLiteral("微软雅黑"), QStringLiteral("Microsoft YaHei"), QStringLiteral("Noto Sans CJK SC")};
}
}  // namespace

CBatchServingDlg::CBatchServingDlg(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowSystemMenuHint);
    setModal(true);
    setObjectName(QStringLiteral("130"));

    m_edtQuantity = new QLineEdit(this);
    m_edtQuantity->setObjectName(QString::number(IDC_EDIT_QUANTITY));
    m_btnCaption = new CRoundButton2(this);
    m_btnCaption->setObjectName(QString::number(IDC_STATIC_CAPTION));
    m_btnOk = new QPushButton(this);
    m_btnOk->setObjectName(QString::number(IDOK));
    m_btnOk->setDefault(true);
    m_btnCancel = new QPushButton(this);
    m_btnCancel->setObjectName(QString::number(IDCANCEL));

    connect(m_edtQuantity, &QLineEdit::textChanged, this, &CBatchServingDlg::OnEnChangeEditQuantity);
    connect(m_btnOk, &QPushButton::clicked, this, &CBatchServingDlg::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &CBatchServingDlg::reject);

    // The resize event places all four controls, so they have to exist by now.
    resize(kDialogWidth, kDialogHeight);
}

// The caption button points at the dialog's pictures: it goes first.
CBatchServingDlg::~CBatchServingDlg()
{
    delete m_btnCaption;
    m_btnCaption = nullptr;
}

int CBatchServingDlg::DoModal()
{
    return exec();
}

void CBatchServingDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Show events come with every showing, but the set-up runs once. The flag is set beforehand so
    // that a show event arriving during OnInitDialog cannot start it again.
    if (!m_bInitialised) {
        m_bInitialised = true;
        OnInitDialog();
    }
}

void CBatchServingDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    SetControlPos();
}

void CBatchServingDlg::OnInitDialog()
{
    DoDataExchange(false);
    // Must come before BeautifyButton, which derives the edit and button font from the edit's
    // height.
    SetControlPos();
    BeautifyButton();
    // Focus on the edit with its whole text selected, so typing replaces the 0.
    m_edtQuantity->setFocus(Qt::OtherFocusReason);
    m_edtQuantity->selectAll();
}

// Accepts leading white space, an optional plus sign and then a number that reaches to the end of
// the text. On failure quantity is left as it was.
CBatchServingDlg::Exchange CBatchServingDlg::ParseQuantity(const QString& text, float& quantity)
{
    const std::string s = text.toStdString();
    size_t begin = 0;
    // std::from_chars skips no white space and takes no plus sign, so both are passed over by
    // hand: " +2.5" gives 2.5.
    while (begin < s.size() && std::isspace(static_cast<unsigned char>(s[begin])))
        ++begin;
    if (begin < s.size() && s[begin] == '+')
        ++begin;
    double value = 0.0;
    const char* first = s.data() + begin;
    const char* last = s.data() + s.size();
    const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    // Empty text, "2.5 " with its trailing space and "1,5" all end here; the parser knows only the
    // point, whatever the locale. So does 1e999, which is too large for a double.
    if (ec != std::errc() || end != last)
        return Exchange::NotANumber;
    // The limits apply to the float that will be stored. 99999.999 rounds to 100000 as a float and
    // is refused; 1e39 fits a double but becomes infinite here.
    const float asFloat = static_cast<float>(value);
    // The integer part read as unsigned: every value of -1 or less wraps far above the
    // limit, so only [0, 99999] passes; an infinite or NaN value has no integer part.
    if (!std::isfinite(asFloat))
        return Exchange::OutOfRange;
    const double integerPart = std::trunc(static_cast<double>(asFloat));
    // Truncation comes first, so -0.5 turns into -0.0, which is not below zero, and passes; -1
    // does not.
    if (integerPart < 0.0 || integerPart > kMaxIntegerPart)
        return Exchange::OutOfRange;
    quantity = asFloat;
    return Exchange::Ok;
}

QString CBatchServingDlg::PromptFor(Exchange result)
{
    switch (result) {
    case Exchange::NotANumber:
        return GetText(304);
    case Exchange::OutOfRange:
        return GetText(305);
    case Exchange::Ok: break;
    }
    return {};
}

// With save false the member goes to the edit, with save true the edit to the member. False is
// returned only for a text that was refused, after the user has been told.
bool CBatchServingDlg::DoDataExchange(bool save)
{
    if (!save) {
        // Six significant digits without trailing zeros: 0 shows as "0", 2.5 as "2.5" and 12345.67
        // as "12345.7".
        m_edtQuantity->setText(QString::asprintf("%.*g", 6, static_cast<double>(m_fQuantity)));
        return true;
    }
    // Parsed into a local, so a refused text leaves m_fQuantity alone.
    float quantity = 0.0f;
    const Exchange result = ParseQuantity(m_edtQuantity->text(), quantity);
    if (result != Exchange::Ok) {
        ShowPlainMessage(PromptFor(result));
        // Selects the refused text again, so the next key typed replaces it.
        m_edtQuantity->setFocus(Qt::OtherFocusReason);
        m_edtQuantity->selectAll();
        return false;
    }
    m_fQuantity = quantity;
    return true;
}

// The only way to IDOK: without a valid quantity done is not called and the dialog stays open.
void CBatchServingDlg::accept()
{
    if (DoDataExchange(true))
        done(IDOK);
}

// QDialog sends the Escape key here too, so it ends with IDCANCEL like the button.
void CBatchServingDlg::reject()
{
    done(IDCANCEL);
}

void CBatchServingDlg::SetControlPos()
{
    QV_GUARD_VOID("CBatchServingDlg::SetControlPos", [&] {
        const int W = width();
        const int H = height();
        // At 432 x 273 the edit lies at (127, 113) and the caption directly above it at y 67. OK
        // starts at x 53 and Cancel at 248, both at y 200, which leaves 65 pixels between them.
        m_edtQuantity->setGeometry((W - 177) / 2, (H - 46) / 2, 177, 46);
        m_btnCaption->setGeometry(0, (H - 46) / 2 - 46, W, 46);
        m_btnOk->setGeometry((2 * W - 650) / 4, H - 46 - H / 10, 130, 46);
        m_btnCancel->setGeometry((2 * W + 130) / 4, H - 46 - H / 10, 130, 46);
        for (QWidget* w : {static_cast<QWidget*>(m_edtQuantity), static_cast<QWidget*>(m_btnCaption),
                           static_cast<QWidget*>(m_btnOk), static_cast<QWidget*>(m_btnCancel)})
            w->update();
    });
}

void CBatchServingDlg::BeautifyButton()
{
    QV_GUARD_VOID("CBatchServingDlg::BeautifyButton", [&] {
        // A missing picture is reported but does not stop the set-up: fonts and texts are still
        // applied below.
        if (!m_imgCaption.load(QStringLiteral("./Icon/BtnStatic.png")))
            ShowPlainMessage(QStringLiteral(
                "Failed on loading pirctures, please check whether the pictures BtnStatic.png are damaged."));
        if (!m_imgCaptionPressed.load(QStringLiteral("./Icon/BtnStatic_.png")))
            ShowPlainMessage(QStringLiteral(
                "Failed on loading pirctures, please check whether the pictures BtnStatic_.png are damaged."));

        // Heights are character cells (36 pixels for the caption), not Qt's smaller em size.
        QFont captionFont = font();
        captionFont.setFamilies(captionFamilies());
        captionFont = controls::WithCellHeight(captionFont, 36);

        // Normal picture, and the pressed one (or one made from the first when it failed);
        // the dialog keeps both. Black caption, disabled.
        m_btnCaption->SetImages(&m_imgCaption, &m_imgCaptionPressed, false);
        m_btnCaption->SetTextColors(qRgb(0, 0, 0), qRgb(0, 0, 0));
        m_btnCaption->SetButtonFont(captionFont);
        m_btnCaption->setText(GetText(205));
        m_btnCaption->setEnabled(false);
        m_btnCaption->SetStale();

        // The edit's client height: inside its frame.
        const int frame = m_edtQuantity->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_edtQuantity);
        // One font serves the edit and both buttons. With a contents height of 46 and a frame of
        // 2, its cell is 42 pixels high.
        m_editFont = controls::WithCellHeight(captionFont, m_edtQuantity->contentsRect().height() - 2 * frame);
        m_edtQuantity->setFont(m_editFont);
        m_btnOk->setFont(m_editFont);
        m_btnCancel->setFont(m_editFont);
        m_btnOk->setText(GetText(180));
        m_btnCancel->setText(GetText(181));
    });
}
