/*
 * Drives a Scheduler by hand through update, passing the elapsed seconds, so no test waits for
 * real time. Callbacks count their runs or record their order, and the checks between updates pin
 * down when repeating, delayed and next-frame timers fire. Timers belong to an owner token or,
 * with an empty one, to nobody; the later tests end them by the owner's death or by cancelling.
 */
#include "engine/Scheduler.h"

#include <gtest/gtest.h>

#include <memory>

namespace acre {
namespace {

constexpr double kFrame = 1.0 / 60;

TEST(SchedulerTest, RepeatingTimerStepsEveryIntervalAndCanRunItsFirstStepAtOnce) {
    Scheduler s;
    auto owner = std::make_shared<int>(0);
    int plain = 0, eager = 0;
    s.every(owner, 1.0, [&] { ++plain; });
    s.every(
        owner, 1.0, [&] { ++eager; }, true);
    EXPECT_EQ(plain, 0);
    EXPECT_EQ(eager, 1);  // inside the call
    s.update(0.5);
    EXPECT_EQ(plain, 0);
    EXPECT_EQ(eager, 1);
    // Two halves add up to exactly 1.0 in binary, so the step is due without rounding trouble. The
    // eager timer's early step did not shift its interval.
    s.update(0.5);
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(eager, 2);
    // A long frame catches up the steps it covered.
    s.update(3.0);
    EXPECT_EQ(plain, 4);
    EXPECT_EQ(s.pending(), 2u);
}

TEST(SchedulerTest, ZeroIntervalStepsOnceAFrame) {
    Scheduler s;
    int steps = 0;
    // With no interval to count off, the step is tied to the update call and not to the time
    // passed.
    s.every({}, 0, [&] { ++steps; });
    for (int i = 0; i < 5; ++i) s.update(kFrame);
    EXPECT_EQ(steps, 5);
}

TEST(SchedulerTest, OneShotRunsOnceAfterItsDelay) {
    Scheduler s;
    int runs = 0;
    s.after({}, 0.35, [&] { ++runs; });
    s.update(0.3);
    EXPECT_EQ(runs, 0);
    // 0.3 + 0.1 = 0.4 seconds have now passed, beyond the 0.35 asked for.
    s.update(0.1);
    EXPECT_EQ(runs, 1);
    s.update(1.0);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(s.pending(), 0u);
}

TEST(SchedulerTest, NextFrameAndZeroDelayNeverRunInTheFrameThatAskedForThem) {
    Scheduler s;
    std::vector<std::string> order;
    s.nextFrame({}, [&] {
        order.push_back("first");
        // Asked for while an update is running its callbacks, so both wait for the next update,
        // even the one with no delay.
        s.nextFrame({}, [&] { order.push_back("second"); });
        s.after({}, 0, [&] { order.push_back("zero"); });
    });
    EXPECT_TRUE(order.empty());
    s.update(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
    s.update(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "zero"}));
}

TEST(SchedulerTest, TimersOfADestroyedOwnerNeverFire) {
    Scheduler s;
    auto owner = std::make_shared<int>(0);
    int runs = 0;
    s.every(owner, kFrame, [&] { ++runs; });
    s.after(owner, 0.5, [&] { ++runs; });
    s.nextFrame(owner, [&] { ++runs; });
    EXPECT_EQ(s.pendingFor(owner), 3u);
    const std::weak_ptr<int> gone = owner;
    // The scheduler must not keep the owner alive: this drops the last strong reference, and the
    // three timers have to go with it.
    owner.reset();
    s.after(gone, 0, [&] { ++runs; });  // an expired token is not a global timer
    s.update(1.0);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(s.pending(), 0u);
}

TEST(SchedulerTest, CancellingByIdOrOwnerStopsOnlyThoseTimers) {
    Scheduler s;
    auto a = std::make_shared<int>(0), b = std::make_shared<int>(0);
    int ra = 0, rb = 0, global = 0;
    s.every(a, 0.1, [&] { ++ra; });
    s.every(b, 0.1, [&] { ++rb; });
    const auto id = s.every({}, 0.1, [&] { ++global; });
    s.cancelOwner(a);
    s.update(0.1);
    EXPECT_EQ(ra, 0);
    EXPECT_EQ(rb, 1);
    EXPECT_EQ(global, 1);
    s.cancel(id);
    s.cancel(12345);  // unknown ids are ignored
    s.update(0.1);
    EXPECT_EQ(global, 1);
    EXPECT_EQ(rb, 2);
}

TEST(SchedulerTest, ATimerMayCancelItselfOrAnotherWhileRunning) {
    Scheduler s;
    int self = 0, other = 0;
    Scheduler::TimerId selfId = 0, otherId = 0;
    // The callback reads both ids by reference, since neither is known yet when it is created;
    // they are set before the first update runs it.
    selfId = s.every({}, 0.1, [&] {
        ++self;
        s.cancel(selfId);
        s.cancel(otherId);
    });
    otherId = s.every({}, 0.1, [&] { ++other; });
    // The first step cancels both timers, so the other nine are dropped and the second timer,
    // added later, never gets its turn.
    s.update(1.0);  // would catch up ten steps each
    EXPECT_EQ(self, 1);
    EXPECT_EQ(other, 0);
}

}  // namespace
}  // namespace acre
