// Base of every bound button class: the lifecycle of BoundKind (no onInit, no updateView).
#pragma once

#include <functional>

#include "framework/view/BoundKind.h"
#include "ui/GButton.h"

namespace acre {

class BaseButton : public BoundKind<GButton> {
  public:
    // The toolkit kind button classes extend.
    using extends = GButton;

    // A click on an item of the list `obj` calls `callback` while this button lives.
    void adItemClick(GObject* obj, std::function<void(EventContext&)> callback);
    void rmItemClick(GObject* obj);
};

}  // namespace acre
