#pragma once
// Where the board's controls sit: the fixed controls and the cells of the four button
// areas, in a design space of 1920 x 1080 scaled to the layout size W x H. Plain data and
// functions, so the geometry is checked without a window.
#include <QRect>
#include <vector>

namespace board::layout {

// X(v) = W × v / 1920 and Y(v) = H × v / 1080, integers truncated toward zero.
int X(int W, int v);
int Y(int H, int v);

// A rectangle in design units: left, top, width, height.
struct DesignRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Every value scaled on its own (left and width with X, top and height with Y).
QRect Scale(const DesignRect& r, int W, int H);

// One fixed control: its rectangle with the 1920 x 1080 skin and with the 1366 x 768 skin
// (the same for most controls).
struct FixedControl {
    int id = 0;
    DesignRect skin1920;
    DesignRect skin1366;
};

// The fixed controls in placing order. Button 1001 is not among them: it is never placed.
const std::vector<FixedControl>& FixedControls();
// The scaled rectangle of one fixed control; an empty rectangle for an unknown id.
QRect FixedControlRect(int id, int W, int H, bool skin1920);

// The four button areas.
enum class Area { Dish, Table, OrderHead, TableDish };

struct AreaCells {
    int left = 0;     // design units of cell 0
    int top = 0;
    int width = 0;    // cell size
    int height = 0;
    int gapX = 0;     // gap between columns and between rows
    int gapY = 0;
    int columns = 1;
    int perPage = 1;
};

const AreaCells& Cells(Area area);
int PerPage(Area area);
int FirstId(Area area);  // 7000, 8000, 9000, 10000

// Rectangle of the cell for record (or slot) i; i is taken modulo the per-page count, so
// every page uses the same cells. Each term is scaled on its own before the sum:
// left = X(left) + column × (X(width) + X(gapX)).
QRect CellRect(Area area, int i, int W, int H);

// Page count of n records: (n + P − 1) / P (0 for no records).
int PageCount(Area area, int n);

}  // namespace board::layout
