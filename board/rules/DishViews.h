#pragma once
// The dish grid's views (what m_nShowType holds; also the index of each view's remembered
// selection) and the slots of one page of the grid.

namespace board {

// Every dish, one record per dish.
constexpr int kAllView = 0;
// The line views, one record per order line: late lines, lines added after the order's
// marker, take-away lines.
constexpr int kTimeoutView = 1;
constexpr int kAddDishView = 2;
constexpr int kTakeoutView = 3;
constexpr int kViewCount = 4;

// Buttons of one page of the dish grid.
constexpr int kDishSlots = 30;

}  // namespace board
