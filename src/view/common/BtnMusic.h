// The music switch of the main screen: the screen that places it handles its click and tells it
// which look to show, on ("c1" page 0) or off (page 1, the crossed-out note).
#pragma once

#include "ui/Controller.h"
#include "view/common/auto/BtnMusicBase.h"

namespace acre {

class BtnMusic final : public BtnMusicBase {
  public:
    void showSwitch(bool on) { getController("c1")->setSelectedIndex(on ? 0 : 1); }
};

}  // namespace acre
