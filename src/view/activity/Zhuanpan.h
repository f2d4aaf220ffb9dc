// The spin-wheel window: spends wheel tickets on spins of the eight-sector wheel. A spin draws
// a row of the wheel table by weight, PlayerActions::spin takes one ticket and pays the row's
// reward at once, and the wheel turns faster and then slower (one rotation tween of the
// toolkit) until the drawn sector stops under the pointer; then the reward popup shows what
// was paid. Closing the window during
// the spin shows the popup at once. With no ticket left the main button offers
// a rewarded video for five more.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "model/actions/PlayerActions.h"
#include "view/activity/auto/ZhuanpanBase.h"
#include "view/common/PopupArgs.h"

namespace acre {

class Zhuanquan;

class Zhuanpan : public ZhuanpanBase {
  public:
    GObject* backButton() override { return findChild("n15"); }
    static constexpr double kPopupDelay = 0.5;
    // Nine full turns before the drawn sector comes round.
    static constexpr double kBaseAngle = 3240;
    static constexpr double kSectorAngle = 45;
    // The turn speeds up for its first half and slows down for its second.
    static constexpr double kSpinSeconds = 5.5;

    using Draw = WheelDraw;

    void updateView(const ViewArgs& args) override;
    void addSlot() override;
    void onDispose() override;

    // Shows the tickets left (refilled first when a new ticket window has begun) and the
    // main button's text for them.
    void ShowRotateTurntableCount();
    // The weighted draw (PlayerActions::drawWheel): a whole number r from 1 to the total
    // weight picks the first row, in key order, whose running sum of weights reaches r.
    // Nothing (logged) for a table without weight.
    std::optional<Draw> RewardResult();
    // Starts a spin with a new draw from angle 0 (the main button does so only while the
    // wheel is at rest): the ticket, the spin quest's count and the reward are taken and paid
    // before the wheel turns. No spin when the draw or the action is refused.
    void RotateTurntable();

    // The angle that brings sector `index` (1-based) under the pointer.
    static double targetAngle(int index) { return kBaseAngle + (9 - index) * kSectorAngle; }
    bool spinning() const;
    // The wheel's rotation now, in degrees.
    double angle() const;

  protected:
    void n15onClick(EventContext&) override;
    void n19onClick(EventContext&) override;

  private:
    Zhuanquan* wheel() const;
    void onTicketsChanged(const nlohmann::json&);
    void stopSpin();
    void finishSpin();
    // Opens the reward popup for the running spin's prize after `delay` seconds.
    void showPrize(double delay);
    void turnWheel(double degrees);

    Tanchuang3Args prize_;
};

}  // namespace acre
