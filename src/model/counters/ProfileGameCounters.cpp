// ProfileGame, part: the record's daily rewarded-video counters and the wheel's tickets and
// segments, by the rules of CounterRules.h. Both reset lazily: the first question after a new
// day (or ticket window) has begun sees it.
#include "model/cfg2profile/Cfg2Profile.h"
#include "model/cfg2profile/auto/Cfg2Profile_Farm_zhuanpan.h"
#include "model/counters/CounterRules.h"
#include "model/profile/IntKeyMap.h"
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

counters::Counter counterOf(const json& entry) {
    return {ProfileGame::readInt(entry, "count"), ProfileGame::readNumber(entry, "useTime")};
}

void store(json& entry, const counters::Counter& counter) {
    entry["count"] = counter.count;
    entry["useTime"] = counter.useTime;
}

}  // namespace

// ---- Daily video counters ----------------------------------------------------------------

const std::map<PlantAdType, int64_t>& ProfileGame::PlantAdTotalNum() {
    return counters::dailyLimits();
}

json& ProfileGame::GetUsePlantAdData(PlantAdType kind) {
    json& counters = lazyField("usePlantAdNumTab");
    if (json* entry = IntKeyMap::find(counters, Enum::value(kind))) return *entry;
    return IntKeyMap::set(counters, Enum::value(kind), freshAdCounter());
}

int64_t ProfileGame::UsePlantAdNumByType(PlantAdType kind) {
    json& entry = GetUsePlantAdData(kind);
    const counters::Counter counter = counterOf(entry);
    const int64_t uses = counters::usesToday(counter, now());
    if (uses != counter.count) entry["count"] = 0;  // an earlier day's; stored with the next save
    return uses;
}

int64_t ProfileGame::HavePlantAdNumByType(PlantAdType kind) {
    return PlantAdTotalNum().at(kind) - UsePlantAdNumByType(kind);
}

bool ProfileGame::IsHavePlantAdNum(PlantAdType kind) {
    return UsePlantAdNumByType(kind) < PlantAdTotalNum().at(kind);
}

void ProfileGame::UpdatePlantAdNum(PlantAdType kind) {
    json& entry = GetUsePlantAdData(kind);
    store(entry, counters::afterUse(counterOf(entry), now()));
    UpdateGameData();
}

// ---- Wheel tickets -------------------------------------------------------------------------

json& ProfileGame::GetRotateTurntable() {
    return lazyField("rotateTurntableCountData");
}

int ProfileGame::GetIndexRefreshInRotate(double time) {
    return counters::ticketWindow(time);
}

int64_t ProfileGame::GetRotateTurntableCount() {
    json& tickets = GetRotateTurntable();
    const counters::Counter stored = counterOf(tickets);
    const counters::Counter current = counters::ticketsAt(stored, now());
    if (current != stored) store(tickets, current);
    UpdateGameData();
    return current.count;
}

void ProfileGame::ChangeRotateTurntableCount(int64_t change) {
    json& tickets = GetRotateTurntable();
    store(tickets, counters::ticketsAfterChange(counterOf(tickets), change, now()));
    UpdateGameData();
    announce(SignalGamePlay::get().RefreshRotateTurntableCount);
}

// ---- Wheel segments ------------------------------------------------------------------------

const std::vector<int64_t>& ProfileGame::GetTurntableKeyList() {
    return wheel().getKeyList();
}

const json* ProfileGame::GetSomeoneDataByTurntableKey(int64_t segmentId) {
    return wheel().getRowData(segmentId);
}

int64_t ProfileGame::TurntableMaxNum() {
    if (turntableTotal_ == 0)
        for (int64_t key : GetTurntableKeyList()) turntableTotal_ += wheel().getWeight(key);
    return turntableTotal_;
}

}  // namespace acre
