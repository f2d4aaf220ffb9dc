/*
 * Builds seed texts from a place id: seedName goes from place to plant to name, and seedGrowsText
 * adds the plot's name, choosing its wording by whether the plot is open.
 */
#include "view/common/SeedText.h"

#include "model/cfg2profile/Lang.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"

namespace acre {

std::string seedName(int64_t placeId) {
    ProfileGame& game = Profile::Game();
    return lang().formatString("SEED_NAME", game.PlantNameById(game.GetPlantIdByPlaceId(placeId)));
}

std::string seedGrowsText(int64_t placeId) {
    ProfileGame& game = Profile::Game();
    const std::string plot = game.PlaceNameById(placeId);
    if (game.isPlaceOpen(placeId))
        return lang().formatString("SEED_GROWS", seedName(placeId), plot);
    // The text for a locked plot also takes what the plot costs.
    return lang().formatString("SEED_GROWS_LOCKED", seedName(placeId), plot,
                               game.PlotCostListByPlaceID(placeId));
}

}  // namespace acre
