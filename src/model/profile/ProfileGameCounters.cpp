// ProfileGame, part: the daily rewarded-video counters and the wheel's tickets and segments.
// Both reset lazily: the first question after a new day (or ticket window) has begun sees it.
#include "model/cfg2profile/Cfg2Profile.h"
#include "model/cfg2profile/auto/Cfg2Profile_Farm_zhuanpan.h"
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

}  // namespace

// ---- Daily video counters ----------------------------------------------------------------

const std::map<PlantAdType, int64_t>& ProfileGame::PlantAdTotalNum() {
    // Built once on first use. The lookups below use at(), so a kind without a row here throws
    // instead of counting as unlimited.
    static const std::map<PlantAdType, int64_t> limits = {{PlantAdType::FreeSeeds, 30},
                                                          {PlantAdType::Accelerator, 30},
                                                          {PlantAdType::Cloud, 10},
                                                          {PlantAdType::Box, 10}};
    return limits;
}

// Returns a reference into the record itself, adding a fresh counter for a kind not seen before,
// so callers change the stored data by writing through it.
json& ProfileGame::GetUsePlantAdData(PlantAdType kind) {
    json& counters = lazyField("usePlantAdNumTab");
    if (json* entry = IntKeyMap::find(counters, Enum::value(kind))) return *entry;
    return IntKeyMap::set(counters, Enum::value(kind), freshAdCounter());
}

// A count of zero or a counter without a time is returned as it stands. Otherwise the last use
// must fall on today: 7 uses stamped yesterday read as 0, and the stored count is cleared while
// its old useTime stays.
int64_t ProfileGame::UsePlantAdNumByType(PlantAdType kind) {
    json& entry = GetUsePlantAdData(kind);
    const int64_t count = readInt(entry, "count");
    const double useTime = readNumber(entry, "useTime");
    if (count == 0 || useTime == 0 || CheckTwoTimeIsInDay(useTime, now())) return count;
    entry["count"] = 0;  // an earlier day's uses; stored with the next save
    return 0;
}

int64_t ProfileGame::HavePlantAdNumByType(PlantAdType kind) {
    return PlantAdTotalNum().at(kind) - UsePlantAdNumByType(kind);
}

bool ProfileGame::IsHavePlantAdNum(PlantAdType kind) {
    return UsePlantAdNumByType(kind) < PlantAdTotalNum().at(kind);
}

// Records one watched video and saves. It doesn't check the limit; IsHavePlantAdNum answers that
// separately.
void ProfileGame::UpdatePlantAdNum(PlantAdType kind) {
    const int64_t uses = UsePlantAdNumByType(kind);
    json& entry = GetUsePlantAdData(kind);
    const double time = now();
    // The old useTime must be read before the next statement overwrites it. With 4 uses today the
    // count becomes 5; with a last use yesterday it starts again at 1.
    entry["count"] =
        CheckTwoTimeIsInDay(readNumber(entry, "useTime"), time) ? addCount(uses, 1) : 1;
    entry["useTime"] = time;
    UpdateGameData();
}

// ---- Wheel tickets -------------------------------------------------------------------------

json& ProfileGame::GetRotateTurntable() {
    return lazyField("rotateTurntableCountData");
}

// Maps the local hour to a ticket window numbered from 1, lower bound included and upper bound
// excluded: 11:59 gives 1, 12:00 gives 2, 18:30 gives 3 and 23:00 gives 4.
int ProfileGame::GetIndexRefreshInRotate(double time) {
    static constexpr int kBounds[] = {0, 12, 18, 21, 24};
    const int hour = localTime(time).tm_hour;
    for (int window = 1; window < 5; ++window)
        if (hour >= kBounds[window - 1] && hour < kBounds[window]) return window;
    return 0;
}

bool ProfileGame::ticketsStillValid(const json& tickets, double time) {
    // Never changed: the tickets count as changed now.
    double changed = readNumber(tickets, "useTime");
    if (changed == 0) changed = time;
    // The day is compared as well because window numbers repeat daily: 13:00 yesterday and 13:00
    // today are both window 2, yet the tickets are stale.
    return CheckTwoTimeIsInDay(changed, time) &&
           GetIndexRefreshInRotate(changed) == GetIndexRefreshInRotate(time);
}

// Reading the count can refill it, and each call saves the record, even when nothing changed.
int64_t ProfileGame::GetRotateTurntableCount() {
    json& tickets = GetRotateTurntable();
    const double time = now();
    if (!ticketsStillValid(tickets, time)) {
        tickets["useTime"] = time;
        tickets["count"] = kTurntableRefill;
    }
    const int64_t count = readInt(tickets, "count");
    UpdateGameData();
    return count;
}

void ProfileGame::ChangeRotateTurntableCount(int64_t change) {
    json& tickets = GetRotateTurntable();
    const double time = now();
    // A new window refills; the change, made for the old window, is dropped.
    tickets["count"] = ticketsStillValid(tickets, time)
                           ? addCount(readInt(tickets, "count"), change)
                           : kTurntableRefill;
    // Stamped only after the validity check above, which reads the previous time. The save and the
    // announcement follow, once count and time agree.
    tickets["useTime"] = time;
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

// Sums the segment weights on the first call and keeps the total; zero means not summed yet.
// Weights of 10, 20 and 30 give 60, and later changes to the table aren't picked up.
int64_t ProfileGame::TurntableMaxNum() {
    if (turntableTotal_ == 0)
        for (int64_t key : GetTurntableKeyList()) turntableTotal_ += wheel().getWeight(key);
    return turntableTotal_;
}

}  // namespace acre
