// A part of the player record an operation changed, as it announces it: the part's signal
// (a member of SignalGamePlay) and the signal's data. A lone operation emits it at once; a
// player's action collects its parts into its ActionResult.
#pragma once

#include <nlohmann/json.hpp>

namespace acre {

struct PartSignal {
    int signal = 0;
    nlohmann::json data;
    bool operator==(const PartSignal&) const = default;
};

}  // namespace acre
