// How a screen listens to one part of the player record (a balance, the wheel tickets, the
// order chain, a quest). A lone operation of the game profile announces its part with the
// part's own signal; a player's action announces all its parts at once, inside its one
// PlayerChanged. A view subscribed here hears its part either way, with the part's data.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "framework/manager/Slot.h"
#include "model/actions/PlayerActions.h"
#include "model/signal/SignalGamePlay.h"

namespace acre {

// `partSignal` is a member of SignalGamePlay::get(); its address tells this subscription
// apart from the view's others on PlayerChanged.
template <class T>
void addPartSlot(T& view, const int& partSignal, void (T::*redraw)(const nlohmann::json&)) {
    view.addSlot2Signal(partSignal, redraw);
    view.addSlot2Signal(SignalGamePlay::get().PlayerChanged,
                        Slot::keyedTyped<ActionResult>(
                            &partSignal, [&view, &partSignal, redraw](const ActionResult& change) {
                                for (const nlohmann::json& data : change.partsOf(partSignal))
                                    (view.*redraw)(data);
                            }));
}

}  // namespace acre
