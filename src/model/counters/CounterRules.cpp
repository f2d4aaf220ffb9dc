/*
 * Works out counter values from a stored counter and a clock time without storing anything;
 * callers write the returned Counter back themselves. The daily functions compare local days only,
 * while the ticket functions compare the day and the window, through ticketsStillValid, before
 * they keep or refill the stock.
 */
#include "model/counters/CounterRules.h"

#include "model/profile/ProfileGame.h"
#include "platform/Clock.h"

namespace acre::counters {
using Enum::PlantAdType;

const std::map<PlantAdType, int64_t>& dailyLimits() {
    static const std::map<PlantAdType, int64_t> limits = {{PlantAdType::FreeSeeds, 30},
                                                          {PlantAdType::Accelerator, 30},
                                                          {PlantAdType::Cloud, 10},
                                                          {PlantAdType::Box, 10}};
    return limits;
}

int64_t usesToday(const Counter& counter, double now) {
    // A counter without uses or without a time has no day to compare, so its count is returned as
    // it is. A count of 7 from yesterday gives 0.
    if (counter.count == 0 || counter.useTime == 0 ||
        ProfileGame::CheckTwoTimeIsInDay(counter.useTime, now))
        return counter.count;
    return 0;
}

Counter afterUse(const Counter& counter, double now) {
    const int64_t uses = usesToday(counter, now);
    return {
        ProfileGame::CheckTwoTimeIsInDay(counter.useTime, now) ? ProfileGame::addCount(uses, 1) : 1,
        now};
}

int ticketWindow(double time) {
    static constexpr int kBounds[] = {0, 12, 18, 21, 24};
    const int hour = localTime(time).tm_hour;
    // Each window includes its lower bound and excludes its upper one: hour 12 fails 12 < 12 for
    // window 1 and matches 12 to 18, giving 2.
    for (int window = 1; window < 5; ++window)
        if (hour >= kBounds[window - 1] && hour < kBounds[window]) return window;
    return 0;
}

bool ticketsStillValid(const Counter& tickets, double now) {
    const double changed = tickets.useTime == 0 ? now : tickets.useTime;
    // Both checks are needed because window numbers repeat daily: 13:00 yesterday and 13:00 today
    // are both window 2.
    return ProfileGame::CheckTwoTimeIsInDay(changed, now) &&
           ticketWindow(changed) == ticketWindow(now);
}

Counter ticketsAt(const Counter& tickets, double now) {
    // A refill sets the stock and does not add to it: 2 tickets left over become 5, not 7.
    return ticketsStillValid(tickets, now) ? tickets : Counter{kTicketRefill, now};
}

Counter ticketsAfterChange(const Counter& tickets, int64_t change, double now) {
    return {ticketsStillValid(tickets, now) ? ProfileGame::addCount(tickets.count, change)
                                            : kTicketRefill,
            now};
}

}  // namespace acre::counters
