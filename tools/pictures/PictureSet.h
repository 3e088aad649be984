#pragma once
// Every picture the station loads, with its pixel size: the 18 skin pictures and the
// background of each of the two skins, and the Icon folder's pairs.
#include <QSize>
#include <QString>
#include <vector>

namespace pictures {

enum class Look {
    Label,      // view buttons: white caption
    Dish,       // dish, table-strip and table-dish buttons: black text, white when selected
    DishLate,   // the same, late
    Order,      // order column: black text, white when selected
    F3,         // batch serving
    F5,         // refresh
    Normal,     // settings, close, select all, complete
    Up,         // previous page
    Down,       // next page
    Background, // the board's background
    Floor,      // floor buttons of the table picker
    Table1, Table2, Table3, Table4,  // table states
    Button,     // table dialog: query, reprint
    Button2,    // table dialog: undo, back
    ButtonGray, // table dialog: reprint and undo while unavailable
    StaticTable,// table dialog: the search label
    BtnStatic,  // batch dialog: the caption over the quantity
};

struct Picture {
    QString folder;   // "1366x768", "1920x1080" or "Icon"
    QString name;     // file name without ".png"; the pressed twin adds "_"
    Look look;
    QSize size;
    bool pair;        // false for the background, which has no pressed twin
    int skinHeight;   // the layout height the picture was drawn for (scales strokes)
};

// Design value to pixels of a skin, truncated: X(v) = W·v/1920, Y(v) = H·v/1080.
inline int ScaleX(int width, int v) { return width * v / 1920; }
inline int ScaleY(int height, int v) { return height * v / 1080; }

std::vector<Picture> AllPictures();

}  // namespace pictures
