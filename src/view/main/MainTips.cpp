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
            // Without accelerator views left the icon keeps what it showed before.
            if (game.IsHavePlantAdNum(Enum::PlantAdType::Accelerator))
                icon->setURL(ProfileGame::GetAcceleratorPicture());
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
