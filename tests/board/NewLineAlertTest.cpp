// The highest line id the new-dish alert compares with: only lines of dishes of this
// station count, whatever order the lines come in.
#include "board/BoardSound.h"
#include "tests/board_rules/BoardFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace boardtest;

struct Case {
    const char* name;
    std::vector<const char*> ids;   // order_detail_id of each line, in list order
    std::vector<const char*> items; // its menu_item_id
    int highest;
};

TEST(NewLineAlert, HighestStationLineIdCountsStationDishesOnly)
{
    // Dish 1 is this station's (class 7), dish 2 another's (class 9), dish 3 is not in the catalogue.
    const std::vector<Case> cases = {
        {"ascending", {"1", "2", "3"}, {"1", "1", "1"}, 3},
        {"descending", {"9", "4", "2"}, {"1", "1", "1"}, 9},
        {"unordered", {"4", "12", "7"}, {"1", "1", "1"}, 12},
        {"highest of another station", {"5", "20"}, {"1", "2"}, 5},
        {"highest not in the catalogue", {"5", "20"}, {"1", "3"}, 5},
        {"highest a marker line", {"5", "20"}, {"1", "-3"}, 5},
        {"a foreign line between", {"3", "30", "8"}, {"1", "2", "1"}, 8},
        {"no station line", {"5", "6"}, {"2", "-4"}, 0},
        {"no lines", {}, {}, 0},
    };
    for (const Case& c : cases) {
        Board b;
        b.state.m_SetingIniInfo.ClassListChecked = {7};
        b.state.m_d_PrintClass = {PrintClassInfo{QStringLiteral("7"), QStringLiteral("hot")}};
        b.addDish(dish(QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("7")));
        b.addDish(dish(QStringLiteral("2"), QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("9")));
        for (size_t i = 0; i < c.ids.size(); ++i)
            b.state.m_d_Order_detail.push_back(
                line(QString::fromLatin1(c.ids[i]), QStringLiteral("1"), QString::fromLatin1(c.items[i])));
        EXPECT_EQ(board::HighestStationLineId(b.state), c.highest) << c.name;
    }
}

}  // namespace
