// The treasure box's picture of the coin reward: a plain button; its taps do nothing.
#pragma once

#include "view/activity/auto/Button2Base.h"

namespace acre {

class Button2 final : public Button2Base {};

}  // namespace acre
