#include "view/backpack/BackpackMainCell.h"

#include <string>

#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "ui/GLoader.h"
#include "ui/GTextField.h"

namespace acre {

void BackpackMainCell::setEntry(Enum::Warehouse kind, const nlohmann::json& entry) {
    ProfileGame& game = Profile::Game();
    const int64_t id = ProfileGame::readInt(entry, "id");
    std::string picture;
    switch (kind) {
        case Enum::Warehouse::Fruit:
            picture = game.GetWarehouseFruitPicture(id);
            break;
        case Enum::Warehouse::Seed:
            picture = game.GetWarehouseSeedPicture(id);
            break;
        case Enum::Warehouse::Accelerator:
            picture = ProfileGame::GetAcceleratorPicture();
            break;
    }
    if (auto* loader = getChild<GLoader>("n10")) loader->setURL(picture);
    if (auto* count = getChild<GTextField>("n11"))
        count->setText(std::to_string(ProfileGame::readInt(entry, "num")));
}

}  // namespace acre
