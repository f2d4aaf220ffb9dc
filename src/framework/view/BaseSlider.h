// Base of bound slider classes. The toolkit has no slider kind, so a slider is a plain
// component with a registry entry and the short forms of bound views.
#pragma once

#include "framework/view/BoundView.h"
#include "ui/GComponent.h"

namespace acre {

class BaseSlider : public GComponent, public BoundView {
  protected:
    GObject& viewObject() override { return *this; }
};

}  // namespace acre
