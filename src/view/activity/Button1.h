// The treasure box's the seed reward: a plain button, its taps handled (or ignored) by the box.
#pragma once

#include "view/activity/auto/Button1Base.h"

namespace acre {

class Button1 final : public Button1Base {};

}  // namespace acre
