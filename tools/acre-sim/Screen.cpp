/*
 * Answers each question by asking the current player's profile at the moment of the call, so a
 * policy that acts and then looks again sees the new state. Between calls it keeps just the list
 * of field plots. Countdowns are measured against the Clock service, so the caller sets the clock
 * before reading them.
 */
#include "Screen.h"

#include <algorithm>

#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "platform/Clock.h"
#include "platform/Service.h"

namespace acre::sim {
using Enum::PlaceType;
using Enum::PlantAdType;
using Enum::Warehouse;

namespace {

// Looked up at each call rather than held, since one Screen serves several players in turn and
// World::newPlayer resets Profile between them.
ProfileGame& game() {
    return Profile::Game();
}

}  // namespace

int64_t Screen::coins() const {
    return game().GetGoldCoinNum();
}

int64_t Screen::redEnvelopes() const {
    return game().GetRedEnvelopesNum();
}

int64_t Screen::accelerators() const {
    return game().GetNumInWarehouseListByTypeAndId(Warehouse::Accelerator,
                                                   ProfileGame::GetAcceleratorId());
}

int64_t Screen::viewsLeft(PlantAdType kind) const {
    return game().HavePlantAdNumByType(kind);
}

int64_t Screen::tickets() const {
    return game().GetRotateTurntableCount();
}

bool Screen::inTutorial() const {
    return game().IsHaveGuide();
}

PlotView Screen::plot(int64_t placeId) const {
    ProfileGame& g = game();
    PlotView view;
    view.placeId = placeId;
    view.open = g.isPlaceOpen(placeId);
    view.onSale = g.canUnlockPlace(placeId);
    view.price = g.PlotCostListByPlaceID(placeId);
    view.sowPrice = g.GetCostNumBySow(g.GetPlantIdByPlaceId(placeId));
    const ProfileGame::PlaceData data = g.GetPlaceDataById(placeId);
    view.state = data.state;
    // In other states secondsLeft stays 0, so it means "ripe" only together with GrowUp.
    if (data.state == PlaceType::GrowUp)
        view.secondsLeft = data.endTime - Service<Clock>::get().now();
    // Seeds are counted under the plot's id, whereas the sowing price goes by the plant's id.
    view.seeds = g.GetNumInWarehouseListByTypeAndId(Warehouse::Seed, placeId);
    return view;
}

bool Screen::freeSowing(int64_t placeId) const {
    ProfileGame& g = game();
    return g.IsCanGiveSeedByAd(g.GetPlantIdByPlaceId(placeId)) &&
           g.IsHavePlantAdNum(PlantAdType::FreeSeeds);
}

const std::vector<int64_t>& Screen::places() const {
    // The tables do not change during a run.
    if (places_.empty()) {
        // A table shorter than kFieldPlaces is taken whole.
        const std::vector<int64_t>& all = game().PlaceIDList();
        places_.assign(all.begin(),
                       all.begin() + std::min<ptrdiff_t>(ssize(all), ProfileGame::kFieldPlaces));
    }
    return places_;
}

Enum::QuestState Screen::questState(int64_t questId) const {
    return game().GetSomeoneQuestState(questId);
}

const std::vector<int64_t>& Screen::quests() const {
    return game().GetDailyTasksKey();
}

double Screen::timedQuestWait() const {
    return game().GetSomeoneQuestFinishTime() - Service<Clock>::get().now();
}

}  // namespace acre::sim
