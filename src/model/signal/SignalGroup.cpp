/*
 * Pairs each signal name with a number drawn from the event bus's counter, for lookup by name
 * later.
 */
#include "model/signal/SignalGroup.h"

#include "framework/manager/EventManager.h"

namespace acre {

std::optional<int> SignalGroup::id(std::string_view signal) const {
    auto it = ids_.find(signal);
    if (it == ids_.end()) return std::nullopt;
    return it->second;
}

int SignalGroup::define(std::string signal) {
    const int id = EventManager::getNextIndex();
    ids_.emplace(std::move(signal), id);
    return id;
}

}  // namespace acre
