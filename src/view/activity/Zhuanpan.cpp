#include "view/activity/Zhuanpan.h"

#include <nlohmann/json.hpp>

#include "engine/Scheduler.h"
#include "framework/ModuleConfig.h"
#include "framework/manager/UIManager.h"
#include "framework/tween/TweenLite.h"
#include "model/cfg2profile/Lang.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "model/signal/SignalGamePlay.h"
#include "platform/Service.h"
#include "ui/GButton.h"
#include "ui/GTextField.h"
#include "view/activity/Zhuanquan.h"
#include "view/common/PopupArgs.h"
#include "view/common/RecordPart.h"
#include "view/common/RewardVideo.h"

namespace acre {

Zhuanquan* Zhuanpan::wheel() const {
    return getChild<Zhuanquan>("item1");
}

bool Zhuanpan::spinning() const {
    const Zhuanquan* w = wheel();
    return w && TweenLite::isTweening(*w, TweenProp::Rotation);
}

double Zhuanpan::angle() const {
    const Zhuanquan* w = wheel();
    return w ? w->rotation() : 0;
}

void Zhuanpan::updateView(const ViewArgs&) {
    if (Zhuanquan* w = wheel()) w->updateView({});
    ShowRotateTurntableCount();
}

void Zhuanpan::addSlot() {
    addPartSlot(*this, SignalGamePlay::get().RefreshRotateTurntableCount,
                &Zhuanpan::onTicketsChanged);
}

void Zhuanpan::onDispose() {
    // Tweens outlive a stage leave; a spin does not (its prize was paid as it started).
    stopSpin();
}

void Zhuanpan::onTicketsChanged(const nlohmann::json&) {
    ShowRotateTurntableCount();
}

void Zhuanpan::ShowRotateTurntableCount() {
    const int64_t tickets = Profile::Game().GetRotateTurntableCount();
    if (auto* count = getChild<GTextField>("n21")) count->setText(std::to_string(tickets));
    const char* title = spinning()    ? "WHEEL_SPINNING"
                        : tickets > 0 ? "WHEEL_SPIN"
                                      : "WHEEL_TICKETS_VIDEO";
    if (auto* button = getChild<GButton>("n19")) button->setTitle(lang().getString(title));
}

void Zhuanpan::n15onClick(EventContext&) {
    // The spin has been paid as it started: closing shows its prize now instead of at the stop.
    const bool paidSpin = spinning();
    stopSpin();
    close();
    if (paidSpin) showPrize(0);
}

void Zhuanpan::n19onClick(EventContext&) {
    // A tap while the wheel turns is ignored: a restart would draw again for the same ticket.
    if (spinning()) return;
    if (Profile::Game().GetRotateTurntableCount() > 0) {
        RotateTurntable();
        return;
    }
    watchRewardVideo([] {
        const ActionResult got =
            PlayerActions::videoReward(PlayerActions::VideoReward::WheelTickets);
        if (got.done() && got.paid.tickets > 0)
            Profile::Game().ShowTips(lang().formatString("TICKETS_TIP", got.paid.tickets));
    });
}

std::optional<Zhuanpan::Draw> Zhuanpan::RewardResult() {
    return PlayerActions::drawWheel();
}

void Zhuanpan::RotateTurntable() {
    stopSpin();
    Zhuanquan* w = wheel();
    if (!w) return;  // logged by getChild
    const std::optional<Draw> draw = RewardResult();
    if (!draw) return;
    // Paid before the wheel turns, so that closing during the spin neither saves the ticket
    // nor loses the prize.
    const ActionResult spin = PlayerActions::spin(draw->key);
    if (!spin.done()) return;
    prize_ = Tanchuang3Args{};
    prize_.rewardData = spin.row;
    prize_.paid = spin.paid;
    turnWheel(0);
    TweenLite::Vars turn;
    turn.rotation = static_cast<float>(targetAngle(draw->index));
    turn.ease = EaseType::QuadInOut;
    turn.onComplete = [self = WeakRef<Zhuanpan>(this, token())] {
        if (Zhuanpan* wheel = self.get()) wheel->finishSpin();
    };
    TweenLite::to(*w, kSpinSeconds, turn);
    ShowRotateTurntableCount();
}

void Zhuanpan::stopSpin() {
    if (Zhuanquan* w = wheel()) TweenLite::kill(*w);
}

void Zhuanpan::finishSpin() {
    ShowRotateTurntableCount();
    showPrize(kPopupDelay);
}

void Zhuanpan::showPrize(double delay) {
    // The popup comes even if the wheel is closed meanwhile: the delay is not one of this
    // view's timers. Its close turns back a wheel that is still there and not on a new spin.
    Tanchuang3Args popup = prize_;
    popup.callFunc = [self = WeakRef<Zhuanpan>(this, token())] {
        if (Zhuanpan* wheel = self.get(); wheel && !wheel->spinning()) wheel->turnWheel(0);
    };
    Service<Scheduler>::get().after({}, delay, [popup = std::move(popup)] {
        if (ConfigVO* entry = ModuleConfig::get().entry("Common", "Tanchuang3"))
            UIManage().openWinView(entry, ViewArgs::of(popup));
    });
}

void Zhuanpan::turnWheel(double degrees) {
    if (Zhuanquan* w = wheel()) w->setRotation(static_cast<float>(degrees));
}

}  // namespace acre
