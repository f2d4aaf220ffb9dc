#include "view/main/MainTips.h"

#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "ui/GLoader.h"

namespace acre {

void MainTips::updateView(Enum::PlaceType plantState, int64_t placeId) {
    auto* icon = getChild<GLoader>("n3");
    if (!icon) return;
    ProfileGame& game = Profile::Game();
    switch (plantState) {
        case Enum::PlaceType::Free:
            icon->setURL(game.GetPlantSeedPicture(placeId));
            break;
        case Enum::PlaceType::GrowUp:
            // Always the accelerator: greyed when neither the warehouse nor today's videos
            // have one, so the tap's "none left" tip matches what the bubble shows.
            icon->setURL(game.GetNumInWarehouseListByTypeAndId(
                             Enum::Warehouse::Accelerator, ProfileGame::GetAcceleratorId()) > 0 ||
                                 game.IsHavePlantAdNum(Enum::PlantAdType::Accelerator)
                             ? ProfileGame::GetAcceleratorPicture()
                             : kAcceleratorUnavailable);
            break;
        case Enum::PlaceType::FallIll:
            icon->setURL(ProfileGame::GetInsecticidePicture());
            break;
        case Enum::PlaceType::Mature:
            icon->setURL(ProfileGame::GetGoldCoinPicture());
            break;
    }
}

}  // namespace acre
