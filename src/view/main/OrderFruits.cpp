/*
 * Turns an order's config row into fruit records and shows one such record against the warehouse.
 * The two functions meet in the record's keys "plantId" and "needNum": orderFruits writes them and
 * showFruitProgress reads them back, so a renamed key has to change in both. Neither keeps
 * anything between calls.
 */
#include "view/main/OrderFruits.h"

#include <nlohmann/json.hpp>

#include "model/cfg2profile/Cfg2Profile.h"
#include "model/cfg2profile/auto/Cfg2Profile_Farm_Duty.h"
#include "model/orders/OrderRules.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "platform/Log.h"
#include "ui/GLoader.h"
#include "ui/GProgressBar.h"

namespace acre {

std::vector<nlohmann::json> orderFruits(int64_t dutyId) {
    auto& table = cfgTable<Cfg2Profile_Farm_Duty>();
    if (!table.getRowData(dutyId)) return {};
    const auto asks = orders::asksOf(dutyId);
    if (!asks) {
        Log::error("order {}: Plant \"{}\" and Numbers \"{}\" do not pair up; no fruit shown",
                   dutyId, table.getPlant(dutyId), table.getNumbers(dutyId));
        return {};
    }
    std::vector<nlohmann::json> fruits;
    // Plant "10001|10002" with Numbers "3|5" gives {10001, 3} and then {10002, 5}.
    for (const orders::Ask& ask : *asks)
        fruits.push_back({{"plantId", ask.plantId}, {"needNum", ask.amount}});
    return fruits;
}

FruitProgress showFruitProgress(const nlohmann::json& record, GLoader& picture, GProgressBar& bar) {
    ProfileGame& game = Profile::Game();
    FruitProgress fruit;
    fruit.plantId = ProfileGame::readInt(record, "plantId");
    fruit.need = ProfileGame::readInt(record, "needNum");
    const std::optional<int64_t> placeId = game.GetPlaceIdChangeByPlantId(fruit.plantId);
    // The warehouse files fruit under the place, not the plant. With no place, owned stays 0 and
    // the picture gets an empty URL, so a reused cell does not keep its former fruit.
    if (placeId)
        fruit.owned = game.GetNumInWarehouseListByTypeAndId(Enum::Warehouse::Fruit, *placeId);
    picture.setURL(placeId ? game.GetWarehouseFruitPicture(*placeId) : "");
    bar.setMax(static_cast<float>(fruit.need));
    bar.setValue(static_cast<float>(fruit.owned));
    return fruit;
}

}  // namespace acre
