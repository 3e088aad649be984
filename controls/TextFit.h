#pragma once
// Fitting a text into the box it is shown in: the font is made smaller, never below a size
// still read from a step away, and what then still does not fit is cut with "…" (never cut
// off in the middle of a glyph or without a mark).
#include <QFont>
#include <QString>

namespace controls {

// The smallest text the station draws, in pixels.
inline constexpr int kMinReadablePixels = 12;

struct FittedText {
    QFont font;
    QString text;  // the text, or its elided form ending in "…"
};

// One line within `width` pixels: `font` shrunk step by step down to `minPixels` while the
// text is wider, then the text elided at its end. Each line of a text with line breaks is
// fitted on its own.
FittedText FitOneLine(QFont font, const QString& text, int width, int minPixels = kMinReadablePixels);

// A word-wrapped block within `width` x `height`: the font shrunk down to `minPixels` while the
// wrapped block is taller or a word is wider; then the lines that fit are kept and the last
// one shown is elided.
FittedText FitWrapped(QFont font, const QString& text, int width, int height, int minPixels = kMinReadablePixels);

// The height of `text` word-wrapped at `width`, as drawn (fallback fonts included).
int WrappedHeight(const QFont& font, const QString& text, int width);

// The font's size in pixels (a font set in points is converted at 96 dpi).
int PixelSizeOf(const QFont& font);

}  // namespace controls
