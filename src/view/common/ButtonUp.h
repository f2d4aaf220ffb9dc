// A side button of the main screen (ranking or invitation, by its "c1"). It has no behaviour of its
// own: the screen that places it handles its click.
#pragma once

#include "view/common/auto/ButtonUpBase.h"

namespace acre {

class ButtonUp final : public ButtonUpBase {};

}  // namespace acre
