// Makes every picture of the station folder (both skins and the Icon folder) and, on request,
// a contact sheet of all of them with sample text in the colours the station draws.
//   qv_make_pictures <station folder> [--contact-sheet <file.png>]
#include "PicturePainter.h"
#include "PictureSet.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QTextStream>
#include <algorithm>
#include <map>

namespace {

using pictures::Look;
using pictures::Picture;

// The path must match what the station loads: a pressed Table1 under Icon becomes
// "<root>/Icon/Table1_.png". The three strings go into one arg call, so a percent sign in a name
// is not taken for a placeholder.
QString pathOf(const QString& root, const Picture& p, bool pressed)
{
    return QDir(root).filePath(QStringLiteral("%1/%2%3.png").arg(p.folder, p.name, pressed ? QStringLiteral("_") : QString()));
}

// Sample text over a picture, as the station would draw it: black dish names on both dish
// looks, the quantity (and on a selected table dish the condiments) white when selected; black
// on the normal order and table pictures and on the batch caption, white on every fixed button.
void drawSample(QPainter& g, const Picture& p, const QRect& at, bool pressed)
{
    QFont font;
    font.setFamilies({QStringLiteral("Microsoft YaHei"), QStringLiteral("Noto Sans CJK SC")});
    font.setBold(true);
    // A quarter of the picture's height, but at least 9 pixels to stay readable: a button 28
    // pixels high would otherwise get 7.
    font.setPixelSize(std::max(9, at.height() / 4));
    g.setFont(font);
    const bool blackText = p.look == Look::Table1 || p.look == Look::Table2 || p.look == Look::Table3 ||
                           p.look == Look::Table4 || p.look == Look::BtnStatic || p.look == Look::Dish ||
                           p.look == Look::DishLate || (p.look == Look::Order && !pressed);
    g.setPen(blackText ? Qt::black : Qt::white);
    switch (p.look) {
    case Look::Dish:
    case Look::DishLate:
        // Offsets are fractions of the rectangle, so the text keeps its place in both skins. At
        // 230 × 92 the name starts 10 pixels in and 40 down; at 163 × 65 it is 7 and 28.
        // Multiplying before dividing keeps the integer result from collapsing to 0.
        g.drawText(at.adjusted(at.width() / 23, at.height() * 40 / 92, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                   QStringLiteral("宫保鸡丁"));
        // The name above is drawn first because it stays black in both states; from here on the
        // pen follows the pressed state.
        g.setPen(pressed ? Qt::white : Qt::black);
        g.drawText(at.adjusted(0, at.height() / 9, -at.width() / 40, 0), Qt::AlignRight | Qt::AlignTop,
                   QStringLiteral("x2"));
        // The condiments reuse the white pen just set for the quantity, so this block has to come
        // after it.
        if (p.look == Look::Dish && pressed) {
            font.setPixelSize(std::max(8, at.height() * 17 / 92));
            g.setFont(font);
            g.drawText(at.adjusted(at.width() / 23, at.height() * 9 / 92, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                       QStringLiteral("少盐"));
        }
        break;
    case Look::Order:
        g.drawText(at.adjusted(at.width() * 40 / 230, at.height() / 3, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                   QStringLiteral("A12"));
        g.drawText(at.adjusted(0, at.height() / 3, -at.width() / 40, 0), Qt::AlignRight | Qt::AlignTop,
                   QStringLiteral("x5"));
        break;
    case Look::Table1:
    case Look::Table2:
    case Look::Table3:
    case Look::Table4:
        g.drawText(at.adjusted(0, at.height() * 30 / 100, 0, 0), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("A08"));
        font.setPixelSize(std::max(8, at.height() / 6));
        // The painter holds its own copy of the font, so a new pixel size has no effect until the
        // font is set again.
        g.setFont(font);
        g.drawText(at.adjusted(0, at.height() * 70 / 100, 0, 0), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("4人桌"));
        break;
    case Look::Up:
    case Look::Down:
    case Look::Background:
        break;
    default:
        g.drawText(at, Qt::AlignCenter, QStringLiteral("完成 OK"));
        break;
    }
}

bool writeContactSheet(const std::vector<Picture>& all, const QString& file)
{
    // Groups by folder while keeping the list's order. The pointers refer to elements of the
    // caller's vector, which must stay alive and unchanged until the sheet is painted.
    std::map<QString, std::vector<const Picture*>> byFolder;
    for (const Picture& p : all) byFolder[p.folder].push_back(&p);
    const int width = 1500, margin = 16, gap = 14;
    QFont label;
    label.setFamilies({QStringLiteral("Noto Sans CJK SC")});
    label.setPixelSize(12);
    QFont title = label;
    title.setPixelSize(18);
    title.setBold(true);

    // Lay out first (one pass to measure), then paint.
    struct Cell {
        const Picture* p;
        QRect at;  // normal look; the pressed twin sits to its right
    };
    std::vector<std::pair<QString, int>> titles;
    std::vector<Cell> cells;
    int y = margin;
    // This list fixes the order of the sections. A folder missing from it would get its files
    // written but would not appear on the sheet.
    for (const QString& folder : {QStringLiteral("1366x768"), QStringLiteral("1920x1080"), QStringLiteral("Icon")}) {
        titles.emplace_back(folder, y);
        y += 28;
        int x = margin, rowHeight = 0;
        for (const Picture* p : byFolder[folder]) {
            QSize size = p->size;
            // Both backgrounds shrink to 480 × 270 here; the other pictures are shown at full
            // size.
            if (p->look == Look::Background) size = size.scaled(480, 270, Qt::KeepAspectRatio);
            const int cellWidth = p->pair ? size.width() * 2 + 6 : size.width();
            // Wraps when the whole cell, twin included, would cross the right margin. In the 1920
            // skin the first four cells move x from 16 to 1292; btn_normal needs 216 more, which
            // passes 1484, so it starts a new row. The row above was 92 high, so y grows by 92 +
            // 20 + 14, the 20 being room for the caption.
            if (x + cellWidth > width - margin) {
                x = margin;
                y += rowHeight + 20 + gap;
                rowHeight = 0;
            }
            cells.push_back({p, QRect(QPoint(x, y), size)});
            x += cellWidth + gap * 2;
            rowHeight = std::max(rowHeight, size.height());
        }
        y += rowHeight + 20 + gap * 2;
    }
    // After the layout pass y is the full height, which is why nothing can be painted earlier.
    QImage sheet(width, y, QImage::Format_RGB32);
    sheet.fill(QColor(0x6E, 0x74, 0x7C));
    QPainter g(&sheet);
    g.setRenderHint(QPainter::Antialiasing);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const auto& [text, top] : titles) {
        g.setFont(title);
        g.setPen(Qt::white);
        g.drawText(QPoint(margin, top + 20), text);
    }
    for (const Cell& c : cells) {
        for (int pressed = 0; pressed <= (c.p->pair ? 1 : 0); ++pressed) {
            // The 6 pixel step matches the gap counted in cellWidth, so the twin ends inside its
            // cell.
            const QRect at = c.at.translated(pressed * (c.at.width() + 6), 0);
            // Painted afresh rather than read back from the files. Drawing into a rectangle scales
            // the image, which matters for the reduced background.
            g.drawImage(at, pictures::Paint(*c.p, pressed == 1));
            drawSample(g, *c.p, at, pressed == 1);
        }
        // drawSample leaves its own font and pen behind, so both are set again for each caption.
        g.setFont(label);
        g.setPen(Qt::white);
        // The point is the text's baseline, and the size shown is the real one even where the
        // picture is reduced.
        g.drawText(QPoint(c.at.left(), c.at.bottom() + 15),
                   QStringLiteral("%1 %2×%3").arg(c.p->name).arg(c.p->size.width()).arg(c.p->size.height()));
    }
    g.end();
    return sheet.save(file);
}

}  // namespace

int main(int argc, char** argv)
{
    // Qt needs the application object before fonts can be used for the sample text.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() < 2) {
        err << "usage: qv_make_pictures <station folder> [--contact-sheet <file.png>]\n";
        return 2;
    }
    const QString root = args.at(1);
    const std::vector<Picture> all = pictures::AllPictures();
    for (const Picture& p : all) {
        // Saving an image does not create folders, so this comes first; it also succeeds when the
        // folder already exists.
        QDir(root).mkpath(p.folder);
        for (int pressed = 0; pressed <= (p.pair ? 1 : 0); ++pressed) {
            const QString path = pathOf(root, p, pressed == 1);
            // The first failure ends the run with code 1 and leaves the files already written in
            // place.
            if (!pictures::Paint(p, pressed == 1).save(path, "PNG")) {
                err << "cannot write " << path << "\n";
                return 1;
            }
        }
    }
    const int sheetAt = static_cast<int>(args.indexOf(QStringLiteral("--contact-sheet")));
    // indexOf gives -1 when the option is absent. The tests run left to right, so the file name is
    // read only once it is known to exist.
    if (sheetAt > 0 && sheetAt + 1 < args.size() && !writeContactSheet(all, args.at(sheetAt + 1))) {
        err << "cannot write the contact sheet\n";
        return 1;
    }
    return 0;
}
