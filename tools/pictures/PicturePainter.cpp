/*
 * Paints the pictures of a skin, namely keys, dish and table buttons and the window background,
 * each into an image of the requested size. Paint chooses by look: most looks start from the
 * common key body in the colours of keyFill, and some add marks such as a receipt, an arrow,
 * stripes or a badge. Strokes and radii are scaled from the skin's height, so proportions hold
 * between skins. Later strokes cover earlier ones, so the order of drawing is part of the result.
 * Helpers that set a clip restore the painter before they return.
 */
#include "PicturePainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace pictures {
namespace {

// The ends of a key's vertical gradient and its outline. keyFill initialises these by position, so
// the order of the fields matters.
struct Fill {
    QColor top;
    QColor bottom;
    QColor border;
};

// Stroke widths and radii follow the skin: 1 at 768 lines, about 1.4 at 1080.
double unit(const Picture& p) { return p.skinHeight / 768.0; }

QImage blank(QSize size)
{
    // Premultiplied alpha is the form QPainter blends in efficiently. A new QImage has undefined
    // pixels, so the fill is needed for the corners outside a rounded key to be transparent.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QPainterPath roundedRect(const QRectF& r, double radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// A raised rounded key: gradient body, border, a light line under the top edge. Pressed: the
// body is sunk, with a shadow along the inside of the top edge and no highlight.
void drawKey(QPainter& g, const QRectF& area, double radius, const Fill& fill, bool pressed, double u)
{
    // A stroke is centred on its path, so the body is drawn in by half the border's width to keep
    // the whole border inside the picture. On a 1080 skin u is about 1.41, the border 2.1 wide and
    // the inset 1.05.
    const double bw = std::max(1.0, 1.5 * u);
    const QRectF body = area.adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2);
    const QPainterPath path = roundedRect(body, radius);
    QLinearGradient gradient(body.topLeft(), body.bottomLeft());
    gradient.setColorAt(0, fill.top);
    gradient.setColorAt(1, fill.bottom);
    g.fillPath(path, gradient);
    // The clip keeps shadow and highlight inside the rounded corners. It is lifted again before
    // the border is drawn, because the outer half of that stroke lies outside the path.
    g.save();
    g.setClipPath(path);
    if (pressed) {
        // The shadow fades out over 22 % of the body's height, at least 4 pixels: 19.8 for a body
        // 90 high. Below that the gradient stays transparent, so filling the whole body does no
        // harm.
        QLinearGradient shade(body.topLeft(), body.topLeft() + QPointF(0, std::max(4.0, body.height() * 0.22)));
        shade.setColorAt(0, QColor(0, 0, 0, 120));
        shade.setColorAt(1, QColor(0, 0, 0, 0));
        g.fillRect(body, shade);
    } else {
        g.setPen(QPen(QColor(255, 255, 255, 150), std::max(1.0, u)));
        // Starts and ends one radius in from the sides, where the top edge is straight, and lies
        // one border width below it.
        g.drawLine(QPointF(body.left() + radius, body.top() + bw), QPointF(body.right() - radius, body.top() + bw));
    }
    g.restore();
    // The border comes last so that it covers the edge of the gradient and of the shadow.
    g.setPen(QPen(fill.border, bw));
    g.setBrush(Qt::NoBrush);
    g.drawPath(path);
}

// Percentages above 100 darken: 120 divides the colour's brightness by 1.2.
QColor darker(QColor c, int percent) { return c.darker(percent); }

// Diagonal stripes inside `clip`, for the late look: a pattern, not only a colour.
void drawStripes(QPainter& g, const QPainterPath& clip, const QRectF& band, QColor colour, double spacing)
{
    g.save();
    QPainterPath region;
    region.addRect(band);
    // setClipPath replaces the clip, so shape and band are intersected into one path first.
    g.setClipPath(clip.intersected(region));
    // The lines run at 45 degrees, so a spacing of 10 puts them about 7.1 apart across the stripe.
    // A pen of 4.5 then leaves gaps of about 2.6.
    g.setPen(QPen(colour, spacing * 0.45, Qt::SolidLine, Qt::FlatCap));
    // Starts one band height to the left, because a line leaning right from there still crosses
    // the top left corner. The 2 pixels of overshoot above and below hide the flat line ends
    // outside the clip. `spacing` must be positive for the loop to end.
    for (double x = band.left() - band.height(); x < band.right() + band.height(); x += spacing)
        g.drawLine(QPointF(x, band.bottom() + 2), QPointF(x + band.height() + 4, band.top() - 2));
    g.restore();
}

// A warning triangle with an exclamation mark.
void drawWarning(QPainter& g, const QRectF& box, QColor fillColour, QColor markColour)
{
    QPolygonF triangle;
    triangle << QPointF(box.center().x(), box.top()) << box.bottomRight() << box.bottomLeft();
    g.save();
    g.setPen(QPen(markColour, std::max(1.0, box.width() / 14), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.setBrush(fillColour);
    g.drawPolygon(triangle);
    const double cx = box.center().x();
    g.setPen(QPen(markColour, std::max(1.5, box.width() / 8), Qt::SolidLine, Qt::RoundCap));
    // The bar begins at 36 % of the height because the triangle is too narrow above that. The
    // round cap turns the single point below it into a dot as wide as the bar.
    g.drawLine(QPointF(cx, box.top() + box.height() * 0.36), QPointF(cx, box.top() + box.height() * 0.66));
    g.drawPoint(QPointF(cx, box.top() + box.height() * 0.83));
    g.restore();
}

void drawArrow(QPainter& g, const QRectF& area, bool up, QColor colour, double shift)
{
    const QPointF c = area.center() + QPointF(0, shift);
    // Measured on the shorter side, so the arrow keeps its shape on wide keys. A 100 by 60 key
    // gives s = 15.6: the tip lies 15.6 from the centre, the base 10.1 on the other side, and the
    // base is 35.9 wide.
    const double s = std::min(area.width(), area.height()) * 0.26;
    QPolygonF arrow;
    if (up)
        arrow << QPointF(c.x(), c.y() - s) << QPointF(c.x() + s * 1.15, c.y() + s * 0.65)
              << QPointF(c.x() - s * 1.15, c.y() + s * 0.65);
    else
        arrow << QPointF(c.x(), c.y() + s) << QPointF(c.x() + s * 1.15, c.y() - s * 0.65)
              << QPointF(c.x() - s * 1.15, c.y() - s * 0.65);
    g.save();
    g.setPen(QPen(colour, std::max(1.0, s * 0.18), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.setBrush(colour);
    g.drawPolygon(arrow);
    g.restore();
}

// A small receipt: the order column's mark, left of the table name.
void drawReceipt(QPainter& g, const QRectF& box, QColor paper, QColor ink)
{
    g.save();
    QPainterPath path;
    const double w = box.width(), h = box.height();
    path.moveTo(box.left(), box.top());
    path.lineTo(box.right(), box.top());
    path.lineTo(box.right(), box.bottom());
    const int teeth = 4;
    // Runs along the bottom edge from right to left, up to a notch and back down once per tooth.
    // With w = 20 the first notch is 2.5 from the right edge and the first tip 5 from it. The
    // fourth tip ends in the bottom left corner, so closing the path draws the left side.
    for (int i = 1; i <= teeth; ++i) {
        const double x = box.right() - w * i / teeth;
        path.lineTo(x + w / teeth / 2, box.bottom() - h * 0.1);
        path.lineTo(x, box.bottom());
    }
    path.closeSubpath();
    g.setPen(QPen(ink, std::max(1.0, w / 12)));
    g.setBrush(paper);
    g.drawPath(path);
    for (int i = 1; i <= 3; ++i) {
        // Dividing by 4.6 puts the three text lines at about 22, 43 and 65 % of the height, clear
        // of the notches that reach up to 90 %.
        const double y = box.top() + h * i / 4.6;
        g.drawLine(QPointF(box.left() + w * 0.22, y), QPointF(box.right() - w * 0.22, y));
    }
    g.restore();
}

// Table state badge in the top-left corner: empty ring, half ring, full disc, disc with a bar.
void drawTableBadge(QPainter& g, int state, const QRectF& box, QColor ink)
{
    g.save();
    const double pen = std::max(1.5, box.width() / 7);
    g.setPen(QPen(ink, pen));
    // Drawn in by half the pen, so that the ring's outer edge touches the box instead of passing
    // it.
    const QRectF disc = box.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    switch (state) {
    case 1:
        g.setBrush(Qt::NoBrush);
        g.drawEllipse(disc);
        break;
    case 2:
        g.setBrush(Qt::NoBrush);
        g.drawEllipse(disc);
        g.setBrush(ink);
        // Qt counts angles in sixteenths of a degree, counterclockwise from three o'clock.
        // Starting at 90 degrees and spanning 180 fills the left half.
        g.drawPie(disc, 90 * 16, 180 * 16);
        break;
    case 3:
        g.setBrush(ink);
        g.drawEllipse(disc);
        break;
    // State 4, and any number not listed above, gets a rounded square with a white bar, told from
    // the discs by its outline as well.
    default:
        g.setBrush(ink);
        g.drawRoundedRect(disc, pen, pen);
        g.setPen(QPen(Qt::white, pen));
        g.drawLine(QPointF(disc.left() + pen, disc.center().y()), QPointF(disc.right() - pen, disc.center().y()));
        break;
    }
    g.restore();
}

// Gives the colours of a look for both of its states. The switch has no default label, so a
// compiler can warn about a look that is missing here; such a look would get the greys at the end.
Fill keyFill(Look look, bool pressed)
{
    switch (look) {
    // Pressing turns this key from slate to a strong blue with a light border, a change of hue and
    // not just of depth.
    case Look::Label:
        return pressed ? Fill{QColor(0x1F, 0x6F, 0xD1), QColor(0x14, 0x4E, 0x98), QColor(0x9C, 0xC8, 0xFF)}
                       : Fill{QColor(0x44, 0x5A, 0x74), QColor(0x2C, 0x3C, 0x50), QColor(0x1A, 0x24, 0x30)};
    case Look::F3:
        return pressed ? Fill{QColor(0x7A, 0x39, 0x0B), QColor(0x5A, 0x28, 0x06), QColor(0xFF, 0xC0, 0x80)}
                       : Fill{QColor(0xB8, 0x56, 0x14), QColor(0x92, 0x40, 0x0C), QColor(0x5A, 0x2A, 0x08)};
    case Look::F5:
        return pressed ? Fill{QColor(0x17, 0x52, 0x33), QColor(0x0F, 0x3A, 0x24), QColor(0x9D, 0xE8, 0xBD)}
                       : Fill{QColor(0x32, 0x96, 0x5E), QColor(0x21, 0x70, 0x45), QColor(0x10, 0x3C, 0x24)};
    // The arrow keys share the plain key's colours and differ from it by the arrow that Paint
    // adds.
    case Look::Normal:
    case Look::Up:
    case Look::Down:
        return pressed ? Fill{QColor(0x20, 0x2A, 0x38), QColor(0x16, 0x1D, 0x27), QColor(0xA8, 0xB8, 0xCC)}
                       : Fill{QColor(0x56, 0x68, 0x80), QColor(0x3A, 0x48, 0x5C), QColor(0x1C, 0x24, 0x30)};
    case Look::Floor:
        return pressed ? Fill{QColor(0x18, 0x1D, 0x4A), QColor(0x10, 0x14, 0x36), QColor(0xA8, 0xB0, 0xFF)}
                       : Fill{QColor(0x46, 0x52, 0xA8), QColor(0x2C, 0x35, 0x7A), QColor(0x16, 0x1B, 0x40)};
    case Look::Button:
        return pressed ? Fill{QColor(0x15, 0x38, 0x62), QColor(0x0E, 0x27, 0x46), QColor(0x9C, 0xC8, 0xFF)}
                       : Fill{QColor(0x34, 0x78, 0xC4), QColor(0x22, 0x56, 0x94), QColor(0x12, 0x2E, 0x52)};
    case Look::Button2:
        return pressed ? Fill{QColor(0x12, 0x44, 0x40), QColor(0x0B, 0x30, 0x2D), QColor(0x90, 0xE0, 0xD8)}
                       : Fill{QColor(0x2F, 0x92, 0x8A), QColor(0x20, 0x6C, 0x66), QColor(0x0F, 0x3A, 0x36)};
    case Look::ButtonGray:
        return pressed ? Fill{QColor(0x4C, 0x50, 0x55), QColor(0x40, 0x43, 0x47), QColor(0x9A, 0x9E, 0xA4)}
                       : Fill{QColor(0x6E, 0x73, 0x7A), QColor(0x5C, 0x60, 0x66), QColor(0x44, 0x47, 0x4C)};
    // The border is the same in both states; only the body darkens.
    case Look::StaticTable:
        return pressed ? Fill{QColor(0x1E, 0x24, 0x2C), QColor(0x18, 0x1D, 0x23), QColor(0x50, 0x5C, 0x6A)}
                       : Fill{QColor(0x2E, 0x37, 0x43), QColor(0x23, 0x2A, 0x33), QColor(0x50, 0x5C, 0x6A)};
    case Look::BtnStatic:
        return pressed ? Fill{QColor(0xC6, 0xCC, 0xD5), QColor(0xB4, 0xBB, 0xC6), QColor(0x70, 0x7C, 0x8C)}
                       : Fill{QColor(0xF6, 0xF7, 0xF9), QColor(0xE0, 0xE4, 0xEA), QColor(0x8C, 0x96, 0xA4)};
    case Look::Dish:
        return pressed ? Fill{QColor(0x22, 0x58, 0xA0), QColor(0x15, 0x3B, 0x6E), QColor(0x0A, 0x20, 0x40)}
                       : Fill{QColor(0xFF, 0xFF, 0xFF), QColor(0xDC, 0xE3, 0xEB), QColor(0x7D, 0x8F, 0xA3)};
    case Look::DishLate:
        return pressed ? Fill{QColor(0x9A, 0x22, 0x16), QColor(0x66, 0x12, 0x0A), QColor(0x30, 0x06, 0x02)}
                       : Fill{QColor(0xFF, 0xEC, 0xC8), QColor(0xFF, 0xC8, 0x74), QColor(0xC0, 0x5C, 0x10)};
    case Look::Order:
        return pressed ? Fill{QColor(0x11, 0x6A, 0x64), QColor(0x0A, 0x45, 0x41), QColor(0x04, 0x22, 0x20)}
                       : Fill{QColor(0xF4, 0xF7, 0xFA), QColor(0xD2, 0xDC, 0xE6), QColor(0x7D, 0x8F, 0xA3)};
    // The four table looks have pale bodies in green, blue, amber and red, and pressing deepens
    // the same hue, so the table's state stays readable. paintTable also draws the inner frames
    // and the badge from the border colour, so a change here recolours those too.
    case Look::Table1:
        return pressed ? Fill{QColor(0xA6, 0xD8, 0xAE), QColor(0x86, 0xC4, 0x90), QColor(0x1E, 0x6A, 0x2C)}
                       : Fill{QColor(0xE6, 0xF7, 0xE8), QColor(0xC2, 0xE8, 0xC8), QColor(0x3E, 0x9A, 0x4E)};
    case Look::Table2:
        return pressed ? Fill{QColor(0xA4, 0xC6, 0xEC), QColor(0x84, 0xB0, 0xE2), QColor(0x1C, 0x4E, 0x8C)}
                       : Fill{QColor(0xE2, 0xEF, 0xFC), QColor(0xBC, 0xD8, 0xF4), QColor(0x3C, 0x78, 0xC0)};
    case Look::Table3:
        return pressed ? Fill{QColor(0xF2, 0xC0, 0x58), QColor(0xE4, 0xA8, 0x36), QColor(0x8A, 0x5A, 0x04)}
                       : Fill{QColor(0xFF, 0xEC, 0xBC), QColor(0xFF, 0xD4, 0x7C), QColor(0xC9, 0x8A, 0x12)};
    case Look::Table4:
        return pressed ? Fill{QColor(0xEC, 0xA0, 0xAC), QColor(0xDE, 0x82, 0x92), QColor(0x8A, 0x1E, 0x30)}
                       : Fill{QColor(0xFC, 0xDC, 0xE0), QColor(0xF2, 0xB0, 0xBA), QColor(0xB8, 0x40, 0x4F)};
    // The background has no key colours and falls through to the greys; Paint never asks for them.
    case Look::Background:
        break;
    }
    return {Qt::gray, Qt::darkGray, Qt::black};
}

void paintBackground(QPainter& g, const Picture& p)
{
    const int w = p.size.width(), h = p.size.height();
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(0x1A, 0x25, 0x32));
    sky.setColorAt(1, QColor(0x0D, 0x14, 0x1B));
    g.fillRect(QRect(0, 0, w, h), sky);
    // Positions below are written in layout units and turned into pixels of this picture by these
    // two.
    auto X = [w](int v) { return ScaleX(w, v); };
    auto Y = [h](int v) { return ScaleY(h, v); };
    // The top bar with the view buttons, search and the three action buttons.
    g.fillRect(QRect(0, 0, w, Y(54)), QColor(0x22, 0x30, 0x40));
    // At least one pixel high, so the line does not vanish on a small skin.
    g.fillRect(QRect(0, Y(54), w, std::max(1, Y(2))), QColor(0x33, 0x8B, 0xE0));
    // Panels behind the four button areas.
    const double u = unit(p);
    auto panel = [&](int left, int top, int right, int bottom) {
        // Width and height are differences of scaled edges, not scaled lengths. Two panels given
        // the same layout edge therefore meet on the same pixel, whatever the rounding.
        const QRectF r(X(left), Y(top), X(right) - X(left), Y(bottom) - Y(top));
        g.setPen(QPen(QColor(0x3A, 0x52, 0x6C), std::max(1.0, u)));
        g.setBrush(QColor(0x1B, 0x28, 0x36));
        g.drawRoundedRect(r, 8 * u, 8 * u);
    };
    // The gaps between panels come from these numbers: 3 units between the two on the left, 10
    // before the order column and 12 before the last one.
    panel(1, 54, 1416, 603);     // dish grid: 6 × 5 cells and its page row
    panel(1, 606, 1416, 1078);   // tables label, table strip and its buttons
    panel(1426, 54, 1664, 1078); // order column
    panel(1676, 54, 1914, 1078); // table-dish column
}

// The colours come from p.look, the frame and badge from `state`, so the two must belong together;
// Paint passes 1 to 4 for Table1 to Table4.
void paintTable(QPainter& g, const Picture& p, bool pressed, int state)
{
    const double u = unit(p);
    const QRectF area(0, 0, p.size.width(), p.size.height());
    const Fill fill = keyFill(p.look, pressed);
    drawKey(g, area, 12 * u, fill, pressed, u);
    // An inset of 2.5 u puts the state's frame just inside the key's own border, which is normally
    // 1.5 u wide.
    const QRectF inner = area.adjusted(2.5 * u, 2.5 * u, -2.5 * u, -2.5 * u);
    g.save();
    g.setBrush(Qt::NoBrush);
    // Border styles differ by state too: none, dashed, solid, double.
    if (state == 2) {
        QPen dash(fill.border, 1.4 * u, Qt::DashLine);
        g.setPen(dash);
        g.drawRoundedRect(inner, 8 * u, 8 * u);
    } else if (state == 3) {
        // A pen of 2.6 u centred 2.5 u in covers 1.2 u to 3.8 u. It overlaps the key's border, and
        // the two read as one thick frame.
        g.setPen(QPen(fill.border, 2.6 * u));
        g.drawRoundedRect(inner, 9 * u, 9 * u);
    } else if (state == 4) {
        // The two thin lines lie 2.5 u and 5.5 u from the edge. With pens of 1.3 u, a gap of 1.7 u
        // stays open between them, so they read as a double line.
        g.setPen(QPen(fill.border, 1.3 * u));
        g.drawRoundedRect(inner, 9 * u, 9 * u);
        g.drawRoundedRect(inner.adjusted(3 * u, 3 * u, -3 * u, -3 * u), 5 * u, 5 * u);
    }
    g.restore();
    const double badge = 11 * u;
    // The box is measured from the right edge, which puts the badge in the top right corner, 7 u
    // from the side and 5 u from the top. The darkened border colour keeps it legible on the pale
    // body.
    drawTableBadge(g, state, QRectF(area.right() - badge - 7 * u, 5 * u, badge, badge), darker(fill.border, 120));
}

// The selected (pressed) look of the dish pictures: a light body on which the black dish names
// read, a dark band across the top behind the white quantity and condiment text, and a thick
// dark frame. Band and frame change the shape and the lightness of the button, so a selected
// button stands out without telling colours apart. The band ends at Y(38) of the layout: the
// name lines start at Y(40).
void drawSelectedDish(QPainter& g, const Picture& p, const QRectF& area, double radius, bool late)
{
    const double u = unit(p);
    const double frame = std::max(3.0, 4.0 * u);
    const int bandBottom = ScaleY(p.skinHeight, 38);
    const QColor frameColour = late ? QColor(0x3C, 0x06, 0x02) : QColor(0x08, 0x1A, 0x36);
    const QColor bandColour = late ? QColor(0x70, 0x12, 0x08) : QColor(0x12, 0x36, 0x68);
    // The whole shape is filled with the frame's colour first and the light body laid over it;
    // what stays uncovered is the frame.
    g.fillPath(roundedRect(area, radius), frameColour);
    // Thinner at the bottom: the second name line reaches down to Y(90) of 92.
    const QRectF inner = area.adjusted(frame, frame, -frame, -std::max(2.0, 2.0 * u));
    // The inner corner needs a smaller radius to follow the outer one. On a 1080 skin with radius
    // 16.9 and frame 5.6 it becomes 13.5; the lower limit of 1 keeps it positive on small keys.
    const QPainterPath body = roundedRect(inner, std::max(1.0, radius - frame * 0.6));
    QLinearGradient light(inner.topLeft(), inner.bottomLeft());
    light.setColorAt(0, late ? QColor(0xFF, 0xEE, 0xD6) : QColor(0xEE, 0xF5, 0xFF));
    light.setColorAt(1, late ? QColor(0xFF, 0xD2, 0x96) : QColor(0xC6, 0xDA, 0xF4));
    g.fillPath(body, light);
    // The band covers the frame's top too: one dark cap over a framed light body.
    QPainterPath cap;
    // The cap is a plain rectangle, and intersecting it with the outer shape keeps the button's
    // top corners round.
    cap.addRect(QRectF(0, 0, area.width(), bandBottom));
    g.fillPath(roundedRect(area, radius).intersected(cap), bandColour);
    // A bright seam under the band keeps its edge sharp against the light body.
    g.fillRect(QRectF(inner.left(), bandBottom, inner.width(), std::max(1.0, u)), QColor(0xFF, 0xFF, 0xFF));
    if (late) {
        // Hatching over the band's left half (the quantity stands at the right) and the warning
        // mark: the late look differs from the normal one in pattern, not only in colour.
        const QRectF hatch(0, 0, area.width() * 0.52, bandBottom);
        drawStripes(g, roundedRect(area, radius), hatch, QColor(0xF2, 0x8C, 0x28), 9 * u);
        // Limited by the band as well as by the height, so that at least 2 u stay free above and
        // below the mark. With a height of 92, a band of 38 and u about 1.41, the limits are 27.6
        // and 32.4; the mark is 27.6 high and starts 5.2 from the top.
        const double s = std::min(area.height() * 0.30, bandBottom - 4.0 * u);
        drawWarning(g, QRectF(frame + 2 * u, (bandBottom - s) / 2, s * 1.1, s), QColor(0xFF, 0xD8, 0x30),
                    QColor(0x20, 0x10, 0x00));
    }
}

}  // namespace

// Draws one look in one state on a transparent image of p.size. Shared measures are worked out
// first, then the look's case does the drawing.
QImage Paint(const Picture& p, bool pressed)
{
    QImage image = blank(p.size);
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing);
    const double u = unit(p);
    const QRectF area(0, 0, p.size.width(), p.size.height());
    // Flat keys take their radius from the height, so their corners do not swallow the sides. On a
    // 1080 skin a key 40 high gets 8.8, one 92 high gets the cap of 16.9.
    const double radius = std::min(area.height() * 0.22, 12 * u);

    switch (p.look) {
    case Look::Background:
        paintBackground(g, p);
        break;
    case Look::Dish:
        if (pressed) drawSelectedDish(g, p, area, radius, false);
        else drawKey(g, area, radius, keyFill(p.look, pressed), pressed, u);
        break;
    case Look::DishLate: {
        // A selected late dish has its own complete drawing; the key, stripes and border below are
        // for the released one only.
        if (pressed) {
            drawSelectedDish(g, p, area, radius, true);
            break;
        }
        const Fill fill = keyFill(p.look, pressed);
        drawKey(g, area, radius, fill, pressed, u);
        // Hazard stripes over the top-left band, where no text stands, and a warning mark.
        const QPainterPath body = roundedRect(area.adjusted(1, 1, -1, -1), radius);
        const QRectF band(0, 0, area.width() * 0.52, area.height() * 0.36);
        drawStripes(g, body, band, QColor(0xB8, 0x4A, 0x00, 170), 9 * u);
        // The mark is drawn after the stripes so that it covers them. In a picture 92 high it is
        // 27.6 high and 30.4 wide.
        const double s = area.height() * 0.30;
        drawWarning(g, QRectF(4 * u, 3 * u, s * 1.1, s), QColor(0xFF, 0xD8, 0x30), QColor(0x20, 0x10, 0x00));
        // A heavier border all round.
        g.setPen(QPen(QColor(0xC0, 0x4A, 0x00), 2.5 * u));
        g.setBrush(Qt::NoBrush);
        // The pen of 2.5 u centred 1.5 u in covers 0.25 u to 2.75 u. It hides the key's own border
        // and the outer ends of the stripes, so it has to come after both.
        g.drawPath(roundedRect(area.adjusted(1.5 * u, 1.5 * u, -1.5 * u, -1.5 * u), radius));
        break;
    }
    case Look::Order: {
        const Fill fill = keyFill(p.look, pressed);
        drawKey(g, area, radius, fill, pressed, u);
        // The receipt takes half the height and is centred vertically: in a picture 92 high it is
        // 46 high, 33.1 wide and starts 23 from the top.
        const double h = area.height() * 0.50;
        drawReceipt(g, QRectF(9 * u, (area.height() - h) / 2, h * 0.72, h),
                    pressed ? QColor(0xE0, 0xF4, 0xF2) : QColor(0xFF, 0xFF, 0xFF),
                    pressed ? QColor(0x06, 0x30, 0x2C) : QColor(0x4A, 0x5C, 0x70));
        break;
    }
    case Look::Up:
    case Look::Down: {
        const Fill fill = keyFill(p.look, pressed);
        drawKey(g, area, std::min(area.height() * 0.25, 14 * u), fill, pressed, u);
        // The arrow moves down by one unit while pressed, along with the sunken look of the key.
        drawArrow(g, area, p.look == Look::Up, pressed ? QColor(0xD8, 0xE4, 0xF2) : Qt::white, pressed ? 1.0 * u : 0);
        break;
    }
    case Look::Table1:
        paintTable(g, p, pressed, 1);
        break;
    case Look::Table2:
        paintTable(g, p, pressed, 2);
        break;
    case Look::Table3:
        paintTable(g, p, pressed, 3);
        break;
    case Look::Table4:
        paintTable(g, p, pressed, 4);
        break;
    case Look::StaticTable:
    case Look::BtnStatic:
        // A smaller radius gives these two looks squarer corners than the other keys.
        drawKey(g, area, radius * 0.6, keyFill(p.look, pressed), pressed, u);
        break;
    // The looks without marks of their own are told apart by their colours alone. A look added
    // without a case here is drawn as a plain key.
    default:
        drawKey(g, area, radius, keyFill(p.look, pressed), pressed, u);
        break;
    }
    // Painting must be finished before the image is converted.
    g.end();
    // The background covers its whole area, so it needs no alpha channel. The other pictures keep
    // theirs, because their corners outside the rounded shape are transparent.
    return image.convertToFormat(p.look == Look::Background ? QImage::Format_RGB32 : QImage::Format_ARGB32);
}

}  // namespace pictures
