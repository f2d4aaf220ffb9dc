// The treasure box's watch-and-open button: a plain button; the box handles its tap.
#pragma once

#include "view/activity/auto/ButtonBoxBase.h"

namespace acre {

class ButtonBox final : public ButtonBoxBase {};

}  // namespace acre
