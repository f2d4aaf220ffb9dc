// The signals of the game's play: balances, plots, orders and quests. Built on first use; the
// members take their ids in the order written here (60001 to 60009 when this is the first
// group).
#pragma once

#include "model/signal/SignalGroup.h"

namespace acre {

class SignalGamePlay final : public SignalGroup {
  public:
    // The group as the signal registry holds it.
    static const SignalGamePlay& get();
    SignalGamePlay();

    const int RefreshMainLandShow = define("RefreshMainLandShow");
    // Data: "pos" {x, y} on the stage, "size" {width, height}, "placeId".
    const int MatureFlyAni = define("MatureFlyAni");
    const int RefreshGoldCoinNum = define("RefreshGoldCoinNum");
    const int RefreshRedEnvelopesNum = define("RefreshRedEnvelopesNum");
    const int RefreshRotateTurntableCount = define("RefreshRotateTurntableCount");
    const int RefreshDuty = define("RefreshDuty");
    // Data: "plantId".
    const int RefreshSomeOneDutyItem = define("RefreshSomeOneDutyItem");
    // Data: "id" of the quest.
    const int RefreshQuest = define("RefreshQuest");
    // One player action done, whole and saved (model/actions/PlayerActions.h). Data: the
    // action's result (ActionResult::toJson): what it was, what it paid and cost, and the
    // parts of the record it changed as [{"signal", "data"}] of the signals above.
    const int PlayerChanged = define("PlayerChanged");
};

}  // namespace acre
