// Base of bound slider classes. The toolkit has no slider kind, so a slider is a component
// with the lifecycle of BoundKind and nothing of its own.
#pragma once

#include "framework/view/BoundKind.h"
#include "ui/GComponent.h"

namespace acre {

class BaseSlider : public BoundKind<GComponent> {};

}  // namespace acre
