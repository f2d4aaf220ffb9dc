// ProfileGame, part: the record's daily rewarded-video counters and the wheel's tickets and
// segments, by the rules of CounterRules.h. Both reset lazily: the first question after a new
// day (or ticket window) has begun sees it.
#include "model/cfg2profile/Cfg2Profile.h"
#include "model/cfg2profile/auto/Cfg2Profile_Farm_zhuanpan.h"
#include "model/counters/CounterRules.h"
#include "model/profile/ProfileGame.h"
#include "model/signal/SignalGamePlay.h"
#include "platform/Clock.h"

namespace acre {
using Enum::PlantAdType;
using nlohmann::json;

namespace {

Cfg2Profile_Farm_zhuanpan& wheel() {
    return cfgTable<Cfg2Profile_Farm_zhuanpan>();
}

}  // namespace

// ---- Daily video counters ----------------------------------------------------------------

const std::map<PlantAdType, int64_t>& ProfileGame::PlantAdTotalNum() {
    return counters::dailyLimits();
}

// The stored entry as it is, possibly from an earlier day; UsePlantAdNumByType gives the uses that
// count today.
const counters::Counter& ProfileGame::GetUsePlantAdData(PlantAdType kind) {
    return farm_.counters.ad(kind);
}

int64_t ProfileGame::UsePlantAdNumByType(PlantAdType kind) {
    const counters::Counter counter = GetUsePlantAdData(kind);
    const int64_t uses = counters::usesToday(counter, now());
    // A question can therefore change the record: 12 uses stored yesterday give 0 today, which
    // differs from 12, so the entry is cleared. UpdateGameData is not called here.
    if (uses != counter.count) farm_.counters.clearAd(kind);  // an earlier day's; saved later
    return uses;
}

int64_t ProfileGame::HavePlantAdNumByType(PlantAdType kind) {
    // `at` throws for a kind that dailyLimits does not list, so a new kind of video use needs a
    // limit there first.
    return PlantAdTotalNum().at(kind) - UsePlantAdNumByType(kind);
}

bool ProfileGame::IsHavePlantAdNum(PlantAdType kind) {
    return UsePlantAdNumByType(kind) < PlantAdTotalNum().at(kind);
}

// Counts the use without looking at the limit; callers ask IsHavePlantAdNum beforehand.
void ProfileGame::UpdatePlantAdNum(PlantAdType kind) {
    farm_.counters.setAd(kind, counters::afterUse(GetUsePlantAdData(kind), now()));
    UpdateGameData();
}

// ---- Wheel tickets -------------------------------------------------------------------------

const counters::Counter& ProfileGame::GetRotateTurntable() {
    // The stored tickets without a refill; GetRotateTurntableCount gives the number valid now.
    return farm_.counters.tickets.get();
}

int ProfileGame::GetIndexRefreshInRotate(double time) {
    return counters::ticketWindow(time);
}

int64_t ProfileGame::GetRotateTurntableCount() {
    const counters::Counter stored = GetRotateTurntable();
    const counters::Counter current = counters::ticketsAt(stored, now());
    // Two tickets last changed at 11:00 and asked for at 12:00 are stored as 5 with the new time.
    // Tickets that were never changed compare equal, so they keep their time of 0 until a real
    // change.
    if (current != stored) farm_.counters.setTickets(current);
    UpdateGameData();
    return current.count;
}

void ProfileGame::ChangeRotateTurntableCount(int64_t change) {
    farm_.counters.setTickets(counters::ticketsAfterChange(GetRotateTurntable(), change, now()));
    UpdateGameData();
    // Announced after the new count is in the record, so a listener that asks back reads the
    // changed value.
    announce(SignalGamePlay::get().RefreshRotateTurntableCount);
}

// ---- Wheel segments ------------------------------------------------------------------------

const std::vector<int64_t>& ProfileGame::GetTurntableKeyList() {
    return wheel().getKeyList();
}

// Gives nullptr for an id without a row; otherwise the record belongs to the table module and must
// not be freed.
const json* ProfileGame::GetSomeoneDataByTurntableKey(int64_t segmentId) {
    return wheel().getRowData(segmentId);
}

int64_t ProfileGame::TurntableMaxNum() {
    // The sum of all segment weights is kept after the first call, with 0 meaning not summed yet.
    // Weights of 10, 20 and 30 give 60; an empty table gives 0 and is simply walked again next
    // time.
    if (turntableTotal_ == 0)
        for (int64_t key : GetTurntableKeyList()) turntableTotal_ += wheel().getWeight(key);
    return turntableTotal_;
}

}  // namespace acre
