#include "view/activity/Zhuanpan.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "framework/ModuleConfig.h"
#include "framework/manager/UIManager.h"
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

void Zhuanpan::updateView(const ViewArgs&) {
    if (auto* wheel = getChild<Zhuanquan>("item1")) wheel->updateView({});
    ShowRotateTurntableCount();
}

void Zhuanpan::addSlot() {
    addPartSlot(*this, SignalGamePlay::get().RefreshRotateTurntableCount,
                &Zhuanpan::onTicketsChanged);
}

void Zhuanpan::onDispose() {
    // The toolkit has stopped this view's timers as it left the stage.
    timer_ = 0;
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
    if (paidSpin) Service<Scheduler>::get().cancel(timer_);
    timer_ = 0;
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
    Scheduler& scheduler = Service<Scheduler>::get();
    scheduler.cancel(timer_);
    timer_ = 0;
    const std::optional<Draw> draw = RewardResult();
    if (!draw) return;
    // Paid before the wheel turns, so that closing during the spin neither saves the ticket
    // nor loses the prize.
    const ActionResult spin = PlayerActions::spin(draw->key);
    if (!spin.done()) return;
    prize_ = Tanchuang3Args{};
    prize_.rewardData = spin.row;
    prize_.paid = spin.paid;
    target_ = targetAngle(draw->index);
    speed_ = 1;
    turnWheel(0);
    timer_ = scheduler.every(
        token(), kStepSeconds, [this] { step(); }, true);
    ShowRotateTurntableCount();
}

void Zhuanpan::step() {
    if (angle_ <= kSpeedUpShare * target_)
        speed_ = std::min(speed_ + 1, kMaxSpeed);
    else
        speed_ = std::max(speed_ * kSlowDown, kMinSpeed);
    const double next = angle_ + speed_;
    if (next <= target_) {
        turnWheel(next);
        return;
    }
    turnWheel(target_);
    finishSpin();
}

void Zhuanpan::finishSpin() {
    Service<Scheduler>::get().cancel(timer_);
    timer_ = 0;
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
    angle_ = degrees;
    if (auto* wheel = getChild<Zhuanquan>("item1")) wheel->setRotation(static_cast<float>(degrees));
}

}  // namespace acre
