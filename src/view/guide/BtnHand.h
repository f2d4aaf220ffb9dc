// The tutorial's pointing hand: a button so that it presses down under the finger, with no
// action of its own (the tap that counts is the one on the highlighted plot).
#pragma once

#include "framework/view/BaseButton.h"

namespace acre {

class BtnHand : public BaseButton {};

}  // namespace acre
