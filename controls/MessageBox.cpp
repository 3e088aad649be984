#include "controls/MessageBox.h"

#include "app/LanguageTable.h"
#include "controls/CellFont.h"
#include "controls/ScreenDpi.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <cmath>

namespace {

MsgBoxHook& msgBoxHook()
{
    static MsgBoxHook hook;
    return hook;
}

PlainMessageHook& plainHook()
{
    static PlainMessageHook hook;
    return hook;
}

// Dialog units of the box's template (font 宋体 9 points: 6 × 12 pixel base units at 96 dpi,
// i.e. 1.5 pixels per unit both ways) to pixels at `dpi`.
int templateUnits(int units, int dpi) { return static_cast<int>(std::lround(units * 1.5 * dpi / 96.0)); }

QFont templateFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC"),
                      QStringLiteral("Noto Sans CJK SC")});
    font.setPointSize(9);
    return font;
}

int showBox(const QString& text, int buttons)
{
    if (const MsgBoxHook& hook = msgBoxHook()) return hook(text, buttons == 1);
    MSGBoxDlg dlg(text, buttons);
    return dlg.DoModal();
}

}  // namespace

MSGBoxDlg::MSGBoxDlg(const QString& text, int buttons, QWidget* parent)
    : QDialog(parent), m_strText(text), m_nButtons(buttons)
{
    setObjectName(QStringLiteral("134"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(templateFont());
    const int dpi = controls::ScreenDpiX();
    m_pOk = new QPushButton(QStringLiteral("确定"), this);
    m_pOk->setObjectName(QStringLiteral("1"));
    m_pOk->setDefault(true);
    m_pOk->setGeometry(templateUnits(24, dpi), templateUnits(56, dpi), templateUnits(50, dpi), templateUnits(14, dpi));
    m_pCancel = new QPushButton(QStringLiteral("取消"), this);
    m_pCancel->setObjectName(QStringLiteral("2"));
    m_pCancel->setGeometry(templateUnits(81, dpi), templateUnits(56, dpi), templateUnits(50, dpi),
                           templateUnits(14, dpi));
    m_pText = new QLabel(QStringLiteral("静态"), this);
    m_pText->setObjectName(QStringLiteral("1090"));
    m_pText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_pText->setWordWrap(true);
    m_pText->setTextFormat(Qt::PlainText);
    m_pText->lower();  // the buttons stay clickable where the text area reaches them
    connect(m_pOk, &QPushButton::clicked, this, [this] { done(kIdOk); });
    connect(m_pCancel, &QPushButton::clicked, this, [this] { done(kIdCancel); });
    OnInitDialog();
}

QString MSGBoxDlg::DisplayText(const QString& text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    return shown;
}

void MSGBoxDlg::OnInitDialog()
{
    setWindowTitle(QStringLiteral("ORB"));
    const int dpi = controls::ScreenDpiX();
    auto s = [dpi](int length) { return controls::ScaleByDpi(length, dpi); };
    const int w = s(300);
    const int h = s(200);
    setFixedSize(w, h);
    m_pText->setGeometry(s(10), s(50), w - s(10) - s(10), h - s(40) - s(50) - s(30));
    m_pText->setText(DisplayText(m_strText));

    const CLanguageTable& table = LanguageTable();
    if (!table.IsBuiltIn()) {
        if (table.dialogFont()) setFont(*table.dialogFont());
        m_pOk->setText(table.GetText(180));
        m_pCancel->setText(table.GetText(181));
        // A character cell of 20 pixels (the pixel size of a Qt font is the smaller em height),
        // made smaller only as far as needed for a long text to fit the box whole.
        const QFont base = table.dialogFont() ? *table.dialogFont() : font();
        QFont big = controls::WithCellHeight(base, 20);
        const QRect area(QPoint(0, 0), m_pText->size());
        for (int cell = 19; cell >= 10 && !area.contains(QFontMetrics(big).boundingRect(
                                               area, int(m_pText->alignment()) | Qt::TextWordWrap, m_pText->text()));
             --cell)
            big = controls::WithCellHeight(base, cell);
        m_pText->setFont(big);
        m_pOk->setFont(big);
        m_pCancel->setFont(big);
    }
    if (m_nButtons == 0) {
        m_pOk->setGeometry((w - s(100)) / 2, h - s(40) - s(30), s(100), s(30));
        m_pCancel->hide();
    } else {
        // The template's places (84 pixels down) lie inside the message text, which would run
        // under the buttons from its second line: both go to the lone OK's row, side by side.
        const int gap = s(20);
        const int left = (w - 2 * s(100) - gap) / 2;
        m_pOk->setGeometry(left, h - s(40) - s(30), s(100), s(30));
        m_pCancel->setGeometry(left + s(100) + gap, h - s(40) - s(30), s(100), s(30));
    }
}

int MSGBoxDlg::DoModal() { return exec(); }

void MSGBoxDlg::reject() { done(kIdCancel); }

int ShowMsgBoxOkCancel(const QString& text) { return showBox(text, 1); }
int ShowMsgBoxOk(const QString& text) { return showBox(text, 0); }

void setMsgBoxHook(MsgBoxHook hook) { msgBoxHook() = std::move(hook); }

void ShowPlainMessage(const QString& text)
{
    if (const PlainMessageHook& hook = plainHook()) {
        hook(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok);
    box.exec();
}

void setPlainMessageHook(PlainMessageHook hook) { plainHook() = std::move(hook); }
