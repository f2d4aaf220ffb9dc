// The rules of one daily quest's entry, readable without the record: how a progress report and
// a claim move it. A counting quest (sow, harvest, spin, watch a video) counts each report and
// becomes Available at its goal; the timed quest becomes Available once its wait is over, and
// each claim but the day's last starts the next wait; the daily login is Available from the
// day's start. A report never moves a quest past Available: only a claim does, so a player who
// goes on playing before claiming keeps the reward. The day's list, its place in the record and
// the payment are the game profile's quest operations (ProfileGameQuests.cpp).
#pragma once

#include <cstdint>
#include <optional>

#include "model/Enum.h"

namespace acre::quests {

enum class Kind { DailyLogin, Timed, Counting };

// A quest's entry as stored in the day's list.
struct Entry {
    Enum::QuestState state = Enum::QuestState::NotFinished;
    int64_t count = 0;
    double finishTime = 0;  // the timed quest's: when its wait ends
    bool operator==(const Entry&) const = default;
};

// Seconds between two claims of the timed quest.
constexpr double kTimedWait = 600;

// The entry after a progress report at `now`; `goal` is a counting quest's DoCount.
Entry afterReport(const Entry& entry, Kind kind, int64_t goal, double now);
// The entry after a claim at `now`, or nullopt when the quest is not Available. `times` is the
// timed quest's Times: its claims while the count is at most Times start another wait.
std::optional<Entry> afterClaim(const Entry& entry, Kind kind, int64_t times, double now);
// What is left of a counting goal (never below 0).
int64_t remaining(const Entry& entry, int64_t goal);

}  // namespace acre::quests
