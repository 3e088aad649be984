#pragma once
// Small pixel readers for the controls' rendering tests.
#include <QColor>
#include <QImage>
#include <QRect>
#include <QRgb>
#include <functional>

namespace pixels {

// Bounding box of the pixels of `image` inside `area` that satisfy `ink`; empty when none.
inline QRect InkBox(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& ink)
{
    QRect box;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (ink(image.pixel(x, y))) box = box.united(QRect(x, y, 1, 1));
    return box;
}

inline int InkCount(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& ink)
{
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (ink(image.pixel(x, y))) ++n;
    return n;
}

// A pixel at least this much brighter / darker than mid grey on every channel.
inline bool Light(QRgb p) { return qRed(p) > 160 && qGreen(p) > 160 && qBlue(p) > 160; }
inline bool Dark(QRgb p) { return qRed(p) < 96 && qGreen(p) < 96 && qBlue(p) < 96; }

inline QImage Solid(int w, int h, QColor colour, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(w, h, format);
    image.fill(colour);
    return image;
}

inline QRgb Opaque(QRgb p) { return p | 0xFF000000u; }

}  // namespace pixels
