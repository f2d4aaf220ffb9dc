// The close button (a cross) of the popups and windows. It has no behaviour of its own: the screen
// that places it handles its click.
#pragma once

#include "view/common/auto/BtnChaBase.h"

namespace acre {

class BtnCha final : public BtnChaBase {};

}  // namespace acre
