// The reward button of the order panel ("获得…元"). It has no behaviour of its own: a tap on
// the panel is the panel's.
#pragma once

#include "view/main/auto/BtnDingdanBase.h"

namespace acre {

class BtnDingdan final : public BtnDingdanBase {};

}  // namespace acre
