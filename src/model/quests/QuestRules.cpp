/*
 * Moves one quest entry from state to state without touching the record. A report can only lead
 * from NotFinished to Available, and a claim only leads out of Available. Both return a changed
 * copy, so the caller still has the old entry to compare with when storing.
 */
#include "model/quests/QuestRules.h"

#include <algorithm>

#include "model/profile/ProfileGame.h"

namespace acre::quests {
using Enum::QuestState;

Entry afterReport(const Entry& entry, Kind kind, int64_t goal, double now) {
    Entry next = entry;
    if (entry.state != QuestState::NotFinished) return next;
    switch (kind) {
        case Kind::Timed:
            // After a claim at 1000 the wait ends at 1600: a report at 1599 changes nothing, one
            // at 1600 makes the quest Available.
            if (entry.finishTime <= now) next.state = QuestState::Available;
            break;
        case Kind::Counting:
            next.count = ProfileGame::addCount(entry.count, 1);
            if (next.count >= goal) next.state = QuestState::Available;
            break;
        case Kind::DailyLogin:
            break;
    }
    return next;
}

std::optional<Entry> afterClaim(const Entry& entry, Kind kind, int64_t times, double now) {
    if (entry.state != QuestState::Available) return std::nullopt;
    Entry next = entry;
    if (kind != Kind::Timed) {
        next.state = QuestState::Received;
        return next;
    }
    // Every claim of the timed quest counts, the day's last too: its row then reads that no
    // claim is left, not one.
    next.count = ProfileGame::addCount(entry.count, 1);
    // Tests the count before this claim: with `times` 2, claims at counts 0, 1 and 2 start another
    // wait, and one at 3 ends in Received.
    if (entry.count <= times) {
        next.finishTime = now + kTimedWait;
        next.state = QuestState::NotFinished;
    } else {
        next.state = QuestState::Received;
    }
    return next;
}

int64_t remaining(const Entry& entry, int64_t goal) {
    // Count 2 of goal 5 leaves 3; count 7 is capped to 5 and leaves 0.
    return goal - std::min(entry.count, goal);
}

}  // namespace acre::quests
