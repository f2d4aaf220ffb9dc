// The tutorial's second speech bubble: its controller "c1" picks the text of the speed-up step
// (page 0) or of the harvest step (page 1); the tutorial layer selects the page.
#pragma once

#include "framework/view/BaseView.h"

namespace acre {

class GuideChat2 : public BaseView {};

}  // namespace acre
