// The treasure box's picture of the accelerator reward: a plain button; its taps do nothing.
#pragma once

#include "view/activity/auto/Button3Base.h"

namespace acre {

class Button3 final : public Button3Base {};

}  // namespace acre
