#include "view/main/DingdanCell.h"

#include <string>

#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "model/signal/SignalGamePlay.h"
#include "ui/GLoader.h"
#include "ui/GProgressBar.h"
#include "ui/GTextField.h"
#include "view/main/OrderFruits.h"

namespace acre {

void DingdanCell::updateView(const ViewArgs& args) {
    const auto* record = args.get<nlohmann::json>();
    if (!record) return;
    record_ = *record;
    show();
}

void DingdanCell::show() {
    ProfileGame& game = Profile::Game();
    const int64_t plantId = ProfileGame::readInt(record_, "plantId");
    const int64_t need = ProfileGame::readInt(record_, "needNum");
    const int64_t owned = ownedFruit(plantId);
    const std::optional<int64_t> placeId = game.GetPlaceIdChangeByPlantId(plantId);
    getChild<GLoader>("img_item1")->setURL(placeId ? game.GetWarehouseFruitPicture(*placeId) : "");
    auto* bar = getChild<GProgressBar>("bar_1");
    bar->setMax(static_cast<float>(need));
    bar->setValue(static_cast<float>(owned));
    // Not capped: more than asked reads as such (7/5).
    getChild<GTextField>("txt_item1")->setText(std::to_string(owned) + "/" + std::to_string(need));
}

void DingdanCell::addSlot() {
    addSlot2Signal(SignalGamePlay::get().RefreshSomeOneDutyItem,
                   &DingdanCell::onRefreshSomeOneDutyItem);
}

void DingdanCell::onRefreshSomeOneDutyItem(const nlohmann::json& data) {
    if (record_.is_null()) return;
    if (ProfileGame::readInt(data, "plantId") == ProfileGame::readInt(record_, "plantId")) show();
}

}  // namespace acre
