// ProfileGame, part: the order chain. An order asks for totals of harvested fruit; it completes
// at a harvest once the warehouse holds them all, pays its red envelopes and hands over to the
// next order id. The chain only moves forward; past the table's last order it stays finished.
#include <charconv>

#include "model/cfg2profile/Cfg2Profile.h"
#include "model/cfg2profile/auto/Cfg2Profile_Farm_Duty.h"
#include "model/profile/ProfileGame.h"
#include "model/signal/SignalGamePlay.h"
#include "platform/Log.h"

namespace acre {
using nlohmann::json;

namespace {

Cfg2Profile_Farm_Duty& duties() {
    return cfgTable<Cfg2Profile_Farm_Duty>();
}

// The whole numbers of a text like "10001|10002"; nullopt when any part is not one.
std::optional<std::vector<int64_t>> splitNumbers(const std::string& text) {
    std::vector<int64_t> out;
    const char* pos = text.data();
    const char* end = pos + text.size();
    for (;;) {
        int64_t value = 0;
        auto [next, error] = std::from_chars(pos, end, value);
        if (error != std::errc() || (next != end && *next != '|')) return std::nullopt;
        out.push_back(value);
        if (next == end) return out;
        pos = next + 1;
    }
}

}  // namespace

int64_t ProfileGame::GetDutyID() {
    const int64_t current = farm_.orders.dutyId.get();
    if (current != 0) return current;
    const std::vector<int64_t>& keys = duties().getKeyList();
    if (keys.empty()) {
        Log::error("orders: the order table {} is empty; no order to start",
                   Cfg2Profile_Farm_Duty::kTableName);
        return 0;
    }
    UpdateDutyID(keys.front());
    return keys.front();
}

void ProfileGame::UpdateDutyID(int64_t dutyId) {
    farm_.orders.dutyId.set(dutyId);
    announce(SignalGamePlay::get().RefreshDuty);
    UpdateGameData(true);
}

const json* ProfileGame::GetDutyDataById(int64_t dutyId) {
    return duties().getRowData(dutyId);
}

bool ProfileGame::isDutyChainFinished() {
    return GetDutyDataById(GetDutyID()) == nullptr;
}

void ProfileGame::CheckInfluenceDuty(int64_t plantId) {
    const int64_t dutyId = GetDutyID();
    if (!GetDutyDataById(dutyId)) return;  // the chain is finished
    const auto plantIds = splitNumbers(duties().getPlant(dutyId));
    const auto amounts = splitNumbers(duties().getNumbers(dutyId));
    if (!plantIds || !amounts || plantIds->size() != amounts->size()) {
        Log::error(
            "order {}: Plant \"{}\" and Numbers \"{}\" are not two lists of whole numbers "
            "of one length; the order cannot complete",
            dutyId, duties().getPlant(dutyId), duties().getNumbers(dutyId));
        return;
    }
    bool complete = true;
    bool asksForPlant = false;
    for (size_t i = 0; i < plantIds->size(); ++i) {
        asksForPlant = asksForPlant || (*plantIds)[i] == plantId;
        const std::optional<int64_t> placeId = GetPlaceIdChangeByPlantId((*plantIds)[i]);
        const int64_t have =
            placeId ? GetNumInWarehouseListByTypeAndId(Enum::Warehouse::Fruit, *placeId) : 0;
        if (have < (*amounts)[i]) complete = false;
    }
    if (complete) {
        const int64_t reward = duties().getRewards(dutyId);
        UpdateDutyID(dutyId + 1);
        UpdateRedEnvelopesNum(reward);
        Log::info("orders: order {} complete, {} tenths paid", dutyId, reward);
    } else if (asksForPlant) {
        announce(SignalGamePlay::get().RefreshSomeOneDutyItem, {{"plantId", plantId}});
    }
}

}  // namespace acre
