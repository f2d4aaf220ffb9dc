// Base of bound progress-bar classes: the toolkit's bar with the lifecycle of BoundKind and
// nothing of its own.
#pragma once

#include "framework/view/BoundKind.h"
#include "ui/GProgressBar.h"

namespace acre {

class BaseProgressBar : public BoundKind<GProgressBar> {};

}  // namespace acre
