// The treasure box's the watch-and-open button: a plain button, its taps handled (or ignored) by
// the box.
#pragma once

#include "view/activity/auto/ButtonBoxBase.h"

namespace acre {

class ButtonBox final : public ButtonBoxBase {};

}  // namespace acre
