// The small yellow button. It has no behaviour of its own: the screen that places it handles its
// click.
#pragma once

#include "view/common/auto/Button2smallBase.h"

namespace acre {

class Button2small final : public Button2smallBase {};

}  // namespace acre
