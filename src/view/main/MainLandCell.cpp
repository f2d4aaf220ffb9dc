#include "view/main/MainLandCell.h"

#include "framework/manager/EventManager.h"
#include "framework/text/StringUtil.h"
#include "model/cfg2profile/Lang.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "model/signal/SignalGamePlay.h"
#include "platform/Clock.h"
#include "platform/Service.h"
#include "ui/Controller.h"
#include "ui/GLoader.h"
#include "ui/GTextField.h"
#include "ui/Transition.h"
#include "view/main/FarmOffers.h"
#include "view/main/MainTips.h"

namespace acre {

namespace {

using Enum::PlaceType;

double now() {
    return Service<Clock>::get().now();
}

// The state a plot whose growing time is over turns into.
PlaceType ripenedState() {
    return Profile::Game().IsHaveFallIll() ? PlaceType::FallIll : PlaceType::Mature;
}

}  // namespace

void MainLandCell::onInit() {
    MainLandCellBase::onInit();
    addClickListener([this](EventContext& ctx) { plotTapped(ctx); });
}

// A player taps the plot, not only its small bubble or sign: the whole cell answers as they do.
// Taps on the bubble and the sign reach this too, on their way up, and are theirs.
void MainLandCell::plotTapped(EventContext& ctx) {
    GObject* tip = findChild("n2");
    GObject* sign = findChild("n5");
    for (GObject* o = ctx.target; o && o != this; o = o->parent())
        if (o == tip || o == sign) return;
    switch (getController("c1")->selectedIndex()) {
        case 1:
            buy();
            break;
        case 2:
        case 3:
            tipTapped();
            break;
        default:
            break;  // locked
    }
}

void MainLandCell::addSlot() {
    MainLandCellBase::addSlot();
    addSlot2Signal(SignalGamePlay::get().RefreshMainLandShow, &MainLandCell::onRefreshMainLandShow);
}

void MainLandCell::onDispose() {
    // The toolkit has already cancelled this cell's timers.
    countdown_.reset();
    MainLandCellBase::onDispose();
}

void MainLandCell::onRefreshMainLandShow(const nlohmann::json&) {
    if (hasArgs_) refresh();
}

void MainLandCell::updateView(const ViewArgs& args) {
    if (const auto* cell = args.get<Args>()) updateView(*cell);
}

void MainLandCell::updateView(const Args& args) {
    args_ = args;
    hasArgs_ = true;
    refresh();
}

void MainLandCell::refresh() {
    ProfileGame& game = Profile::Game();
    Controller* look = getController("c1");
    auto* time = getChild<GTextField>("txt_time");
    if (!look || !time) return;
    const int64_t placeId = args_.placeId;
    bool counting = false;
    if (args_.plotCost == 0 || game.CheckUnlockPlaceById(placeId)) {
        ProfileGame::PlaceData data = game.GetPlaceDataById(placeId);
        if (data.state == PlaceType::Free) {
            look->setSelectedIndex(2);
        } else {
            look->setSelectedIndex(3);
            if (auto* plant = getChild<GLoader>("n4"))
                plant->setURL(game.GetPlantMaturePicture(placeId));
            // Only a growing plot counts down: a ripe or ill one whose end time is not yet past
            // (an end of exactly now) would otherwise start its countdown again at every
            // refresh that the countdown's end makes.
            if (data.state == PlaceType::GrowUp && data.endTime >= now()) {
                if (game.IsHaveGuide()) {
                    time->setVisible(false);
                } else {
                    RefreshTime(data.endTime);
                    counting = true;
                }
            } else {
                // A growing plot whose time ran out while nobody counted (the game was closed,
                // or the tutorial held the plot): the illness is rolled once and stored.
                if (!game.IsHaveGuide() && data.state == PlaceType::GrowUp) {
                    data.state = ripenedState();
                    game.UpdatePlaceDataById(placeId, data.state, data.endTime);
                }
                time->setVisible(false);
            }
        }
        if (auto* tips = getChild<MainTips>("n2")) tips->updateView(data.state, placeId);
        if (Transition* t0 = getTransition("t0")) t0->play();
    } else if (game.CheckUnlockPlaceById(placeId - 1) ||
               game.PlotCostListByPlaceID(placeId - 1) == 0) {
        look->setSelectedIndex(1);
        if (auto* price = getChild<GTextField>("n7"))
            price->setText(std::to_string(args_.plotCost));
        if (auto* offer = getChild<GTextField>("n8"))
            offer->setText(lang().formatString("PLOT_UNLOCK", game.PlantNameById(args_.plantId)));
    } else {
        look->setSelectedIndex(0);
    }
    if (!counting) stopCountdown();
}

void MainLandCell::RefreshTime(double endTime) {
    stopCountdown();
    auto* time = getChild<GTextField>("txt_time");
    if (!time) return;
    time->setVisible(now() < endTime);
    // The timer is kept before its first step, so that a step that ends the countdown at once
    // stops this very timer.
    countdown_ =
        Service<Scheduler>::get().every(token(), 1.0, [this, endTime] { countdownStep(endTime); });
    countdownStep(endTime);
}

void MainLandCell::countdownStep(double endTime) {
    auto* text = getChild<GTextField>("txt_time");
    const double left = endTime - now();
    if (left > 0) {
        text->setText(StringUtil::formatTimeBytimes(left));
        return;
    }
    text->setVisible(false);
    stopCountdown();
    // Only a plot that still grows ripens here; one that was accelerated, sprayed or harvested
    // meanwhile keeps its state.
    ProfileGame& game = Profile::Game();
    if (game.GetPlaceDataById(args_.placeId).state == PlaceType::GrowUp)
        game.UpdatePlaceDataById(args_.placeId, ripenedState(), endTime);
    refresh();
}

void MainLandCell::stopCountdown() {
    if (!countdown_) return;
    Service<Scheduler>::get().cancel(*countdown_);
    countdown_.reset();
}

void MainLandCell::n2onClick(EventContext&) {
    tipTapped();
}

void MainLandCell::tipTapped() {
    const ProfileGame::PlaceData data = Profile::Game().GetPlaceDataById(args_.placeId);
    switch (data.state) {
        case PlaceType::Free:
            offerSowing();
            break;
        case PlaceType::GrowUp:
            accelerateTap();
            break;
        case PlaceType::FallIll:
            spray(data.endTime);
            break;
        case PlaceType::Mature:
            harvest(data.endTime);
            break;
    }
}

void MainLandCell::startGrowing() {
    ProfileGame& game = Profile::Game();
    game.UpdatePlaceDataById(args_.placeId, PlaceType::GrowUp,
                             now() + static_cast<double>(game.GetTimeNumByGrowUp(args_.plantId)));
    game.ChangeQuestData(ProfileGame::kQuestSow);
    refresh();
}

void MainLandCell::offerSowing() {
    ProfileGame& game = Profile::Game();
    const int64_t placeId = args_.placeId;
    const int64_t plantId = args_.plantId;
    if (game.GetNumInWarehouseListByTypeAndId(Enum::Warehouse::Seed, placeId) > 0) {
        game.UpdateWarehouseList(Enum::Warehouse::Seed, placeId, -1);
        startGrowing();
        return;
    }
    TanchuangArgs offer;
    offer.selectIndex = 1;
    offer.title = lang().formatString("SOW_TITLE", game.PlantNameById(plantId));
    offer.url = game.GetPlantSeedPicture(placeId);
    if (game.IsCanGiveSeedByAd(plantId)) {
        // Once the day's free sowings are used the free button is withheld; the tip stays
        // and says why (0 left).
        if (game.IsHavePlantAdNum(Enum::PlantAdType::FreeSeeds)) offer.btnStr1 = lang().getString("SOW_FREE");
        offer.tipStr = videoTipText(Enum::PlantAdType::FreeSeeds);
    }
    offer.btnStr2 = lang().formatString("SOW_BUY", game.GetCostNumBySow(plantId));
    offer.callFunc1 = rewardVideoAction(*this, [this] {
        Profile::Game().UpdatePlantAdNum(Enum::PlantAdType::FreeSeeds);
        startGrowing();
    });
    offer.callFunc2 = [self = weak(), this] {
        if (!self) return;
        ProfileGame& g = Profile::Game();
        const int64_t price = g.GetCostNumBySow(args_.plantId);
        if (price > g.GetGoldCoinNum()) {
            g.ShowTips(lang().getString("NOT_ENOUGH_COINS"));
            return;
        }
        g.UpdateGoldCoinNum(-price);
        startGrowing();
    };
    openCommonPopup("Tanchuang", std::move(offer));
}

void MainLandCell::accelerate() {
    ProfileGame& game = Profile::Game();
    game.acceleratePlace(args_.placeId, !game.IsHaveGuide());
    refresh();
}

void MainLandCell::accelerateTap() {
    ProfileGame& game = Profile::Game();
    const int64_t accelerator = ProfileGame::GetAcceleratorId();
    if (game.GetNumInWarehouseListByTypeAndId(Enum::Warehouse::Accelerator, accelerator) > 0) {
        game.UpdateWarehouseList(Enum::Warehouse::Accelerator, accelerator, -1);
        accelerate();
        return;
    }
    if (!game.IsHavePlantAdNum(Enum::PlantAdType::Accelerator)) {
        game.ShowTips(lang().getString("ACCELERATOR_NONE_LEFT"));
        return;
    }
    TanchuangArgs offer;
    offer.selectIndex = 0;
    offer.title = lang().getString("ACCELERATOR_TITLE");
    offer.url = ProfileGame::GetAcceleratorPicture();
    offer.btnStr1 = lang().getString("ACCELERATOR_FREE");
    offer.tipStr = videoTipText(Enum::PlantAdType::Accelerator);
    offer.callFunc1 = rewardVideoAction(*this, [this] {
        ProfileGame& g = Profile::Game();
        g.UpdatePlantAdNum(Enum::PlantAdType::Accelerator);
        g.UpdateWarehouseList(Enum::Warehouse::Accelerator, ProfileGame::GetAcceleratorId(), 2);
        accelerate();
    });
    openCommonPopup("Tanchuang", std::move(offer));
}

void MainLandCell::spray(double endTime) {
    TanchuangArgs offer;
    offer.selectIndex = 0;
    offer.title = lang().getString("SPRAY_TITLE");
    offer.url = ProfileGame::GetInsecticidePicture();
    offer.btnStr1 = lang().getString("SPRAY_FREE");
    offer.callFunc1 = rewardVideoAction(*this, [this, endTime] {
        TanchuangArgs done;
        done.title = lang().getString("SPRAY_DONE_TITLE");
        done.url = Profile::Game().GetPlantSeedPicture(args_.placeId);
        done.btnStr1 = lang().getString("SPRAY_DONE_BUTTON");
        done.callFunc1 = [self = weak(), this, endTime] {
            if (!self) return;
            Profile::Game().UpdatePlaceDataById(args_.placeId, PlaceType::Mature, endTime);
            refresh();
        };
        openCommonPopup("Tanchuang2", std::move(done));
    });
    openCommonPopup("Tanchuang", std::move(offer));
}

void MainLandCell::harvest(double endTime) {
    ProfileGame& game = Profile::Game();
    const int64_t placeId = args_.placeId;
    const int64_t plantId = args_.plantId;
    const PointF corner = localToGlobal({0, 0});
    EventManager::get().emit(SignalGamePlay::get().MatureFlyAni,
                             {{"pos", {{"x", corner.x}, {"y", corner.y}}},
                              {"size", {{"width", width()}, {"height", height()}}},
                              {"placeId", placeId}});
    game.UpdatePlaceDataById(placeId, PlaceType::Free, endTime);
    game.UpdateGoldCoinNum(game.GetHarvestNum(plantId));
    game.UpdateWarehouseList(Enum::Warehouse::Fruit, placeId, 1);
    game.CheckInfluenceDuty(plantId);
    game.ChangeQuestData(ProfileGame::kQuestHarvest);
    refresh();
}

void MainLandCell::n5onClick(EventContext&) {
    buy();
}

void MainLandCell::buy() {
    ProfileGame& game = Profile::Game();
    if (game.GetGoldCoinNum() >= args_.plotCost) {
        game.UpdateGoldCoinNum(-args_.plotCost);
        game.UpdateUnlockPlot(args_.placeId);
        EventManager::get().emit(SignalGamePlay::get().RefreshMainLandShow);
        return;
    }
    TanchuangArgs offer;
    offer.selectIndex = 2;
    offer.title = lang().getString("PLOT_NO_COINS_TITLE");
    offer.url = ProfileGame::GetGoldCoinPicture();
    offer.btnStr1 = lang().getString("PLOT_NO_COINS_BUTTON");
    offer.tipStr = lang().formatString("PLOT_NO_COINS_TIP", args_.plotCost, game.GetGoldCoinNum());
    // The button only closes the popup.
    openCommonPopup("Tanchuang", std::move(offer));
}

}  // namespace acre
