// The rain-cloud button: the cloud while it can be used, a countdown while it rests. The main
// screen handles its click and its countdown.
#pragma once

#include <string>

#include "view/common/auto/BtnCloudBase.h"

namespace acre {

class BtnCloud : public BtnCloudBase {
  public:
    // The resting look, with `text` (the countdown) in n2.
    void ShowTime(const std::string& text);
    // The cloud ready for use.
    void ShowNormal();
};

}  // namespace acre
