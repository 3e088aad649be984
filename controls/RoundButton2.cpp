#include "controls/RoundButton2.h"
#include "controls/TextFit.h"

#include "controls/ControlFonts.h"
#include "controls/PressedImage.h"
#include "controls/ScreenDpi.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <tuple>

CRoundButton2::CRoundButton2(QWidget* parent) : QAbstractButton(parent)
{
    // The paint covers every pixel with the off-screen picture: no erase before it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_Hover, false);
}

CRoundButton2::~CRoundButton2() = default;

namespace {

// Binding every member: a field added to ButtonTextLine stops the build here until it is
// compared too, so an unnoticed change can never keep a stale picture on screen.
bool sameLine(const ButtonTextLine& a, const ButtonTextLine& b)
{
    const auto& [aLeft, aTop, aRight, aBottom, aColour, aSize, aTag, aText] = a;
    const auto& [bLeft, bTop, bRight, bBottom, bColour, bSize, bTag, bText] = b;
    return std::tie(aLeft, aTop, aRight, aBottom, aColour, aSize, aTag, aText) ==
           std::tie(bLeft, bTop, bRight, bBottom, bColour, bSize, bTag, bText);
}

bool sameLines(const ButtonTextLines& a, const ButtonTextLines& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameLine);
}

}  // namespace

// Every setter marks the button stale only when what it sets differs from what is shown:
// the board dresses all its buttons on every refresh, and an unchanged one costs no rebuild.
// SetStale() stays the explicit request for anything the setters do not see.

void CRoundButton2::SetImages(QImage* normal, QImage* pressed, bool own)
{
    if (!normal) {
        // Nothing to show instead: keep the current pictures; an unused given one is dropped.
        m_bOwnImages = own;
        if (own && pressed && pressed != m_pImage && pressed != m_pPressedImage) delete pressed;
        return;
    }
    const bool givenPressed = pressed && pressed != normal && !pressed->isNull();
    if (normal == m_pImage && own == m_bOwnImages) {
        // The same pair again, or the same normal picture whose pressed look is still the
        // one derived from it: nothing changes, and nothing is derived again.
        if (givenPressed && pressed == m_pPressedImage && !m_bDerivedPressed) return;
        if (!givenPressed && m_bDerivedPressed) {
            const bool ours = pressed == m_ownedImage.get() || pressed == m_ownedPressedImage.get();
            if (own && pressed && pressed != normal && !ours) delete pressed;  // a failed load
            return;
        }
    }
    m_bOwnImages = own;
    // Ownership is kept per picture: a picture the button owns stays owned when given again,
    // the caller's shared pictures are never deleted, whatever `own` said before.
    auto adopt = [this, own](QImage* p) -> std::unique_ptr<QImage> {
        if (m_ownedImage.get() == p) return std::move(m_ownedImage);
        if (m_ownedPressedImage.get() == p) return std::move(m_ownedPressedImage);
        return own ? std::unique_ptr<QImage>(p) : nullptr;
    };
    std::unique_ptr<QImage> ownedNormal = adopt(normal);
    std::unique_ptr<QImage> ownedPressed;
    std::unique_ptr<QImage> dropped;
    QImage* shownPressed = nullptr;
    if (givenPressed) {
        ownedPressed = adopt(pressed);
        shownPressed = pressed;
    } else {
        if (pressed && pressed != normal) dropped = adopt(pressed);  // a failed load
        ownedPressed = MakePressedImage(normal);
        shownPressed = ownedPressed.get();
    }
    const bool changed = normal != m_pImage || shownPressed != m_pPressedImage;
    m_ownedImage = std::move(ownedNormal);
    m_ownedPressedImage = std::move(ownedPressed);
    m_pImage = normal;
    m_pPressedImage = shownPressed;
    m_bDerivedPressed = !givenPressed;
    if (changed) SetStale();
}

void CRoundButton2::SetTextColors(QRgb normal, QRgb pressed)
{
    const std::array<QRgb, 2> colours{normal, pressed};
    if (colours == m_crText) return;
    m_crText = colours;
    SetStale();
}

void CRoundButton2::SetButtonFont(const QFont& font)
{
    if (m_font && *m_font == font) return;
    m_font = font;
    SetStale();
}

void CRoundButton2::SetTextLines(const ButtonTextLines& lines)
{
    if (sameLines(lines, m_lines)) return;
    m_lines = lines;
    SetStale();
}

void CRoundButton2::SetTextLinesMode(bool on)
{
    if (on == m_bTextLines) return;
    m_bTextLines = on;
    SetStale();
}

void CRoundButton2::SetPressed(bool pressed)
{
    const int state = pressed ? 1 : 0;
    if (state == m_nForcedState) return;
    m_nForcedState = state;
    SetStale();
}

void CRoundButton2::SetStale(bool stale)
{
    m_bStale = stale;
    if (stale) update();
}

std::unique_ptr<QImage> CRoundButton2::MakePressedImage(const QImage* image)
{
    if (!image) return nullptr;
    return std::make_unique<QImage>(controls::MakePressedImage(*image));
}

std::unique_ptr<QImage> CRoundButton2::LoadPicture(const QString& path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    auto image = std::make_unique<QImage>();
    if (!reader.read(image.get())) *image = QImage();
    return image;
}

int CRoundButton2::shownHalf() const
{
    if (m_nForcedState >= 0) return m_nForcedState;
    return isDown() ? 1 : 0;
}

QSize CRoundButton2::sizeHint() const { return {75, 23}; }

void CRoundButton2::EnsureRendered()
{
    m_rcItem = rect();
    const QSize picture(m_rcItem.width(), 2 * m_rcItem.height());
    // A picture of another size than the button is stale too: it would be copied wrongly.
    if (m_bStale || m_dcMem.size() != picture) rebuild(shownHalf());
}

void CRoundButton2::paintEvent(QPaintEvent*)
{
    ++m_nPaintCount;
    EnsureRendered();
    if (m_dcMem.isNull()) return;
    const int h = m_rcItem.height();
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), m_dcMem, QRect(0, h * shownHalf(), m_rcItem.width(), h));
}

void CRoundButton2::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A quick second tap is a second click, not a double click.
    mousePressEvent(event);
}

void CRoundButton2::rebuild(int half)
{
    const int w = m_rcItem.width();
    const int h = m_rcItem.height();
    ++m_nRebuildCount;
    m_bStale = false;
    if (w <= 0 || h <= 0) {
        m_dcMem = QImage();
        return;
    }
    if (m_dcMem.size() != QSize(w, 2 * h)) m_dcMem = QImage(w, 2 * h, QImage::Format_ARGB32_Premultiplied);
    m_dcMem.fill(palette().color(QPalette::Window));

    QPainter painter(&m_dcMem);
    if (m_pImage && !m_pImage->isNull() && m_pImage->hasAlphaChannel()) {
        // Translucent picture: the parent's background shows through; captured once per life.
        if (m_dcBack.isNull()) captureBackground();
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(0, 0), m_dcBack);
        painter.drawImage(QPoint(0, h), m_dcBack);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_pImage && !m_pImage->isNull()) painter.drawImage(QRect(0, 0, w, h), *m_pImage);
    if (m_pPressedImage && !m_pPressedImage->isNull()) painter.drawImage(QRect(0, h, w, h), *m_pPressedImage);

    painter.setRenderHint(QPainter::TextAntialiasing);
    if (m_bTextLines) {
        drawTextLines(painter, half);
    } else {
        drawCaption(painter, 0);
        drawCaption(painter, 1);
    }
}

void CRoundButton2::captureBackground()
{
    const QSize size = m_rcItem.size();
    m_dcBack = QImage(size, QImage::Format_ARGB32_Premultiplied);
    QWidget* parent = parentWidget();
    m_dcBack.fill(parent ? parent->palette().color(parent->backgroundRole()) : palette().color(QPalette::Window));
    if (!parent || m_bCapturing) return;
    // Only the parent itself is rendered (its background and its own paint), not its
    // children: this button is one of them, so it is not painted again from inside its paint.
    m_bCapturing = true;
    QPainter painter(&m_dcBack);
    parent->render(&painter, QPoint(0, 0), QRegion(QRect(pos(), size)), QWidget::DrawWindowBackground);
    m_bCapturing = false;
}

QFont CRoundButton2::captionFont() const
{
    if (m_font) return *m_font;
    return parentWidget() ? parentWidget()->font() : font();
}

CRoundButton2::LaidOutText CRoundButton2::layOutCaption(int top) const
{
    LaidOutText out;
    const QString caption = text();
    QRect r = rect().translated(0, top);
    // A caption that does not fit is set smaller (not below a readable size) and then cut
    // with "…", instead of losing its second line or its end without a mark.
    const controls::FittedText fitted = controls::FitWrapped(captionFont(), caption, r.width(), r.height());
    const int measured = controls::WrappedHeight(fitted.font, fitted.text, r.width());
    // A block shorter than the button is centred vertically; a taller one starts at the top.
    if (r.height() > measured) {
        const int shrink = (r.height() - measured) / 2;
        r.adjust(0, shrink, 0, -shrink);
    }
    out.box = r;
    out.font = fitted.font;
    out.text = fitted.text;
    out.alignment = Qt::AlignHCenter | Qt::TextWordWrap;
    return out;
}

CRoundButton2::LaidOutText CRoundButton2::LaidOutCaption() const { return layOutCaption(0); }

void CRoundButton2::drawCaption(QPainter& painter, int half)
{
    if (text().isEmpty())
        return;
    const LaidOutText laid = layOutCaption(m_rcItem.height() * half);
    painter.setFont(laid.font);
    painter.setPen(QColor(m_crText[static_cast<size_t>(half)]));
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    painter.save();
    painter.setClipRect(laid.box);
    painter.drawText(QRectF(laid.box), laid.text, option);
    painter.restore();
}

std::vector<CRoundButton2::LaidOutText> CRoundButton2::layOutTextLines(int top) const
{
    std::vector<LaidOutText> out;
    if (!m_font)
        return out;
    const int w = width();
    const int h = height();
    // Working rectangle: the shown half less 3 pixels on every side (right/bottom exclusive).
    const int workRight = w - 3;
    const int workBottom = top + h - 3;
    const int dpiY = controls::ScreenDpiY();
    for (const ButtonTextLine& line : m_lines) {
        const int right = line.right <= 0 ? workRight - 5 : line.right;
        const int bottom = line.bottom <= 0 ? workBottom : top + line.bottom;
        QRect box(line.left, top + line.top, right - line.left, bottom - (top + line.top));
        const QFont font =
            line.fontSize > 0 ? controls::MakeYaHeiFont(line.fontSize * dpiY / 96, QFont::Bold) : *m_font;
        const QFontMetrics metrics(font);
        // A line whose glyphs would reach below the working rectangle (into the picture's
        // border) moves up so its descenders show; one too wide ends in "…".
        const int lineCount = static_cast<int>(line.text.count(QLatin1Char('\n'))) + 1;
        const int overflow = box.top() + lineCount * metrics.height() - workBottom;
        // Only the descenders' worth: a block far taller than its room stays cut at the bottom.
        if (overflow > 0)
            box.setTop(std::max(top + 3, box.top() - std::min(overflow, metrics.descent() + 1)));
        // A line placed against the button's right edge (a right-aligned quantity) keeps
        // clear of the border in the same way.
        const int overflowRight = box.left() + box.width() - workRight;
        if (overflowRight > 0 && box.left() >= 0)
            box.moveLeft(std::max(3, box.left() - overflowRight));
        // The builder chose the size: only the end is cut.
        LaidOutText laid;
        laid.text = controls::FitOneLine(font, line.text, box.width(), controls::PixelSizeOf(font)).text;
        laid.box = box.intersected(QRect(0, top, w, h));  // lines never reach into the other half
        laid.font = font;
        laid.alignment = (line.left < 0 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop;
        out.push_back(laid);
    }
    return out;
}

std::vector<CRoundButton2::LaidOutText> CRoundButton2::LaidOutTextLines() const { return layOutTextLines(0); }

void CRoundButton2::drawTextLines(QPainter& painter, int half)
{
    const std::vector<LaidOutText> laid = layOutTextLines(m_rcItem.height() * half);
    painter.save();
    for (size_t i = 0; i < laid.size() && i < m_lines.size(); ++i) {
        painter.setFont(laid[i].font);
        painter.setPen(QColor(m_lines[i].colour));
        painter.setClipRect(laid[i].box);
        // Drawn in the box as it was before clipping, so centring keeps its reference.
        const ButtonTextLine& line = m_lines[i];
        QRect box = laid[i].box;
        if (line.left < 0)
            box.setLeft(line.left);
        painter.drawText(box, laid[i].alignment, laid[i].text);
    }
    painter.restore();
}
