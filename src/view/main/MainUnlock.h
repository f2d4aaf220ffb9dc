// The plot-unlock window of the group Main. Buying a plot happens on the plot cell itself, so
// nothing opens this window; its update and its button do nothing.
#pragma once

#include "view/main/auto/MainUnlockBase.h"

namespace acre {

class MainUnlock : public MainUnlockBase {};

}  // namespace acre
