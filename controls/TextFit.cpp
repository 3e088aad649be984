/*
 * Fits text by measuring it, making the font one pixel smaller and measuring again until the text
 * fits or the floor is reached; what is still too large is cut with an ellipsis. The fitted font
 * is returned together with the text, because the text was cut for exactly that size and has to be
 * drawn with it. Wrapped blocks are measured through a text layout, single lines and words through
 * font metrics.
 */
#include "controls/TextFit.h"

#include <QFontMetrics>
#include <QRegularExpression>
#include <QStringList>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace controls {
namespace {
// Qt does not accept a pixel size of 0 or less, so the size stops at 1.
void setPixels(QFont& font, int pixels) { font.setPixelSize(std::max(1, pixels)); }

int widestLine(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// Qt's elided text can come out a pixel or two wider than asked (the "…" is measured apart
// from its neighbours): asked again for less until it really fits.
QString elideTo(const QFontMetrics& metrics, const QString& line, int width)
{
    if (metrics.horizontalAdvance(line) <= width)
        return line;
    QString elided;
    // A negative width still gets one try, at room 0; if no try fits, the text of that last one is
    // returned.
    for (int room = std::max(0, width); room >= 0; --room) {
        elided = metrics.elidedText(line, Qt::ElideRight, room);
        if (metrics.horizontalAdvance(elided) <= width)
            break;
    }
    return elided;
}

QString elideEachLine(const QFontMetrics& metrics, const QString& text, int width)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = elideTo(metrics, line, width);
    return lines.join(QLatin1Char('\n'));
}

// The lines a word-wrapped text takes at `width` (a word wider than the box breaks anywhere);
// `height` gets the block's height as drawn, fallback fonts (the CJK glyphs of a Latin face)
// included.
QStringList wrappedLines(const QFont& font, const QString& text, int width, qreal* height = nullptr)
{
    QStringList out;
    qreal total = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        bool any = false;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            out << paragraph.mid(line.textStart(), line.textLength()).trimmed();
            total += line.height();
            any = true;
        }
        layout.endLayout();
        // A paragraph for which the layout gives no line counts as one empty line, so blank lines
        // keep their place and height.
        if (!any) {
            out << QString();
            total += QFontMetricsF(font).height();
        }
    }
    if (height)
        *height = total;
    return out;
}

// Needed beside the height check: the wrapping breaks a word that is too wide at any character, so
// a block could fit in height with its words torn apart.
bool wordsFit(const QFontMetrics& metrics, const QString& text, int width)
{
    for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        if (metrics.horizontalAdvance(word) > width)
            return false;
    return true;
}
}  // namespace

int WrappedHeight(const QFont& font, const QString& text, int width)
{
    qreal height = 0;
    wrappedLines(font, text, width, &height);
    // Rounded up, so that a box of this height does not cut the last fraction of a pixel.
    return static_cast<int>(std::ceil(height));
}

int PixelSizeOf(const QFont& font)
{
    // A font set in points has no positive pixel size and is converted: 12 pt gives 12 × 96 / 72 =
    // 16 pixels.
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return static_cast<int>(std::lround(font.pointSizeF() * 96.0 / 72.0));
}

FittedText FitOneLine(QFont font, const QString& text, int width, int minPixels)
{
    int pixels = PixelSizeOf(font);
    // A font already below minPixels is not enlarged: 10 pixels with a minimum of 12 makes the
    // floor 10, and the loop does not run.
    const int floor = std::min(pixels, minPixels);
    while (pixels > floor && widestLine(QFontMetrics(font), text) > width)
        setPixels(font, --pixels);
    const QFontMetrics metrics(font);
    if (widestLine(metrics, text) <= width)
        return {font, text};
    return {font, elideEachLine(metrics, text, width)};
}

FittedText FitWrapped(QFont font, const QString& text, int width, int height, int minPixels)
{
    int pixels = PixelSizeOf(font);
    const int floor = std::min(pixels, minPixels);
    const auto fits = [&](const QFont& f) {
        qreal block = 0;
        wrappedLines(f, text, width, &block);
        return wordsFit(QFontMetrics(f), text, width) && std::ceil(block) <= height;
    };
    bool fit = fits(font);
    while (!fit && pixels > floor) {
        setPixels(font, --pixels);
        fit = fits(font);
    }
    // The text goes back without added line breaks, so the wrapping is left to the drawing; a cut
    // text comes back with its breaks in it.
    if (fit)
        return {font, text};
    // Still too much: the lines that fit, the last of them ending in "…".
    const QFontMetrics metrics(font);
    qreal block = 0;
    const QStringList lines = wrappedLines(font, text, width, &block);
    const qreal lineHeight = lines.isEmpty() ? 1.0 : block / lines.size();
    // Uses the average line height: 5 lines in a block of 100 give 20 each, so a height of 50 has
    // room for 2. At least one line is kept, which last() below relies on.
    const int room = std::max(1, static_cast<int>(height / std::max(1.0, lineHeight)));
    QStringList kept = lines.mid(0, room);
    QString& last = kept.last();
    // The last line shown ends in "…" whenever text was left out.
    if (kept.size() < lines.size()) {
        // The left-out text is joined on first, so the cut comes at the box's edge and not at the
        // old wrap point.
        last += QStringLiteral(" ") + lines.mid(room).join(QLatin1Char(' '));
        last = elideTo(metrics, last, width);
        // If the joined text fits as it is, for instance because the lines left out were blank,
        // eliding adds no mark; it is then appended and the width checked again.
        if (!last.endsWith(QStringLiteral("…")))
            last = elideTo(metrics, last + QStringLiteral("…"), width);
    }
    for (QString& line : kept)
        line = elideTo(metrics, line, width);
    return {font, kept.join(QLatin1Char('\n'))};
}

}  // namespace controls
