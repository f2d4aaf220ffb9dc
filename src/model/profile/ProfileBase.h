// What the profile registry expects of a profile: two hooks it runs once, at the first
// lookup, and a way to listen on the bus without an owning view.
#pragma once

#include <optional>

#include "framework/manager/Slot.h"

namespace acre {

class ProfileBase {
  public:
    virtual ~ProfileBase() = default;
    // Subscriptions of the profile; run first.
    virtual void addSlot() {}
    // Anything else the profile sets up; run after addSlot.
    virtual void init() {}

  protected:
    // Subscribes `listener` to `type` on the bus with no owner.
    void addSlot2Signal(std::optional<int> type, Slot listener);
};

}  // namespace acre
