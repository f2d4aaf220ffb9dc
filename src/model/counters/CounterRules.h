// The rules of the record's counters over the clock, readable without the record: a daily
// counter of rewarded-video uses (today's uses, started again by the first use of a new local
// day) and the wheel's tickets (a stock refilled when one of the day's four windows begins).
// The record's entries ({"count", "useTime"}) are read and written by the game profile's
// counter operations (ProfileGameCounters.cpp), which apply these.
#pragma once

#include <cstdint>
#include <map>

#include "model/Enum.h"

namespace acre::counters {

// A counter as stored: a count and the time of its last change (0: never changed).
struct Counter {
    int64_t count = 0;
    double useTime = 0;
    bool operator==(const Counter&) const = default;
};

// The daily limit of each kind of video use.
const std::map<Enum::PlantAdType, int64_t>& dailyLimits();
// The uses a counter holds on the local day of `now`: an earlier day's count is 0.
int64_t usesToday(const Counter& counter, double now);
// The counter after one use at `now` (the first of a new day counts 1).
Counter afterUse(const Counter& counter, double now);

// Tickets of the wheel after a refill.
constexpr int64_t kTicketRefill = 5;
// The ticket window of a time: 1 for hours 0-11, 2 for 12-17, 3 for 18-20, 4 for 21-23.
int ticketWindow(double time);
// True when the tickets were last changed on the day and in the window of `now` (never
// changed counts as changed now).
bool ticketsStillValid(const Counter& tickets, double now);
// The tickets at `now`: refilled when a new window has begun.
Counter ticketsAt(const Counter& tickets, double now);
// The tickets after adding `change` at `now`; when a new window has begun they are refilled
// instead and the change, made for the old window, is dropped.
Counter ticketsAfterChange(const Counter& tickets, int64_t change, double now);

}  // namespace acre::counters
