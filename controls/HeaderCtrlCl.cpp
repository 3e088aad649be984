/*
 * Paints a horizontal header as a colour band shaded row by row with one title per column, and
 * scales its height by a factor. The setters store a value and repaint; SetHeight also makes the
 * owning view lay out again, which picks up the factor through sizeHint. paintEvent draws
 * everything without the base class, taking row colours from bandColor and title placement from
 * FormatAlignment. Titles and format characters are looked up by logical column, so they follow a
 * column that is moved.
 */
#include "controls/HeaderCtrlCl.h"

#include "controls/ControlFonts.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

CHeaderCtrlCl::CHeaderCtrlCl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(false);
    setHighlightSections(false);
}

void CHeaderCtrlCl::SetBkColor(int r, int g, int b)
{
    m_R = r;
    m_G = g;
    m_B = b;
    viewport()->update();
}

void CHeaderCtrlCl::SetGradient(int step)
{
    m_nGradient = step;
    viewport()->update();
}

void CHeaderCtrlCl::SetHeight(float factor)
{
    m_fHeight = factor;
    updateGeometry();
    // The owning view lays its header out from sizeHint: ask it to do so again.
    if (auto* view = parentWidget()) view->updateGeometry();
    resize(width(), sizeHint().height());
    viewport()->update();
}

void CHeaderCtrlCl::SetFontHeight(int height)
{
    m_nFontHeight = height;
    viewport()->update();
}

void CHeaderCtrlCl::SetFontWidth(int width)
{
    m_nFontWidth = width;
    viewport()->update();
}

void CHeaderCtrlCl::SetTextColor(QRgb colour)
{
    m_crText = colour;
    viewport()->update();
}

int CHeaderCtrlCl::defaultHeight() const { return QHeaderView::sizeHint().height(); }

QSize CHeaderCtrlCl::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    // The product is truncated, so a default height of 25 with factor 1.5 gives 37.
    size.setHeight(static_cast<int>(static_cast<float>(size.height()) * m_fHeight));
    return size;
}

QColor CHeaderCtrlCl::bandColor(int row) const
{
    // Each row is the one above less the step on every channel, floored at 0.
    const long long down = static_cast<long long>(m_nGradient) * std::max(0, row);
    // With base 171 and step 8, row 10 gives 91 and rows from 22 on give 0; the upper limit
    // matters for a negative step, which brightens downwards.
    auto channel = [down](int base) { return static_cast<int>(std::clamp<long long>(base - down, 0, 255)); };
    return QColor(channel(m_R), channel(m_G), channel(m_B));
}

Qt::Alignment CHeaderCtrlCl::FormatAlignment(const QString& format, int column)
{
    // A column beyond the format text gets a null character, which matches neither digit and so
    // ends up centred.
    const QChar c = column >= 0 && column < format.size() ? format.at(column) : QChar();
    if (c == QLatin1Char('0')) return Qt::AlignLeft;
    if (c == QLatin1Char('2')) return Qt::AlignRight;
    return Qt::AlignHCenter;
}

void CHeaderCtrlCl::paintBand(QPainter& painter, const QRect& rect) const
{
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        painter.fillRect(QRect(rect.left(), y, rect.width(), 1), bandColor(y - rect.top()));
}

void CHeaderCtrlCl::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const int h = viewport()->height();
    // Left-edge line: the base colour less 15 on each channel, as byte arithmetic.
    const QColor edge((m_R - 15) & 0xFF, (m_G - 15) & 0xFF, (m_B - 15) & 0xFF);
    const QFont font = controls::MakeYaHeiFont(m_nFontHeight, QFont::Normal, m_nFontWidth);
    const int charHeight = QFontMetrics(font).height();
    int right = 0;
    for (int visual = 0; visual < count(); ++visual) {
        const int logical = logicalIndex(visual);
        if (isSectionHidden(logical)) continue;
        const int x = sectionViewportPosition(logical);
        const int w = sectionSize(logical);
        right = std::max(right, x + w);
        if (w <= 0) continue;
        const QRect item(x, 0, w, h);
        painter.fillRect(QRect(x, 0, 1, h), edge);
        // Starts one pixel in so that the edge line just drawn stays visible.
        paintBand(painter, QRect(x + 1, 0, w - 1, h));
        if (logical >= m_HChar.size()) continue;  // no title held for this column
        QRect text = item;
        const Qt::Alignment align = FormatAlignment(m_Format, logical);
        if (align == Qt::AlignLeft) text.setLeft(text.left() + 3);
        if (align == Qt::AlignRight) text.setRight(text.right() - 3);
        // Text is drawn top-aligned, so moving the rectangle by half the spare height centres it:
        // 30 high with a 20 pixel line moves it 5 down.
        text.translate(0, (text.height() - charHeight) / 2);
        painter.setFont(font);
        painter.setPen(QColor(m_crText));
        painter.setClipRect(item);
        painter.drawText(text, static_cast<int>(align | Qt::AlignTop), m_HChar.at(logical));
        // Without this, the next column's band would be clipped to this column and not appear.
        painter.setClipping(false);
    }
    // The band goes on to the right edge after the last column.
    if (right < viewport()->width()) paintBand(painter, QRect(right, 0, viewport()->width() - right, h));
}
