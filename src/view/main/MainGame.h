// The farm's main screen: the first window, open for the whole run. It runs the start-up with
// the host SDK (initialisation answer, ad preloads, the configuration report, the hand-over of
// the launcher's loading view, the player record), then fills the field, the balances, the
// order panel and the bottom buttons. It offers the rain cloud with its 30 s cooldown, slides
// the daily quest panel in and out, switches the music and plays the harvest animation: a
// badge over the plot and the plant's picture flying to the warehouse button.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "framework/text/Countdown.h"
#include "ui/Affine.h"
#include "view/main/auto/MainGameBase.h"

namespace acre {

class Transition;
struct ActionResult;

// The data of MatureFlyAni: the harvested plot, its top-left corner in stage coordinates and
// its size. The badge and the flying picture start from it.
struct HarvestFlight {
    PointF corner;
    SizeF size;
    int64_t placeId = 0;
};

class MainGame : public MainGameBase {
  public:
    // Slides the daily quests in (the 赚金币 button's tap); nothing while it moves or shows.
    void showQuestPanel();
    // Seconds the rain cloud rests after a use.
    static constexpr double kCloudCooldown = 30;

    void onInit() override;
    void addSlot() override;
    void updateView(const ViewArgs& args) override;

    // The quest panel's hide request (its close button, a quest's go button).
    void hideQuestPanel();
    // The quest panel's close button while the panel is in or sliding in.
    GObject* backButton() override;

    bool receiveGoldCoinsState() const { return ReceiveGoldCoinsState; }

    // Runs `fn` when the harvest picture now flying has landed, or at once when none flies:
    // the first order's popup waits for it, so it hides neither the badge nor the fruit.
    void afterHarvestFlight(std::function<void()> fn);
    bool cloudClickable() const { return canClickCloud; }

  protected:
    void n1onClick(EventContext&) override;
    void n4onClick(EventContext&) override;
    void n5onClick(EventContext&) override;
    void n6onClick(EventContext&) override;
    void n10onClick(EventContext&) override;
    void n11onClick(EventContext&) override;
    void n12onClick(EventContext&) override;
    void n13onClick(EventContext&) override;
    void n14onClick(EventContext&) override;
    void n15onClick(EventContext&) override;
    void n19onClick(EventContext&) override;

  private:
    void initCallback(const nlohmann::json& answer);
    void sendCfgs();
    static void exchangeCashCallback(const nlohmann::json& report);
    void afterInit(const std::string& recordText);
    void start();

    // The music button's look follows "SoundSwitch".
    void showMusicSwitch();
    void onPlayerChanged(const ActionResult& change);
    // The cloud's rain has fallen: the tip, and the cloud grows again for kCloudCooldown.
    void cloudRained();
    void CloudRefreshTime(double endTime);
    // The cloud button's two looks: normal, or counting down with `text`.
    void showCloudNormal();
    void showCloudTime(const std::string& text);
    void MatureFlyAni(const HarvestFlight& flight);
    void FlyAnimation(GObject& object, PointF target, std::function<void()> endAction);

    // This component's own transitions: they live as long as it.
    Transition* t0 = nullptr;
    Transition* t1 = nullptr;
    bool ReceiveGoldCoinsState = false;
    bool canClickCloud = true;
    Countdown cloudCountdown_;  // on this screen's timers
    bool flying_ = false;
    std::vector<std::function<void()>> afterFlight_;
};

}  // namespace acre
