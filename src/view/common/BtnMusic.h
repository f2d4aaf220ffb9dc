// The music switch of the main screen. It has no behaviour of its own: the screen that places it
// handles its click.
#pragma once

#include "view/common/auto/BtnMusicBase.h"

namespace acre {

class BtnMusic final : public BtnMusicBase {};

}  // namespace acre
