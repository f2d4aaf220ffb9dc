// What the player's actions share, for their sources only (actions/*.cpp): the one change an
// action is made of, and the steps the actions of several areas take.
#pragma once

#include <cstdint>
#include <functional>

#include "model/Enum.h"
#include "model/actions/PlayerActions.h"

namespace acre {

class ProfileGame;

namespace actions {

ProfileGame& game();

// Runs `change` as one change of the record: it fills in the result and returns true when the
// action may happen. Committed (one save, one PlayerChanged) only then; otherwise, or when an
// operation throws, the record is put back and the result carries the refusal (logged with
// what the player can do).
ActionResult act(Action action, int64_t placeId,
                 const std::function<Refusal(ActionResult&)>& change);

// Counts one use of a daily video kind, or says the day's views are used up.
Refusal useView(Enum::PlantAdType kind);

// The order step of a harvest and of CompleteOrder: the order id it completed (0 for none),
// its red envelopes, read off the balance, and the tutorial order's popup.
int64_t checkOrder(int64_t plantId, ActionResult& result);

}  // namespace actions
}  // namespace acre
