// ProfileGame, part: the order chain, by the rules of OrderRules.h. An order asks for totals of
// harvested fruit; it completes at a harvest once the warehouse holds them all, pays its red
// envelopes and hands over to the next order id. The chain only moves forward; past the
// table's last order it stays finished.
#include "model/cfg2profile/Cfg2Profile.h"
#include "model/cfg2profile/auto/Cfg2Profile_Farm_Duty.h"
#include "model/orders/OrderRules.h"
#include "model/profile/ProfileGame.h"
#include "model/signal/SignalGamePlay.h"
#include "platform/Log.h"

namespace acre {
using nlohmann::json;

namespace {

Cfg2Profile_Farm_Duty& duties() {
    return cfgTable<Cfg2Profile_Farm_Duty>();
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
    const auto asks = orders::asksOf(dutyId);
    if (!asks) {
        Log::error(
            "order {}: Plant \"{}\" and Numbers \"{}\" are not two lists of whole numbers "
            "of one length; the order cannot complete",
            dutyId, duties().getPlant(dutyId), duties().getNumbers(dutyId));
        return;
    }
    const auto fruitOf = [this](int64_t plant) -> int64_t {
        const std::optional<int64_t> placeId = GetPlaceIdChangeByPlantId(plant);
        return placeId ? GetNumInWarehouseListByTypeAndId(Enum::Warehouse::Fruit, *placeId) : 0;
    };
    if (orders::fulfilled(*asks, fruitOf)) {
        const int64_t reward = duties().getRewards(dutyId);
        UpdateDutyID(dutyId + 1);
        UpdateRedEnvelopesNum(reward);
        Log::info("orders: order {} complete, {} tenths paid", dutyId, reward);
    } else if (orders::asksFor(*asks, plantId)) {
        announce(SignalGamePlay::get().RefreshSomeOneDutyItem, {{"plantId", plantId}});
    }
}

}  // namespace acre
