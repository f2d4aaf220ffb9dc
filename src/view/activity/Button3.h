// The treasure box's the accelerator reward: a plain button, its taps handled (or ignored) by the
// box.
#pragma once

#include "view/activity/auto/Button3Base.h"

namespace acre {

class Button3 final : public Button3Base {};

}  // namespace acre
