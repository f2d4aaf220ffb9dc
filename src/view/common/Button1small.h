// The small green button (the order window's rows). It has no behaviour of its own: the screen that
// places it handles its click.
#pragma once

#include "view/common/auto/Button1smallBase.h"

namespace acre {

class Button1small final : public Button1smallBase {};

}  // namespace acre
