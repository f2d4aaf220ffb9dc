#include "view/main/OrderFruits.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "model/cfg2profile/Cfg2Profile.h"
#include "model/cfg2profile/auto/Cfg2Profile_Farm_Duty.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "platform/Log.h"
#include "ui/GLoader.h"
#include "ui/GProgressBar.h"

namespace acre {
namespace {

std::optional<std::vector<int64_t>> numbersOf(std::string_view text) {
    std::vector<int64_t> numbers;
    for (size_t start = 0, bar = 0; bar != std::string_view::npos; start = bar + 1) {
        bar = text.find('|', start);
        const std::string_view piece = text.substr(start, bar - start);
        int64_t value = 0;
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        if (error != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
        numbers.push_back(value);
    }
    return numbers;
}

}  // namespace

std::vector<nlohmann::json> orderFruits(int64_t dutyId) {
    auto& table = cfgTable<Cfg2Profile_Farm_Duty>();
    if (!table.getRowData(dutyId)) return {};
    const std::string& plants = table.getPlant(dutyId);
    const std::string& amounts = table.getNumbers(dutyId);
    const auto plantIds = numbersOf(plants);
    const auto needs = numbersOf(amounts);
    if (!plantIds || !needs || plantIds->size() != needs->size()) {
        Log::error("order {}: Plant \"{}\" and Numbers \"{}\" do not pair up; no fruit shown",
                   dutyId, plants, amounts);
        return {};
    }
    std::vector<nlohmann::json> fruits;
    for (size_t i = 0; i < plantIds->size(); ++i)
        fruits.push_back({{"plantId", (*plantIds)[i]}, {"needNum", (*needs)[i]}});
    return fruits;
}

FruitProgress showFruitProgress(const nlohmann::json& record, GLoader& picture, GProgressBar& bar) {
    ProfileGame& game = Profile::Game();
    FruitProgress fruit;
    fruit.plantId = ProfileGame::readInt(record, "plantId");
    fruit.need = ProfileGame::readInt(record, "needNum");
    const std::optional<int64_t> placeId = game.GetPlaceIdChangeByPlantId(fruit.plantId);
    if (placeId)
        fruit.owned = game.GetNumInWarehouseListByTypeAndId(Enum::Warehouse::Fruit, *placeId);
    picture.setURL(placeId ? game.GetWarehouseFruitPicture(*placeId) : "");
    bar.setMax(static_cast<float>(fruit.need));
    bar.setValue(static_cast<float>(fruit.owned));
    return fruit;
}

}  // namespace acre
