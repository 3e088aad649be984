// Which input the board drops after a wait on the database: what was made before the wait
// ended and delivered after it, judged by the window system's stamp mapped onto the process
// clock through the smallest delivery gap seen.
#include "board/rules/InputDuringWait.h"

#include <gtest/gtest.h>

namespace {

struct Event {
    qint64 stamp;      // window-system time the event was made
    qint64 delivered;  // process clock when it reaches the board
    bool stale;
};

TEST(InputDuringWait, DropsWhatWasMadeBeforeTheWaitEndedAndArrivedAfter)
{
    struct Case {
        const char* what;
        std::vector<Event> events;  // in delivery order; the wait ends at 5000 (process clock)
    };
    // The window-system clock runs 1000 ms behind the process clock; delivery takes 1 to 3 ms.
    const Case cases[] = {
        {"made during the wait", {{3002, 4003, false}, {3500, 5002, true}, {3900, 5004, true}}},
        {"made just after the wait", {{3002, 4003, false}, {4005, 5006, false}}},
        {"made well after", {{3002, 4003, false}, {4200, 5201, false}}},
        {"delivered before the wait ended", {{3002, 4003, false}, {3800, 4802, false}}},
        {"a late first event teaches nothing wrong", {{3500, 5002, false}, {4100, 5101, false}}},
    };
    for (const Case& c : cases) {
        InputDuringWait rule;
        size_t i = 0;
        for (; i < c.events.size() && c.events[i].delivered < 5000; ++i)
            EXPECT_EQ(rule.madeBeforeTheBoardChanged(c.events[i].stamp, c.events[i].delivered), c.events[i].stale)
                << c.what << " #" << i;
        rule.waitEnded(5000);
        for (; i < c.events.size(); ++i)
            EXPECT_EQ(rule.madeBeforeTheBoardChanged(c.events[i].stamp, c.events[i].delivered), c.events[i].stale)
                << c.what << " #" << i;
    }
}

TEST(InputDuringWait, NothingIsDroppedBeforeAnyWait)
{
    InputDuringWait rule;
    for (qint64 t = 0; t < 10; ++t) EXPECT_FALSE(rule.madeBeforeTheBoardChanged(100 + t * 50, 2000 + t * 400));
}

}  // namespace
