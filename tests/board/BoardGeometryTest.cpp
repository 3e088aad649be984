// Start-up geometry and the layout table, without a window.
#include "board/BoardLayout.h"
#include "board/ControlIds.h"
#include "board/WindowGeometry.h"

#include <gtest/gtest.h>

#include <set>

using namespace board;
using namespace board::layout;

namespace {

// One row of the table below. When a window fits the work area, its height adds caption and frame
// to the layout: 768 + 30 + 4 = 802. When it does not fit, the window takes the work area's height
// and the client loses only the caption: 1040 - 30 = 1010.
struct GeometryCase {
    const char* name;
    ScreenInfo screen;
    // The raw setting: just 1 means full screen, so the row with 2 expects an ordinary window.
    int fullScreen;
    // Picks the 1366 or 1920 layout for a window. In full screen the screen's own size wins, so
    // 1600 x 900 is kept although this says 1920.
    int cxScreen;
    WindowGeometry expected;
};

// Caption 30, frame 4, task bar 40 where the screen has one.
const GeometryCase kGeometryCases[] = {
    {"1366 layout on a 1920x1080 screen", {1920, 1080, 1040, 30, 4}, 0, 1366, {false, 1366, 768, 1366, 802, false}},
    {"1920 layout on a 1920x1080 screen loses the task bar", {1920, 1080, 1040, 30, 4}, 0, 1920,
     {false, 1920, 1010, 1920, 1040, true}},
    {"1920 layout on a 2560x1440 screen", {2560, 1440, 1400, 30, 4}, 0, 1920, {false, 1920, 1080, 1920, 1114, true}},
    {"CXSCREEN 1600 behaves as 1366", {1600, 900, 860, 30, 4}, 0, 1600, {false, 1366, 768, 1366, 802, false}},
    {"1366 layout on a 1366x768 screen", {1366, 768, 728, 30, 4}, 0, 1366, {false, 1366, 698, 1366, 728, false}},
    {"CXSCREEN 0 (first run) is 1366", {1920, 1080, 1040, 30, 4}, 0, 0, {false, 1366, 768, 1366, 802, false}},
    {"full screen takes the screen", {1600, 900, 860, 30, 4}, 1, 1920, {true, 1600, 900, 1600, 900, false}},
    {"full screen 2560x1440 wears the 1920 skin", {2560, 1440, 1400, 30, 4}, 1, 1366, {true, 2560, 1440, 2560, 1440, true}},
    {"FullScreen 2 is not full screen", {1920, 1080, 1040, 30, 4}, 2, 1366, {false, 1366, 768, 1366, 802, false}},
    {"a screen reporting nothing still gives a window", {0, 0, 0, 0, 0}, 1, 0, {true, 1, 1, 1, 1, false}},
    {"a task bar taller than the layout", {1366, 768, 0, 30, 4}, 0, 1366, {false, 1366, 1, 1366, 1, false}},
};

class WindowGeometryTest : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(WindowGeometryTest, ClientAndWindowSizes)
{
    const GeometryCase& c = GetParam();
    const WindowGeometry g = ComputeWindowGeometry(c.screen, c.fullScreen, c.cxScreen);
    EXPECT_EQ(g.fullScreen, c.expected.fullScreen);
    EXPECT_EQ(g.clientWidth, c.expected.clientWidth);
    EXPECT_EQ(g.clientHeight, c.expected.clientHeight);
    EXPECT_EQ(g.windowWidth, c.expected.windowWidth);
    EXPECT_EQ(g.windowHeight, c.expected.windowHeight);
    EXPECT_EQ(g.skin1920, c.expected.skin1920);
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowGeometryTest, ::testing::ValuesIn(kGeometryCases),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores. Rows
                             // whose names differ just in punctuation would clash. The cast keeps
                             // isalnum defined for bytes above 127.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(SkinFolder, NamesTheTwoPictureSets)
{
    EXPECT_EQ(SkinFolderName(true), "1920x1080");
    EXPECT_EQ(SkinFolderName(false), "1366x768");
}

TEST(Scaling, TruncatesTowardZero)
{
    // 1366 × 5 / 1920 = 3.55…, 1366 × 230 / 1920 = 163.6…, 768 × 57 / 1080 = 40.5…
    EXPECT_EQ(X(1366, 5), 3);
    EXPECT_EQ(X(1366, 230), 163);
    EXPECT_EQ(Y(768, 57), 40);
    EXPECT_EQ(X(1920, 1234), 1234);
    EXPECT_EQ(Y(1080, 617), 617);
    // Large layouts do not overflow.
    EXPECT_EQ(X(100000, 1920), 100000);
}

// Each term is scaled and truncated by itself, then added. Scaling the sum instead would shift
// cells: the second left edge is 5 + 230 + 5 = 240 in design units, which gives 170, not 169.
TEST(DishGrid, CellsOn1366FollowTheScaledTerms)
{
    // The first button spans X(5) = 3 to 3 + 163; the second starts at 3 + 163 + 3.
    const QRect first = CellRect(Area::Dish, 0, 1366, 768);
    EXPECT_EQ(first, QRect(3, 40, 163, 65));
    const QRect second = CellRect(Area::Dish, 1, 1366, 768);
    EXPECT_EQ(second.left(), 3 + 163 + 3);
    // Second row: top Y(57) + (Y(92) + Y(7)) = 40 + 65 + 4.
    EXPECT_EQ(CellRect(Area::Dish, 6, 1366, 768).topLeft(), QPoint(3, 109));
    // Slot 29 is the last cell; slot 30 starts the next page in cell 0.
    EXPECT_EQ(CellRect(Area::Dish, 29, 1920, 1080), QRect(5 + 5 * 235, 57 + 4 * 99, 230, 92));
    EXPECT_EQ(CellRect(Area::Dish, 30, 1920, 1080), CellRect(Area::Dish, 0, 1920, 1080));
}

struct AreaCase {
    Area area;
    int index;
    // Equal to the design coordinates, as the scale is 1 at this size.
    QRect at1920;
};

// Tables fill six columns by four rows, so index 7 is column 1 of row 1, and 24 + 7 lands there
// again. Order heads and table dishes are single columns of 14 and 9 rows.
TEST(Areas, CellsAt1920AndPerPageWrap)
{
    const AreaCase cases[] = {
        {Area::Table, 0, QRect(5, 650, 230, 92)},
        {Area::Table, 7, QRect(5 + 235, 650 + 96, 230, 92)},
        {Area::Table, 24 + 7, QRect(5 + 235, 650 + 96, 230, 92)},  // page 2 uses page 1's cells
        {Area::Table, 23, QRect(5 + 5 * 235, 650 + 3 * 96, 230, 92)},
        {Area::OrderHead, 0, QRect(1430, 57, 230, 62)},
        {Area::OrderHead, 13, QRect(1430, 57 + 13 * 69, 230, 62)},
        {Area::OrderHead, 14, QRect(1430, 57, 230, 62)},
        {Area::TableDish, 8, QRect(1680, 57 + 8 * 99, 230, 92)},
        {Area::TableDish, 9, QRect(1680, 57, 230, 92)},
    };
    for (const AreaCase& c : cases)
        EXPECT_EQ(CellRect(c.area, c.index, 1920, 1080), c.at1920) << "area " << int(c.area) << " index " << c.index;
}

// Pages round up: 19 table dishes at 9 a page need 3. An empty area has 0 pages, not 1.
TEST(Areas, PageCounts)
{
    EXPECT_EQ(PageCount(Area::Dish, 0), 0);
    EXPECT_EQ(PageCount(Area::Dish, 30), 1);
    EXPECT_EQ(PageCount(Area::Dish, 31), 2);
    EXPECT_EQ(PageCount(Area::Table, 24), 1);
    EXPECT_EQ(PageCount(Area::Table, 25), 2);
    EXPECT_EQ(PageCount(Area::OrderHead, 15), 2);
    EXPECT_EQ(PageCount(Area::TableDish, 19), 3);
    EXPECT_EQ(FirstId(Area::TableDish), 10000);
}

TEST(FixedControls, SkinVariantsAndUnknownIds)
{
    // On 1920 x 1080 the tables label sits at Y(617); a 1600 x 900 window uses the other
    // variant (610) and scales by 1600/1920 and 900/1080.
    EXPECT_EQ(FixedControlRect(ids::kTablesLabel, 1920, 1080, true), QRect(10, 617, 100, 30));
    // Truncated as above: 1600 × 10 / 1920 = 8.3…, 900 × 610 / 1080 = 508.3…, 1600 × 100 / 1920 =
    // 83.3…
    EXPECT_EQ(FixedControlRect(ids::kTablesLabel, 1600, 900, false), QRect(8, 508, 83, 25));
    EXPECT_EQ(FixedControlRect(ids::kSearchLabel, 1920, 1080, false).top(), 8);
    // An id outside the table yields an empty rectangle instead of an error.
    EXPECT_EQ(FixedControlRect(ids::kShowAllDesk, 1920, 1080, true), QRect());
}

TEST(FixedControls, EveryControlOnceAndInsideTheDesignSpace)
{
    std::set<int> seen;
    for (const FixedControl& c : FixedControls()) {
        // insert reports false for an id already in the set, which catches a control listed twice.
        EXPECT_TRUE(seen.insert(c.id).second) << "twice: " << c.id;
        for (const DesignRect& r : {c.skin1920, c.skin1366}) {
            EXPECT_GE(r.left, 0) << c.id;
            EXPECT_LE(r.left + r.width, 1920) << c.id;
            EXPECT_LE(r.top + r.height, 1080) << c.id;
        }
    }
    // Adding or removing a fixed control means changing this count too.
    EXPECT_EQ(seen.size(), 29u);
    EXPECT_EQ(seen.count(ids::kShowAllDesk), 0u);
}

}  // namespace
