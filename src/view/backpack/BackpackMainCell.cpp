/*
 * Fills one list entry from a warehouse record and remembers its kind and id, so that a later tap
 * can build the tip for whatever the cell shows at that moment. Running setEntry again replaces
 * the picture, the count and the tip's subject together, so a cell can be given another entry when
 * the list is redrawn.
 */
#include "view/backpack/BackpackMainCell.h"

#include <nlohmann/json.hpp>
#include <string>

#include "model/cfg2profile/Lang.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "ui/GLoader.h"
#include "ui/GTextField.h"
#include "view/common/SeedText.h"

namespace acre {

void BackpackMainCell::onInit() {
    BackpackMainCellBase::onInit();
    // Added here and not in setEntry, which runs again whenever the list renders this cell. The
    // tip is built at the tap from kind_ and id_.
    addClickListener([this](EventContext&) { showWhatItIs(); });
}

void BackpackMainCell::setEntry(Enum::Warehouse kind, const WarehouseItem& entry) {
    ProfileGame& game = Profile::Game();
    const int64_t id = entry.id;
    kind_ = kind;
    id_ = id;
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
    if (auto* count = getChild<GTextField>("n11")) count->setText(std::to_string(entry.num));
}

void BackpackMainCell::showWhatItIs() {
    ProfileGame& game = Profile::Game();
    // Fruit and seeds carry the place id of the plot that grows them.
    switch (kind_) {
        case Enum::Warehouse::Fruit:
            // The id leads from place to plant, and the plant gives the name in the tip.
            game.ShowTips(lang().formatString("ITEM_FRUIT_TIP",
                                              game.PlantNameById(game.GetPlantIdByPlaceId(id_))));
            break;
        case Enum::Warehouse::Seed:
            game.ShowTips(seedGrowsText(id_));
            break;
        case Enum::Warehouse::Accelerator:
            game.ShowTips(lang().getString("ITEM_ACCELERATOR_TIP"));
            break;
    }
}

}  // namespace acre
