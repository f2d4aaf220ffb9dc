/*
 * Hands a profile's listener on to the event manager, with nullptr as its owner.
 */
#include "model/profile/ProfileBase.h"

#include "framework/manager/EventManager.h"

namespace acre {

void ProfileBase::addSlot2Signal(std::optional<int> type, Slot listener) {
    EventManager::get().addSlot2Signal(type, std::move(listener), nullptr);
}

}  // namespace acre
