#include "view/main/MainLandCell.h"

#include "framework/manager/EventManager.h"
#include "framework/manager/UIManager.h"
#include "framework/text/StringUtil.h"
#include "model/actions/PlayerActions.h"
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
#include "view/common/RedEnvelopeText.h"
#include "view/common/RewardVideo.h"
#include "view/main/FarmOffers.h"
#include "view/main/MainGame.h"
#include "view/main/MainTips.h"

namespace acre {

namespace {

using Enum::PlaceType;

// Actions that change what every plot shows: a plot bought puts the next on sale, the cloud
// speeds up the whole field.
bool touchesField(const ActionResult& change) {
    return change.action == Action::BuyPlot || change.action == Action::RainCloud;
}

// The ripe plant's picture names the crop's other looks: "<ripe>_growing" and "<ripe>_ill".
std::string plantLook(const std::string& ripe, PlaceType state) {
    switch (state) {
        case PlaceType::GrowUp:
            return ripe + "_growing";
        case PlaceType::FallIll:
            return ripe + "_ill";
        default:
            return ripe;
    }
}

// A growing time as a player reads it: whole minutes, with hours when there are some.
std::string growingTime(int64_t seconds) {
    const int64_t minutes = (seconds + 59) / 60;
    if (minutes < 60) return lang().formatString("DURATION_MINUTES", minutes);
    return lang().formatString("DURATION_HOURS", minutes / 60, minutes % 60);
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
        default: {
            // Locked: it goes on sale once the plot before it is bought.
            ProfileGame& game = Profile::Game();
            const int64_t before = game.GetPlantIdByPlaceId(args_.placeId - 1);
            game.ShowTips(lang().formatString("PLOT_LOCKED_TIP", game.PlantNameById(before)));
            break;
        }
    }
}

void MainLandCell::addSlot() {
    MainLandCellBase::addSlot();
    addSlot2Signal(SignalGamePlay::get().RefreshMainLandShow, &MainLandCell::onRefreshMainLandShow);
    addSlot2Signal(SignalGamePlay::get().PlayerChanged, &MainLandCell::onPlayerChanged);
}

void MainLandCell::onDispose() {
    // The toolkit has already cancelled this cell's timers.
    countdown_.stop();
    MainLandCellBase::onDispose();
}

void MainLandCell::onRefreshMainLandShow(const nlohmann::json&) {
    if (hasArgs_) refresh();
}

void MainLandCell::onPlayerChanged(const ActionResult& change) {
    if (hasArgs_ && (change.placeId == args_.placeId || touchesField(change))) refresh();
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
    // A change made while drawing (a plot ripening) is drawn by this very refresh.
    if (drawing_) return;
    drawing_ = true;
    drawPlot();
    drawing_ = false;
}

void MainLandCell::drawPlot() {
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
            // Only a growing plot with time left counts down: a ripe or ill one whose end time
            // is not yet past would otherwise start its countdown again at every refresh that
            // the countdown's end makes, and one whose end is now ripens below.
            if (data.state == PlaceType::GrowUp && data.endTime > now()) {
                if (game.IsHaveGuide()) {
                    time->setVisible(false);
                } else {
                    RefreshTime(data.endTime);
                    counting = true;
                }
            } else {
                // A growing plot whose time ran out while nobody counted (the game was closed,
                // or the tutorial held the plot): it ripens now, drawn on from here.
                if (data.state == PlaceType::GrowUp && PlayerActions::ripen(placeId).done())
                    data = game.GetPlaceDataById(placeId);
                time->setVisible(false);
            }
            // Drawn for the state as it now stands: a plot that ripened just above included.
            if (auto* plant = getChild<GLoader>("n4"))
                plant->setURL(plantLook(game.GetPlantMaturePicture(placeId), data.state));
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
    if (!counting) countdown_.stop();
}

void MainLandCell::RefreshTime(double endTime) {
    countdown_.stop();
    auto* time = getChild<GTextField>("txt_time");
    if (!time) return;
    time->setVisible(now() < endTime);
    countdown_.start(
        token(), endTime, [time](const std::string& left) { time->setText(left); },
        [this] { countdownOver(); });
}

void MainLandCell::countdownOver() {
    getChild<GTextField>("txt_time")->setVisible(false);
    // Only a plot that still grows ripens (its change redraws it); one that was accelerated,
    // sprayed or harvested meanwhile keeps its state.
    if (!PlayerActions::ripen(args_.placeId).done()) refresh();
}

void MainLandCell::n2onClick(EventContext&) {
    tipTapped();
}

void MainLandCell::tipTapped() {
    switch (Profile::Game().GetPlaceDataById(args_.placeId).state) {
        case PlaceType::Free:
            offerSowing();
            break;
        case PlaceType::GrowUp:
            accelerateTap();
            break;
        case PlaceType::FallIll:
            offerSpray();
            break;
        case PlaceType::Mature:
            harvest();
            break;
    }
}

void MainLandCell::offerSowing() {
    using SowBy = PlayerActions::SowBy;
    const int64_t placeId = args_.placeId;
    if (PlayerActions::sow(placeId, SowBy::Seed).done()) {
        Profile::Game().ShowTips(
            lang().formatString("SEED_USED_TIP", Profile::Game().PlantNameById(args_.plantId)));
        return;
    }
    ProfileGame& game = Profile::Game();
    const int64_t plantId = args_.plantId;
    TanchuangArgs offer;
    offer.selectIndex = 1;
    offer.title = lang().formatString("SOW_TITLE", game.PlantNameById(plantId));
    offer.url = game.GetPlantSeedPicture(placeId);
    // What the sowing brings: its growing time and the coins its harvest pays.
    offer.tipStr = lang().formatString("SOW_FACTS", growingTime(game.GetTimeNumByGrowUp(plantId)),
                                       game.GetHarvestNum(plantId));
    if (game.IsCanGiveSeedByAd(plantId)) {
        // Once the day's free sowings are used the free button is withheld; the tip stays
        // and says why (0 left).
        if (game.IsHavePlantAdNum(Enum::PlantAdType::FreeSeeds))
            offer.btnStr1 = lang().getString("SOW_FREE");
        offer.tipStr += '\n';
        offer.tipStr += videoTipText(Enum::PlantAdType::FreeSeeds);
    }
    offer.btnStr2 = lang().formatString("SOW_BUY", game.GetCostNumBySow(plantId));
    offer.callFunc1 = [placeId] {
        watchRewardVideo([placeId] { PlayerActions::sow(placeId, SowBy::Video); });
    };
    offer.callFunc2 = [placeId, plantId] {
        if (PlayerActions::sow(placeId, SowBy::Coins).refusal != Refusal::NotEnoughCoins) return;
        ProfileGame& profile = Profile::Game();
        profile.ShowTips(lang().formatString("SOW_NO_COINS", profile.GetCostNumBySow(plantId),
                                             profile.GetGoldCoinNum()));
    };
    openCommonPopup("Tanchuang", std::move(offer));
}

void MainLandCell::accelerateTap() {
    using SpeedBy = PlayerActions::SpeedBy;
    const int64_t placeId = args_.placeId;
    if (PlayerActions::speedUp(placeId, SpeedBy::Accelerator).done()) {
        Profile::Game().ShowTips(lang().getString("ACCELERATOR_USED_TIP"));
        return;
    }
    ProfileGame& game = Profile::Game();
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
    offer.callFunc1 = [placeId] {
        watchRewardVideo([placeId] {
            const ActionResult got = PlayerActions::speedUp(placeId, SpeedBy::Video);
            if (got.done())
                Profile::Game().ShowTips(
                    lang().formatString("ACCELERATOR_VIDEO_TIP", got.paid.accelerators));
        });
    };
    openCommonPopup("Tanchuang", std::move(offer));
}

void MainLandCell::offerSpray() {
    const int64_t placeId = args_.placeId;
    TanchuangArgs offer;
    offer.selectIndex = 0;
    offer.title = lang().getString("SPRAY_TITLE");
    offer.url = ProfileGame::GetInsecticidePicture();
    offer.btnStr1 = lang().getString("SPRAY_FREE");
    offer.tipStr = lang().getString("SPRAY_WHY");
    offer.callFunc1 = [placeId] {
        watchRewardVideo([placeId] {
            // The watched video pays at once: the plot recovers here, and the popup only says
            // so (closing it keeps the cure).
            PlayerActions::spray(placeId);
            TanchuangArgs done;
            done.title = lang().getString("SPRAY_DONE_TITLE");
            done.url = Profile::Game().GetPlantSeedPicture(placeId);
            done.tipStr = lang().getString("SPRAY_DONE_TIP");
            done.btnStr1 = lang().getString("SPRAY_DONE_BUTTON");
            openCommonPopup("Tanchuang2", std::move(done));
        });
    };
    openCommonPopup("Tanchuang", std::move(offer));
}

void MainLandCell::harvest() {
    const int64_t placeId = args_.placeId;
    // The flight starts first: the first order's popup, which the harvest may open, waits for
    // it to land.
    EventManager::get().emitTyped(SignalGamePlay::get().MatureFlyAni,
                                  HarvestFlight{localToGlobal({0, 0}), size(), placeId});
    const ActionResult harvest = PlayerActions::harvest(placeId);
    openAskedWindows(harvest);
    // The first order has its own popup; every later one says what it paid.
    if (harvest.id != 0 && harvest.id != ProfileGame::kTutorialDutyId)
        Profile::Game().ShowTips(
            lang().formatString("ORDER_DONE_TIP", formatRedEnvelopes(harvest.paid.redEnvelopes)));
}

void MainLandCell::n5onClick(EventContext&) {
    buy();
}

void MainLandCell::buy() {
    if (PlayerActions::buyPlot(args_.placeId).refusal != Refusal::NotEnoughCoins) return;
    TanchuangArgs offer;
    offer.selectIndex = 2;
    offer.title = lang().getString("PLOT_NO_COINS_TITLE");
    offer.url = ProfileGame::GetGoldCoinPicture();
    offer.btnStr1 = lang().getString("PLOT_NO_COINS_BUTTON");
    offer.tipStr =
        lang().formatString("PLOT_NO_COINS_TIP", args_.plotCost, Profile::Game().GetGoldCoinNum());
    // 做任务得金币 says where coins come from: it opens the daily quests.
    offer.callFunc1 = [] {
        if (auto* main = dynamic_cast<MainGame*>(UIManage().getViewData("MainGame")))
            main->showQuestPanel();
    };
    openCommonPopup("Tanchuang", std::move(offer));
}

}  // namespace acre
