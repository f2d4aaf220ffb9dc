// The plot-unlock window. No screen opens it; its update and its button n4 do nothing.
#pragma once

#include "view/main/auto/MainUnlockBase.h"

namespace acre {

class MainUnlock final : public MainUnlockBase {};

}  // namespace acre
