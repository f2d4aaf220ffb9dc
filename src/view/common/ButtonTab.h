// A tab of the backpack. It has no behaviour of its own: the screen that places it handles its
// click.
#pragma once

#include "view/common/auto/ButtonTabBase.h"

namespace acre {

class ButtonTab final : public ButtonTabBase {};

}  // namespace acre
