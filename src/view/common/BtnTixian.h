// The withdraw button of the red-envelope panel. It has no behaviour of its own: the screen that
// places it handles its click.
#pragma once

#include "view/common/auto/BtnTixianBase.h"

namespace acre {

class BtnTixian final : public BtnTixianBase {};

}  // namespace acre
