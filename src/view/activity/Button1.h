// The treasure box's picture of the seed reward: a plain button; its taps do nothing.
#pragma once

#include "view/activity/auto/Button1Base.h"

namespace acre {

class Button1 final : public Button1Base {};

}  // namespace acre
