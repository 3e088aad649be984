// WaitForHostwick on its worker: polls until the tool is gone, then tries the database.
#include "settings/HostwickWaiter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

using qv::settings::HostwickWaiter;

namespace {
TEST(HostwickWaiter, ConnectsOnceTheToolHasEnded)
{
    for (const bool reachable : {true, false}) {
        std::atomic<int> polls{0};
        std::atomic<int> connects{0};
        std::promise<bool> result;
        HostwickWaiter waiter;
        HostwickWaiter::Steps steps;
        steps.isToolRunning = [&] { return ++polls < 4; };  // running for three polls
        steps.connectDatabase = [&] {
            ++connects;
            EXPECT_EQ(polls.load(), 4);  // only after the tool has gone
            return reachable;
        };
        steps.pollInterval = std::chrono::milliseconds(1);
        waiter.start(steps, [&](bool connected) { result.set_value(connected); });
        std::future<bool> done = result.get_future();
        ASSERT_EQ(done.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        EXPECT_EQ(done.get(), reachable);
        waiter.stop();
        EXPECT_EQ(connects.load(), 1);
        EXPECT_FALSE(waiter.isRunning());
    }
}

TEST(HostwickWaiter, StoppedWaitReportsNothing)
{
    std::atomic<bool> reported{false};
    std::atomic<bool> connected{false};
    std::promise<void> polledOnce;
    std::atomic<bool> first{true};
    HostwickWaiter waiter;
    HostwickWaiter::Steps steps;
    steps.isToolRunning = [&] {
        if (first.exchange(false))
            polledOnce.set_value();
        return true;  // the tool never ends
    };
    steps.connectDatabase = [&] { return connected = true; };
    steps.pollInterval = std::chrono::hours(1);  // only a stop can end the pause
    waiter.start(steps, [&](bool) { reported = true; });
    polledOnce.get_future().wait();
    EXPECT_TRUE(waiter.isRunning());
    waiter.stop();  // returns although the pause had an hour to go
    EXPECT_FALSE(reported.load());
    EXPECT_FALSE(connected.load());
}
}  // namespace
