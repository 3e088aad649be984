/*
 * Turns the board's 1920 x 1080 design geometry into pixel rectangles for a layout of W x H. Two
 * constant tables feed it: a pair of rectangles per fixed control, searched by id, and one cell
 * grid per button area, indexed by the area's enum value. Both paths scale through X and Y, and
 * nothing is remembered between calls except the tables, so a result depends on the arguments
 * alone.
 */
#include "board/BoardLayout.h"

#include "board/ControlIds.h"
#include "board/rules/DishViews.h"

#include <array>

namespace board::layout {

// The product is formed in 64 bits, so a large W cannot overflow int before the division. X(1366,
// 130) is 177580 / 1920 = 92.
int X(int W, int v) { return static_cast<int>(static_cast<long long>(W) * v / 1920); }
int Y(int H, int v) { return static_cast<int>(static_cast<long long>(H) * v / 1080); }

QRect Scale(const DesignRect& r, int W, int H)
{
    return QRect(X(W, r.left), Y(H, r.top), X(W, r.width), Y(H, r.height));
}

namespace {
FixedControl same(int id, DesignRect r) { return FixedControl{id, r, r}; }

std::vector<FixedControl> makeFixedControls()
{
    using namespace board::ids;
    return {
        same(kViewAll, {0, 0, 130, 50}),
        same(kViewTimeout, {137, 0, 130, 50}),
        same(kViewAddDish, {274, 0, 130, 50}),
        same(kViewTakeout, {411, 0, 130, 50}),
        FixedControl{kSearchLabel, {1150, 13, 150, 30}, {1150, 8, 150, 30}},
        same(kSearchEdit, {1258, 10, 160, 30}),
        same(kReport, {1435, 7, 105, 40}),
        same(kRefresh, {1555, 7, 105, 40}),
        same(kSettings, {1680, 7, 105, 40}),
        same(kClose, {1802, 7, 105, 40}),
        same(kDishPrev, {638, 556, 40, 40}),
        same(kDishNext, {800, 556, 40, 40}),
        same(kDishPage, {730, 568, 20, 20}),
        FixedControl{kTablesLabel, {10, 617, 100, 30}, {10, 610, 100, 30}},
        FixedControl{kSelectedDishLine, {110, 617, 1300, 30}, {110, 610, 1300, 30}},
        same(kTablePrev, {638, 1034, 40, 40}),
        same(kTableNext, {800, 1034, 40, 40}),
        same(kTablePage, {730, 1038, 20, 20}),
        same(kSelectAllTables, {1059, 1034, 105, 40}),
        same(kBatchServing, {1182, 1034, 105, 40}),
        same(kCompleteTables, {1306, 1034, 105, 40}),
        same(kOrderHeadPrev, {1430, 1034, 40, 40}),
        same(kOrderHeadNext, {1619, 1034, 40, 40}),
        same(kOrderHeadPage, {1535, 1038, 20, 20}),
        same(kTableDishPrev, {1680, 980, 40, 40}),
        same(kTableDishNext, {1869, 980, 40, 40}),
        same(kTableDishPage, {1785, 985, 20, 20}),
        same(kSelectAllTableDishes, {1680, 1034, 105, 40}),
        same(kCompleteTableDishes, {1802, 1034, 105, 40}),
    };
}

// Rows stand in the order of the Area enum, because Cells indexes by its value; reordering one
// without the other gives an area the wrong grid.
const std::array<AreaCells, 4> kCells = {{
    {5, 57, 230, 92, 5, 7, 6, kDishSlots},  // dish grid
    {5, 650, 230, 92, 5, 4, 6, 24},    // table strip
    {1430, 57, 230, 62, 0, 7, 1, 14},  // order column
    {1680, 57, 230, 92, 0, 7, 1, 9},   // table-dish column
}};
}  // namespace

const std::vector<FixedControl>& FixedControls()
{
    static const std::vector<FixedControl> controls = makeFixedControls();
    return controls;
}

QRect FixedControlRect(int id, int W, int H, bool skin1920)
{
    for (const FixedControl& c : FixedControls())
        if (c.id == id) return Scale(skin1920 ? c.skin1920 : c.skin1366, W, H);
    return QRect();
}

const AreaCells& Cells(Area area) { return kCells[static_cast<size_t>(area)]; }
int PerPage(Area area) { return Cells(area).perPage; }

int FirstId(Area area)
{
    switch (area) {
    case Area::Dish: return ids::kDishButtonFirst;
    case Area::Table: return ids::kTableButtonFirst;
    case Area::OrderHead: return ids::kOrderHeadButtonFirst;
    case Area::TableDish: return ids::kTableDishButtonFirst;
    }
    return 0;
}

QRect CellRect(Area area, int i, int W, int H)
{
    const AreaCells& c = Cells(area);
    // Adding perPage before the second modulo keeps a negative i in range: with 24 per page, -1
    // gives cell 23. Index 30 gives cell 6, which in 6 columns is column 0 of row 1.
    const int cell = ((i % c.perPage) + c.perPage) % c.perPage;
    const int column = cell % c.columns;
    const int row = cell / c.columns;
    // One rounded pitch is multiplied, so columns stay evenly spaced: at W = 1366 the table pitch
    // is 163 + 3 = 166, and column 2 starts at 3 + 332 = 335.
    const int left = X(W, c.left) + column * (X(W, c.width) + X(W, c.gapX));
    const int top = Y(H, c.top) + row * (Y(H, c.height) + Y(H, c.gapY));
    return QRect(left, top, X(W, c.width), Y(H, c.height));
}

int PageCount(Area area, int n)
{
    const int p = PerPage(area);
    // Rounds up in integers: at 24 per page, 24 records give 47 / 24 = 1 page and 25 give 48 / 24
    // = 2.
    return n <= 0 ? 0 : (n + p - 1) / p;
}

}  // namespace board::layout
