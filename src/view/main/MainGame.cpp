/*
 * Brings the main screen up in two steps and then answers its taps and signals. updateView either
 * waits for the host's answer in initCallback or goes straight on; both routes lead to afterInit,
 * which loads the player record and finds the transitions, and then to start, which fills the
 * panels from that record. After that, ReceiveGoldCoinsState steers the quest panel, canClickCloud
 * the rain cloud, and flying_ with afterFlight_ the harvest picture. Callbacks handed to the host,
 * the transitions and the tween test a weak reference before they touch the screen.
 */
#include "view/main/MainGame.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "framework/ComponentExtras.h"
#include "framework/GameConfig.h"
#include "framework/ModuleConfig.h"
#include "framework/manager/SdkManager.h"
#include "framework/manager/UIManager.h"
#include "framework/text/StringUtil.h"
#include "framework/tween/TweenLite.h"
#include "model/actions/PlayerActions.h"
#include "model/cfg2profile/Cfg2Profile.h"
#include "model/cfg2profile/Lang.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "model/profile/ProfileSound.h"
#include "model/signal/SignalGamePlay.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Service.h"
#include "ui/Controller.h"
#include "ui/GLoader.h"
#include "ui/Transition.h"
#include "view/common/BtnCloud.h"
#include "view/common/BtnMusic.h"
#include "view/common/ButtonDown.h"
#include "view/common/HostWindow.h"
#include "view/common/RewardVideo.h"
#include "view/main/FarmOffers.h"
#include "view/main/MainDingdan.h"
#include "view/main/MainLand.h"
#include "view/main/Shouhuo.h"
#include "view/quest/QuestMain.h"

namespace acre {

namespace {

// A window with no entry in the module configuration is skipped silently: the tap then does
// nothing.
void openGameWindow(const char* group, const char* item, ViewArgs args = {}) {
    if (ConfigVO* entry = ModuleConfig::get().entry(group, item))
        UIManage().openWinView(entry, std::move(args));
}

}  // namespace

void MainGame::onInit() {
    MainGameBase::onInit();
    // The badge and the flying picture pass over the plots; they must not take their taps.
    for (const char* overlay : {"n16", "n17"})
        if (GObject* o = getChild(overlay)) o->setTouchable(false);
    // The first lookup of the sound profile initialises it (the interface sounds' volume).
    ProfileSound& sound = Profile::Sound();
    if (sound.isSoundOn()) sound.playBackgroundMusic(ProfileSound::kBackgroundMusic, true);
    showMusicSwitch();
}

// The look is read back from the sound profile each time rather than flipped here, so the button
// cannot drift from the stored setting.
void MainGame::showMusicSwitch() {
    child<BtnMusic>("n4").showSwitch(Profile::Sound().isSoundOn());
}

void MainGame::addSlot() {
    MainGameBase::addSlot();
    addSlot2Signal(SignalGamePlay::get().MatureFlyAni, &MainGame::MatureFlyAni);
    addSlot2Signal(SignalGamePlay::get().PlayerChanged, &MainGame::onPlayerChanged);
}

// The cooldown hangs on the reported action, not on the tap, so a video broken off or a refused
// rain does not start it.
void MainGame::onPlayerChanged(const ActionResult& change) {
    if (change.action == Action::RainCloud) cloudRained();
}

void MainGame::updateView(const ViewArgs&) {
    // Taller or wider screens than the design (the window has the stage's size by now): sky
    // and grass behind the farm fill the whole window; the farm keeps its place.
    if (GObject* sky = getChild("sky"))
        sky->setSize(std::max(width(), sky->width()), sky->height());
    // The grass is measured from its own top edge down: with y 600 in a window 1600 high it
    // becomes at least 1000 high. The larger value wins, so a small window never shrinks it.
    if (GObject* grass = getChild("n7"))
        grass->setSize(std::max(width(), grass->width()),
                       std::max(height() - grass->y(), grass->height()));
    if (configBool("USESDK")) {
        // The loading view stays up until the host has answered.
        sdk().initSDK([self = weak(), this](const nlohmann::json& answer) {
            if (self) initCallback(answer);
        });
        // The rest of the start-up belongs to initCallback from here; falling through would load
        // the profile before the host's record is known.
        return;
    }
    afterInit("");
    start();
}

// Only a boolean true under "result" goes on. A missing key, a number or the text "true" ends the
// start-up here, before afterInit, so the loading view stays and the panels are not filled.
void MainGame::initCallback(const nlohmann::json& answer) {
    const auto result = answer.find("result");
    if (result == answer.end() || !result->is_boolean() || !result->get<bool>()) {
        Log::info("main screen: the host is not ready (no result in its initialisation answer)");
        return;
    }
    std::string record;
    if (const auto message = answer.find("message"); message != answer.end()) {
        if (message->is_string())
            record = message->get<std::string>();
        else
            Log::error("main screen: host record copy is not a text; the local copy is used");
    }
    // The record is copied into the closure because the answer is only borrowed for this call and
    // the work runs 0.1 s later. Within it afterInit must come before start, which draws from the
    // profile that afterInit loads.
    performWithDelay(
        *this,
        [this, record] {
            SdkManager& host = sdk();
            host.loadRewardedVideoAd();
            host.loadAInterstitial();
            host.exchangeCash(&MainGame::exchangeCashCallback);
            sendCfgs();
            afterInit(record);
            start();
        },
        0.1);
}

// Each sheet is looked up under its full name but reported by its short one: the table "Farm_Duty"
// goes out as "Farm" and "Duty". A table that is not found is skipped; one without rows is still
// sent, as an empty array.
void MainGame::sendCfgs() {
    static constexpr std::array<const char*, 7> kSheets = {"Tixian", "Daily", "Leaves", "Duty",
                                                           "Quick",  "Rank",  "Time"};
    for (const char* sheet : kSheets) {
        TableModule* table = Service<Cfg2Profile>::get().getTable(std::string("Farm_") + sheet);
        if (!table) continue;
        nlohmann::json rows = nlohmann::json::array();
        for (const auto key : table->getKeyList())
            if (const nlohmann::json* row = table->getRowData(key)) rows.push_back(*row);
        sdk().sendSDKC2f("Farm", sheet, rows);
    }
}

// Static, so the host can keep it without holding on to this screen.
void MainGame::exchangeCashCallback(const nlohmann::json& report) {
    PlayerActions::hostExchange(report);
}

// An empty text means that no record came from the host. Until this has run t0 and t1 are null,
// and showQuestPanel and hideQuestPanel do nothing.
void MainGame::afterInit(const std::string& recordText) {
    UIManager& ui = UIManage();
    if (ui._hideLoadingCallback) {
        // Moved out and cleared before the call, so the loading view is handed over once, even if
        // hiding it leads back here.
        auto hide = std::move(ui._hideLoadingCallback);
        ui._hideLoadingCallback = nullptr;
        hide();
    }
    Profile::Game().InitGameData(recordText);
    t0 = getTransition("t0");
    t1 = getTransition("t1");
    ReceiveGoldCoinsState = false;
    canClickCloud = true;
}

void MainGame::start() {
    if (auto* field = getChild<MainLand>("n9")) field->updateView();
    for (const char* balance : {"n3", "n2"})
        if (auto* panel = getChild<BaseView>(balance)) panel->updateView({});
    if (auto* orders = getChild<MainDingdan>("n1")) orders->updateView();
    const std::pair<const char*, Enum::ButtonDownType> buttons[] = {
        {"n10", Enum::ButtonDownType::Turntable},
        {"n11", Enum::ButtonDownType::DailyBenefits},
        {"n12", Enum::ButtonDownType::ReceiveGoldCoins},
        {"n13", Enum::ButtonDownType::ReceiveAccelerator}};
    for (const auto& [name, type] : buttons)
        if (auto* button = getChild<ButtonDown>(name)) button->updateView(type);
    showCloudNormal();
    if (auto* ranking = getChild<GComponent>("n14"))
        if (Controller* c1 = ranking->getController("c1")) c1->setSelectedIndex(0);
    if (auto* invite = getChild<GComponent>("n15"))
        if (Controller* c1 = invite->getController("c1")) c1->setSelectedIndex(1);
    // The guide opens last, over panels that are already filled, and gets a weak reference to this
    // screen.
    if (Profile::Game().IsHaveGuide()) openGameWindow("Guide", "GuideLayer", ViewArgs::of(weak()));
}

void MainGame::n1onClick(EventContext&) {
    openGameWindow("Main", "DingdanNow");
}

void MainGame::n4onClick(EventContext&) {
    Profile::Sound().toggleSound();
    showMusicSwitch();
}

void MainGame::n5onClick(EventContext&) {
    if (Profile::Game().IsHavePlantAdNum(Enum::PlantAdType::Box))
        openGameWindow("Activity", "BoxMain");
    else
        Profile::Game().ShowTips(lang().getString("VIEWS_USED_UP"));
}

void MainGame::n6onClick(EventContext&) {
    openGameWindow("Backpack", "BackpackMain");
}

void MainGame::n10onClick(EventContext&) {
    openGameWindow("Activity", "Zhuanpan");
}

void MainGame::n11onClick(EventContext&) {
    openHostWindow(SdkManager::WINDOWS::EverydayBenefit);
}

void MainGame::n13onClick(EventContext&) {
    openHostWindow(SdkManager::WINDOWS::Jiasuji);
}

void MainGame::n14onClick(EventContext&) {
    openHostWindow(SdkManager::WINDOWS::Rank);
}

void MainGame::n15onClick(EventContext&) {
    openHostWindow(SdkManager::WINDOWS::InviteFriend);
}

void MainGame::n12onClick(EventContext&) {
    showQuestPanel();
}

// The state turns true only when t0 has ended, so the isPlaying test is what stops a second tap
// during the slide.
void MainGame::showQuestPanel() {
    if (ReceiveGoldCoinsState || !t0 || t0->isPlaying()) return;
    // Filled before the slide starts, so the panel comes in with its content.
    if (auto* panel = getChild<QuestMain>("n18"))
        panel->updateView(ViewArgs::of(QuestMain::Args{
            Enum::value(Enum::ButtonDownType::ReceiveGoldCoins), [self = weak(), this] {
                if (self) hideQuestPanel();
            }}));
    t0->play([self = weak(), this] {
        if (self) ReceiveGoldCoinsState = true;
    });
}

// While the panel is still sliding in the state is false, so a hide request made then is dropped,
// not kept for later.
void MainGame::hideQuestPanel() {
    if (!ReceiveGoldCoinsState || !t1 || t1->isPlaying()) return;
    t1->play([self = weak(), this] {
        if (self) ReceiveGoldCoinsState = false;
    });
}

// The state stays true until t1 ends, so the button is also returned while the panel slides out;
// hideQuestPanel ignores a request at that point.
GObject* MainGame::backButton() {
    if (!ReceiveGoldCoinsState && !(t0 && t0->isPlaying())) return nullptr;
    auto* panel = getChild<GComponent>("n18");
    return panel ? panel->findChild("n2") : nullptr;
}

void MainGame::n19onClick(EventContext&) {
    ProfileGame& game = Profile::Game();
    TanchuangArgs offer;
    offer.selectIndex = 0;
    offer.title = lang().getString("CLOUD_TITLE");
    offer.url = ProfileGame::GetCloudIcon();
    offer.btnStr1 = lang().getString("CLOUD_BUTTON");
    // The views left at the tap, before this one is counted.
    offer.tipStr = videoTipText(Enum::PlantAdType::Cloud);
    // Holds no reference to this screen: the rain reports itself through PlayerChanged, and
    // onPlayerChanged starts the cooldown from there.
    offer.callFunc1 = [] {
        watchRewardVideo([] {
            // A plot may have ripened while the video played: say why nothing rained.
            if (PlayerActions::rainCloud().refusal == Refusal::NothingGrowing)
                Profile::Game().ShowTips(lang().getString("CLOUD_NOTHING_GROWING"));
        });
    };
    // With nothing growing a video would speed up nothing: no offer.
    if (!game.IsHavePlantAdNum(Enum::PlantAdType::Cloud))
        game.ShowTips(lang().getString("VIEWS_USED_UP"));
    else if (!canClickCloud)
        game.ShowTips(lang().getString("CLOUD_GROWING"));
    else if (!game.AnyPlaceGrowing())
        game.ShowTips(lang().getString("CLOUD_NOTHING_GROWING"));
    else
        openCommonPopup("Tanchuang", std::move(offer));
}

// The tip comes a second later, but the cooldown counts from now: rain at 1000 shows the tip at
// 1001 and frees the cloud at 1030.
void MainGame::cloudRained() {
    performWithDelay(
        *this, [] { Profile::Game().ShowTips(lang().getString("CLOUD_DONE")); }, 1.0);
    canClickCloud = false;
    CloudRefreshTime(now() + kCloudCooldown);
}

// Takes the moment the rest ends, not its length. The end callback is what gives canClickCloud
// back, so a countdown that never finished would leave the cloud refusing taps.
void MainGame::CloudRefreshTime(double endTime) {
    showCloudNormal();
    cloudCountdown_.start(
        token(), endTime, [this](const std::string& left) { showCloudTime(left); },
        [this] {
            showCloudNormal();
            canClickCloud = true;
        });
}

void MainGame::showCloudNormal() {
    if (auto* cloud = getChild<BtnCloud>("n19")) cloud->ShowNormal();
}

void MainGame::showCloudTime(const std::string& text) {
    if (auto* cloud = getChild<BtnCloud>("n19")) cloud->ShowTime(text);
}

// The cell emits this before it harvests, so the plot is read here as it stood at the tap. If a
// part is missing nothing flies and flying_ keeps its value.
void MainGame::MatureFlyAni(const HarvestFlight& flight) {
    auto* badge = getChild<Shouhuo>("n17");
    auto* picture = getChild<GLoader>("n16");
    GObject* warehouse = getChild("n6");
    if (!badge || !picture || !warehouse) return;
    const PointF p = globalToLocal(flight.corner);
    const float w = flight.size.w;
    const float h = flight.size.h;
    const int64_t placeId = flight.placeId;
    ProfileGame& game = Profile::Game();

    // Centres the badge across the plot with its bottom edge on the plot's middle: for a plot at
    // 100, 200 sized 120 by 80 and a badge of 60 by 40, it lands at 130, 200.
    badge->setPosition(p.x + w / 2 - badge->width() / 2, p.y + h / 2 - badge->height());
    badge->updateView(
        Shouhuo::Args{placeId, game.GetPlantIdByPlaceId(placeId), [self = weak(), this] {
                          if (!self) return;
                          // The badge is put away by moving it 100 past the window's right and
                          // bottom edges; it stays visible, so the next harvest only has to place
                          // it again.
                          if (GObject* b = getChild("n17"))
                              b->setPosition(width() + 100, height() + 100);
                      }});

    picture->setVisible(true);
    picture->setURL(game.GetPlantSeedPicture(placeId));
    picture->setPosition(p.x + w / 2, p.y);
    flying_ = true;
    // The target is the middle of the warehouse button: at 20, 900 with a size of 100 by 80 that
    // is 70, 940.
    FlyAnimation(
        *picture,
        {warehouse->x() + warehouse->width() / 2, warehouse->y() + warehouse->height() / 2},
        [self = weak(), this] {
            if (!self) return;
            if (GObject* flying = getChild("n16")) flying->setVisible(false);
            flying_ = false;
            // The list is taken out first, and flying_ is already false: a function that calls
            // afterHarvestFlight again runs its own at once, and one that starts a new flight
            // queues into the emptied list, not the one being walked.
            auto waiting = std::move(afterFlight_);
            afterFlight_.clear();
            for (auto& fn : waiting) fn();
        });
}

// If another harvest restarts the picture, the functions already waiting stay queued and run when
// that later flight lands, in the order they were added.
void MainGame::afterHarvestFlight(std::function<void()> fn) {
    if (flying_)
        afterFlight_.push_back(std::move(fn));
    else
        fn();
}

// The target is in the coordinates of the object's parent, and the flight takes one second
// whatever the distance.
void MainGame::FlyAnimation(GObject& object, PointF target, std::function<void()> endAction) {
    moveToTop(&object);
    // A new flight replaces the one still running, so the earlier flight's end cannot hide
    // the picture in the middle of this one.
    TweenLite::kill(object);
    TweenLite::Vars vars;
    vars.x = target.x;
    vars.y = target.y;
    vars.onComplete = std::move(endAction);
    TweenLite::to(object, 1.0, vars);
}

}  // namespace acre
