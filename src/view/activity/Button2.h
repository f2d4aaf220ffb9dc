// The treasure box's the coin reward: a plain button, its taps handled (or ignored) by the box.
#pragma once

#include "view/activity/auto/Button2Base.h"

namespace acre {

class Button2 final : public Button2Base {};

}  // namespace acre
