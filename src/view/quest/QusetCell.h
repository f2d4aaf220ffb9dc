// One row of the daily quests panel: the quest's icon, name, progress line and coin reward,
// and one button by its state (page of "c1"): "去完成" (go and do it; for the timed quest the
// countdown to its next claim), "立即领取" (claim the coins), or "明日再来" (done for today).
// The row redraws itself whenever its quest changes.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>

#include "framework/text/Countdown.h"
#include "view/quest/auto/QusetCellBase.h"

namespace acre {

class QusetCell : public QusetCellBase {
  public:
    struct Args {
        int64_t id = 0;                  // a key of Farm_Coin
        int showType = 0;                // an Enum::ButtonDownType value
        std::function<void()> callFunc;  // the panel's slide-out
    };

    void updateView(const ViewArgs& args) override;
    void addSlot() override;
    void removeAllEventListener() override;

    int64_t questId() const { return args_.id; }
    bool countingDown() const { return countdown_.running(); }

  protected:
    void n3onClick(EventContext&) override;
    void n4onClick(EventContext&) override;

  private:
    void redraw();
    void onRefreshQuest(const nlohmann::json& data);

    Args args_;
    bool canClaim_ = false;  // set at each redraw, cleared by the claim it allows
    Countdown countdown_;    // the timed quest's wait, on this row's timers
};

}  // namespace acre
