#include "view/main/DingdanNowCell.h"

#include "framework/view/BaseWindow.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "platform/Log.h"
#include "ui/Controller.h"
#include "ui/GLoader.h"
#include "ui/GProgressBar.h"
#include "ui/GTextField.h"
#include "view/main/OrderFruits.h"

namespace acre {

void DingdanNowCell::updateView(const ViewArgs& args) {
    const auto* record = args.get<nlohmann::json>();
    if (!record) {
        Log::error("DingdanNowCell: no fruit slot record");
        return;
    }
    record_ = *record;
    ProfileGame& game = Profile::Game();
    const int64_t plantId = ProfileGame::readInt(record_, "plantId");
    const int64_t need = ProfileGame::readInt(record_, "needNum");
    const int64_t owned = ownedFruit(plantId);
    const std::optional<int64_t> placeId = game.GetPlaceIdChangeByPlantId(plantId);
    getChild<GLoader>("n0")->setURL(placeId ? game.GetWarehouseFruitPicture(*placeId) : "");
    getChild<GTextField>("n1")->setText(game.PlantNameById(plantId));
    auto* bar = getChild<GProgressBar>("n2");
    bar->setMax(static_cast<float>(need));
    bar->setValue(static_cast<float>(owned));
    getController("c1")->setSelectedIndex(need <= owned ? Enough : NotEnough);
}

void DingdanNowCell::n3onClick(EventContext&) {
    if (getController("c1")->selectedIndex() == Enough) {
        Profile::Game().ShowTips(
            "订单需要的" + Profile::Game().PlantNameById(ProfileGame::readInt(record_, "plantId")) +
            "已经够了");
        return;
    }
    // Back to the field: the window that holds the list of this row closes.
    for (GObject* up = parent(); up; up = up->parent()) {
        if (auto* window = dynamic_cast<BaseWindow*>(up)) {
            window->close();
            return;
        }
    }
}

}  // namespace acre
