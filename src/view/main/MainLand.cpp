/*
 * Hands each place of the profile's list, with its plant and price, to the cell at the same
 * position; the cells draw themselves and no plot data is kept here.
 */
#include "view/main/MainLand.h"

#include <algorithm>

#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "platform/Log.h"
#include "ui/GLoader.h"
#include "view/main/MainLandCell.h"

namespace acre {

void MainLand::updateView(const ViewArgs&) {
    ProfileGame& game = Profile::Game();
    const auto& places = game.PlaceIDList();
    // A list shorter than the field leaves the remaining cells untouched. Positions count from 1,
    // so di_1 takes places[0].
    const int count = std::min<int>(ProfileGame::kFieldPlaces, static_cast<int>(places.size()));
    for (int i = 1; i <= count; ++i) {
        MainLandCell* c = cell(i);
        if (!c) continue;
        const int64_t placeId = places[i - 1];
        const int64_t plantId = game.GetPlantIdByPlaceId(placeId);
        c->updateView(MainLandCell::Args{placeId, plantId, game.PlotCostListByPlantID(plantId)});
    }
}

// A missing loader gives null quietly; a loader without a plot cell is also logged.
MainLandCell* MainLand::cell(int position) const {
    auto* loader = getChild<GLoader>("di_" + std::to_string(position));
    if (!loader) return nullptr;
    auto* c = dynamic_cast<MainLandCell*>(loader->component());
    if (!c) Log::error("field: di_{} holds no plot cell", position);
    return c;
}

}  // namespace acre
