// The player's actions on the plots: sow, speed up, the rain cloud, spray, ripen, harvest and
// buy a plot.
#include "model/actions/ActionSteps.h"
#include "model/actions/PlayerActions.h"
#include "model/profile/ProfileGame.h"
#include "platform/Clock.h"

namespace acre {
using actions::act;
using actions::game;
using actions::useView;
using Enum::PlaceType;
using Enum::PlantAdType;
using Enum::Warehouse;

// The checks run from the plot to the payment, and the plot changes only after the payment branch
// has succeeded. Seeds are counted by place id, while price, growing time and video offer are
// looked up by plant id, so the two ids must not be swapped.
ActionResult PlayerActions::sow(int64_t placeId, SowBy by) {
    return act(Action::Sow, placeId, [placeId, by](ActionResult& result) {
        ProfileGame& g = game();
        if (!g.isPlaceOpen(placeId)) return Refusal::PlotClosed;
        if (g.GetPlaceDataById(placeId).state != PlaceType::Free) return Refusal::WrongState;
        const int64_t plantId = g.GetPlantIdByPlaceId(placeId);
        switch (by) {
            case SowBy::Seed:
                if (g.GetNumInWarehouseListByTypeAndId(Warehouse::Seed, placeId) <= 0)
                    return Refusal::NoSeed;
                g.UpdateWarehouseList(Warehouse::Seed, placeId, -1);
                result.spent.seeds.push_back(placeId);
                break;
            case SowBy::Coins: {
                const int64_t price = g.GetCostNumBySow(plantId);
                // A price equal to the balance is accepted: 80 coins pay a price of 80 and leave
                // 0. The test has to come first because the balance stops at 0, so 50 coins would
                // otherwise buy a plant costing 80.
                if (price > g.GetGoldCoinNum()) return Refusal::NotEnoughCoins;
                g.UpdateGoldCoinNum(-price);
                result.spent.coins = price;
                break;
            }
            case SowBy::Video:
                // The offer is tested before useView, so a plant without one uses up no view.
                if (!g.IsCanGiveSeedByAd(plantId)) return Refusal::NoVideoOffer;
                if (Refusal r = useView(PlantAdType::FreeSeeds); r != Refusal::None) return r;
                break;
        }
        // The end time is a moment on the clock, not a duration: sown at 1000 with a growing time
        // of 300, the plot stores 1300, which ripen() later compares with now().
        g.UpdatePlaceDataById(placeId, PlaceType::GrowUp,
                              now() + static_cast<double>(g.GetTimeNumByGrowUp(plantId)));
        g.ChangeQuestData(ProfileGame::kQuestSow);
        return Refusal::None;
    });
}

ActionResult PlayerActions::speedUp(int64_t placeId, SpeedBy by) {
    return act(Action::SpeedUp, placeId, [placeId, by](ActionResult& result) {
        ProfileGame& g = game();
        if (g.GetPlaceDataById(placeId).state != PlaceType::GrowUp) return Refusal::WrongState;
        const int64_t accelerator = ProfileGame::GetAcceleratorId();
        if (by == SpeedBy::Accelerator) {
            if (g.GetNumInWarehouseListByTypeAndId(Warehouse::Accelerator, accelerator) <= 0)
                return Refusal::NoAccelerator;
            g.UpdateWarehouseList(Warehouse::Accelerator, accelerator, -1);
            result.spent.accelerators = 1;
        } else {
            // The view must be granted before anything is added, since a refusal from useView ends
            // the action here.
            if (Refusal r = useView(PlantAdType::Accelerator); r != Refusal::None) return r;
            // This way adds accelerators and takes none: with 3 in the warehouse the player ends
            // with 5, against 2 when paying with one. The plot is accelerated once either way.
            g.UpdateWarehouseList(Warehouse::Accelerator, accelerator, kVideoAccelerators);
            result.paid.accelerators = kVideoAccelerators;
        }
        g.acceleratePlace(placeId, !g.IsHaveGuide());
        return Refusal::None;
    });
}

ActionResult PlayerActions::rainCloud() {
    return act(Action::RainCloud, 0, [](ActionResult&) {
        // Asked before useView, so that a field with nothing growing costs the player no view.
        if (!game().AnyPlaceGrowing()) return Refusal::NothingGrowing;
        if (Refusal r = useView(PlantAdType::Cloud); r != Refusal::None) return r;
        game().AllPlaceAccelerate();
        return Refusal::None;
    });
}

ActionResult PlayerActions::spray(int64_t placeId) {
    return act(Action::Spray, placeId, [placeId](ActionResult&) {
        ProfileGame& g = game();
        const ProfileGame::PlaceData data = g.GetPlaceDataById(placeId);
        if (data.state != PlaceType::FallIll) return Refusal::WrongState;
        // The stored end time is passed back because the update takes state and time together; a
        // fresh now() would lose the moment of ripening.
        g.UpdatePlaceDataById(placeId, PlaceType::Mature, data.endTime);
        return Refusal::None;
    });
}

ActionResult PlayerActions::ripen(int64_t placeId) {
    return act(Action::Ripen, placeId, [placeId](ActionResult&) {
        ProfileGame& g = game();
        const ProfileGame::PlaceData data = g.GetPlaceDataById(placeId);
        // The end moment itself counts as due: a plot ending at 1300 is refused at 1299 and ripens
        // at 1300. This test precedes the tutorial's, so a plot not yet due answers WrongState
        // even while the tutorial runs.
        if (data.state != PlaceType::GrowUp || data.endTime > now()) return Refusal::WrongState;
        if (g.IsHaveGuide()) return Refusal::DuringTutorial;
        // The illness roll is made only once the other checks have passed, so a refused call does
        // not roll.
        g.UpdatePlaceDataById(placeId, g.IsHaveFallIll() ? PlaceType::FallIll : PlaceType::Mature,
                              data.endTime);
        return Refusal::None;
    });
}

ActionResult PlayerActions::harvest(int64_t placeId) {
    return act(Action::Harvest, placeId, [placeId](ActionResult& result) {
        ProfileGame& g = game();
        const ProfileGame::PlaceData data = g.GetPlaceDataById(placeId);
        // An ill plot is refused too; spray() has to make it Mature first.
        if (data.state != PlaceType::Mature) return Refusal::WrongState;
        const int64_t plantId = g.GetPlantIdByPlaceId(placeId);
        const int64_t coins = g.GetHarvestNum(plantId);
        g.UpdatePlaceDataById(placeId, PlaceType::Free, data.endTime);
        g.UpdateGoldCoinNum(coins);
        result.paid.coins = coins;
        // The fruit goes in before checkOrder, which looks at what the warehouse holds. If an
        // order lacks one fruit of this plant, this harvest supplies it and completes the order in
        // the same action. The fruit is stored by place id, but checkOrder is given the plant id.
        g.UpdateWarehouseList(Warehouse::Fruit, placeId, 1);
        result.id = actions::checkOrder(plantId, result);
        g.ChangeQuestData(ProfileGame::kQuestHarvest);
        return Refusal::None;
    });
}

ActionResult PlayerActions::buyPlot(int64_t placeId) {
    return act(Action::BuyPlot, placeId, [placeId](ActionResult& result) {
        ProfileGame& g = game();
        // This one test covers both a plot already open and one whose predecessor is still closed,
        // so the price is looked up only for a plot on sale.
        if (!g.canUnlockPlace(placeId)) return Refusal::NotForSale;
        const int64_t price = g.PlotCostListByPlaceID(placeId);
        if (price > g.GetGoldCoinNum()) return Refusal::NotEnoughCoins;
        g.UpdateGoldCoinNum(-price);
        result.spent.coins = price;
        g.UpdateUnlockPlot(placeId);
        return Refusal::None;
    });
}

}  // namespace acre
