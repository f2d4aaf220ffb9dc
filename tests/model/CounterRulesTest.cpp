// The daily video counters and the wheel's tickets and segments.
#include <gtest/gtest.h>

#include "RulesFixture.h"

namespace acre {
namespace {

using Enum::PlantAdType;
using nlohmann::json;

// Fixture that plants a view counter or ticket count with a chosen time, moves the fake clock, and
// then reads the value back through the game's own methods. What a count is worth depends on two
// times, the stored useTime and now, so each test fixes both.
class CounterRules : public test::RulesFixture {
  protected:
    const counters::Counter& counter(PlantAdType kind) { return game().GetUsePlantAdData(kind); }
    // Writes straight into the farm's counters, past the game's own counting: nothing is saved and
    // no day check runs, so a test can place a count at a past moment.
    void setCounter(PlantAdType kind, int64_t count, double useTime) {
        game().farm().counters.setAd(kind, {count, useTime});
    }
    void setTickets(int64_t count, double useTime) {
        game().farm().counters.setTickets({count, useTime});
    }
    // Counts the ticket signals captured so far; planting a count with setTickets adds none.
    size_t ticketSignals() {
        return emitsOf(SignalGamePlay::get().RefreshRotateTurntableCount).size();
    }
};

TEST_F(CounterRules, DailyLimits) {
    const std::map<PlantAdType, int64_t> limits = {{PlantAdType::FreeSeeds, 30},
                                                   {PlantAdType::Accelerator, 30},
                                                   {PlantAdType::Cloud, 10},
                                                   {PlantAdType::Box, 10}};
    // Compares the whole map, so a new kind or a changed limit fails here before the loop runs.
    EXPECT_EQ(ProfileGame::PlantAdTotalNum(), limits);
    for (const auto& [kind, limit] : limits) {
        SCOPED_TRACE(Enum::value(kind));
        EXPECT_EQ(game().HavePlantAdNumByType(kind), limit);
        // One view short of the limit, used a minute ago today: for FreeSeeds 29 of 30, so 1 is
        // left. The next use reaches 30 and closes the kind.
        setCounter(kind, limit - 1, kStart - 60);
        EXPECT_TRUE(game().IsHavePlantAdNum(kind));
        EXPECT_EQ(game().HavePlantAdNumByType(kind), 1);
        game().UpdatePlantAdNum(kind);
        EXPECT_FALSE(game().IsHavePlantAdNum(kind));
        EXPECT_EQ(game().HavePlantAdNumByType(kind), 0);
    }
}

TEST_F(CounterRules, YesterdaysUsesCountNothingToday) {
    // The full limit, used one second before midnight. A reader that ignored useTime would find 0
    // views left.
    setCounter(PlantAdType::FreeSeeds, 30, kMidnight - 1);
    EXPECT_TRUE(game().IsHavePlantAdNum(PlantAdType::FreeSeeds));
    EXPECT_EQ(game().HavePlantAdNumByType(PlantAdType::FreeSeeds), 30);
    EXPECT_EQ(counter(PlantAdType::FreeSeeds).count, 0);  // cleared in memory only
    EXPECT_FALSE(prefs->has(ProfileGame::kGameDataKey));

    // The first use of the new day counts 1, whatever was stored.
    setCounter(PlantAdType::Cloud, 9, kMidnight - 1);
    game().UpdatePlantAdNum(PlantAdType::Cloud);
    // Going on from yesterday's 9 would give 10, the whole Cloud limit. The count restarts at 1
    // and useTime takes the clock's present time.
    EXPECT_EQ(counter(PlantAdType::Cloud), (counters::Counter{1, kStart}));

    // Counting on through the day, then past midnight.
    clock->set(kMidnight + 23 * kHour);
    game().UpdatePlantAdNum(PlantAdType::Cloud);
    EXPECT_EQ(game().UsePlantAdNumByType(PlantAdType::Cloud), 2);
    // Exactly 24 hours after midnight already belongs to the next day, so the 2 uses drop to 0 and
    // all 10 views are back.
    clock->set(kMidnight + 24 * kHour);
    EXPECT_EQ(game().UsePlantAdNumByType(PlantAdType::Cloud), 0);
    EXPECT_EQ(game().HavePlantAdNumByType(PlantAdType::Cloud), 10);
}

TEST_F(CounterRules, TheBoxCounterAppearsAtItsFirstUse) {
    // The list is kept by position: three entries at first, and the box's counter is appended at
    // index 3 by its first use. Records with only three entries therefore have to stay readable.
    EXPECT_EQ(current()["usePlantAdNumTab"].size(), 3u);  // no box counter yet
    game().UpdatePlantAdNum(PlantAdType::Box);
    EXPECT_EQ(stored()["usePlantAdNumTab"][3], json({{"count", 1}, {"useTime", kStart}}));
    EXPECT_EQ(game().UsePlantAdNumByType(PlantAdType::Box), 1);
}

TEST_F(CounterRules, TicketWindowsByHour) {
    // The first and last second of each window: 11:59:59 is still window 1 and 12:00:00 is window
    // 2. A window includes its opening hour and excludes its closing one.
    const std::pair<double, int> cases[] = {
        {0, 1},          {11 * kHour + 59 * 60 + 59, 1}, {12 * kHour, 2}, {17 * kHour + 3599, 2},
        {18 * kHour, 3}, {20 * kHour + 3599, 3},         {21 * kHour, 4}, {23 * kHour + 3599, 4},
    };
    for (const auto& [offset, window] : cases)
        EXPECT_EQ(ProfileGame::GetIndexRefreshInRotate(kMidnight + offset), window) << offset;
}

TEST_F(CounterRules, TicketsRefillWhenANewWindowBegins) {
    const double lastChange = kMidnight + 11 * kHour + 59 * 60;  // today 11:59
    struct Case {
        const char* name;
        double now;
        int64_t tickets;
    };
    // The last case has the same window number as the stored time, since 11:59 is in window 1 on
    // both days. Comparing window numbers alone would miss that refill; the day has to count too.
    const Case cases[] = {
        {"same window, 11:59:30", kMidnight + 11 * kHour + 59 * 60 + 30, 2},
        {"12:00", kMidnight + 12 * kHour, 5},
        {"18:00", kMidnight + 18 * kHour, 5},
        {"21:00", kMidnight + 21 * kHour, 5},
        {"next midnight", kMidnight + 24 * kHour, 5},
        {"same window a day later", lastChange + 24 * kHour, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Planted afresh each round, because a refill in the round before has moved both count and
        // time. Starting at 2 keeps a refill to 5 visible.
        setTickets(2, lastChange);
        clock->set(c.now);
        EXPECT_EQ(game().GetRotateTurntableCount(), c.tickets);
        // Every look saves; a refill also moves the change time to now.
        EXPECT_EQ(stored()["rotateTurntableCountData"],
                  json({{"count", c.tickets}, {"useTime", c.tickets == 2 ? lastChange : c.now}}));
    }
}

TEST_F(CounterRules, WindowsChangeOnlyAtTheirHours) {
    setTickets(1, kMidnight + 12 * kHour);
    // Looks every 15 minutes from 12:00 to 17:45, 24 looks in all. A single needless refill would
    // turn the 1 into 5.
    for (double t = kMidnight + 12 * kHour; t < kMidnight + 18 * kHour; t += 900) {
        clock->set(t);
        ASSERT_EQ(game().GetRotateTurntableCount(), 1) << t - kMidnight;
    }
}

TEST_F(CounterRules, AChangeInANewWindowRefillsAndIsDropped) {
    // Three tickets from 13:00, then a spin one second into the 18:00 window. The refill replaces
    // the count and the -1 is not applied on top, so 5 remain, not 4 or 2.
    setTickets(3, kMidnight + 13 * kHour);
    clock->set(kMidnight + 18 * kHour + 1);
    game().ChangeRotateTurntableCount(-1);  // the spin began in the old window
    EXPECT_EQ(game().GetRotateTurntable(), (counters::Counter{5, kMidnight + 18 * kHour + 1}));
    EXPECT_EQ(ticketSignals(), 1u);
}

TEST_F(CounterRules, VideoTicketsAddWithinAWindowAndAreCutAtTheNext) {
    setTickets(0, kStart - 60);
    // Five is the refill amount, not a ceiling: inside a window 0 + 5 gives 5 and 3 + 5 gives 8.
    // The refill at 12:00 sets the count to 5, so the extra 3 are lost.
    game().ChangeRotateTurntableCount(+5);
    EXPECT_EQ(game().GetRotateTurntableCount(), 5);

    setTickets(3, kStart - 60);
    game().ChangeRotateTurntableCount(+5);
    EXPECT_EQ(game().GetRotateTurntableCount(), 8);
    clock->set(kMidnight + 12 * kHour);
    EXPECT_EQ(game().GetRotateTurntableCount(), 5);
    // One signal for each of the two changes. The refill found by the look at 12:00 sends none.
    EXPECT_EQ(ticketSignals(), 2u);
}

TEST_F(CounterRules, TheFirstSpinOfAFreshRecordLeavesFour) {
    EXPECT_EQ(game().GetRotateTurntableCount(), 5);
    EXPECT_EQ(game().GetRotateTurntable().useTime, 0);  // a look changes nothing
    clock->advance(30);
    // A useTime of 0 is not taken as an old window. If it were, this change would refill and be
    // dropped, leaving 5 instead of 4.
    game().ChangeRotateTurntableCount(-1);
    EXPECT_EQ(stored()["rotateTurntableCountData"], json({{"count", 4}, {"useTime", kStart + 30}}));
    EXPECT_EQ(game().GetRotateTurntableCount(), 4);
}

TEST_F(CounterRules, ARecordWithoutTicketsStartsWithFive) {
    json record = current();
    record.erase("rotateTurntableCountData");
    startFrom(record);
    EXPECT_EQ(game().GetRotateTurntableCount(), 5);
}

TEST_F(CounterRules, WheelSegmentsAndTheirTotalWeight) {
    ASSERT_EQ(game().GetTurntableKeyList().size(), 8u);
    // The eight segment weights written out one by one; they add up to 100.
    EXPECT_EQ(game().TurntableMaxNum(), 24 + 18 + 10 + 16 + 12 + 8 + 2 + 10);
    const json* row = game().GetSomeoneDataByTurntableKey(50004);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ((*row)["TypeNum"], 4);
    // An unknown key gives a null row, so a caller has to check before reading it.
    EXPECT_EQ(game().GetSomeoneDataByTurntableKey(1), nullptr);
}

}  // namespace
}  // namespace acre
