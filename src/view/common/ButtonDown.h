// A bottom button of the main screen; its picture and label follow the action it stands for.
// The screen that holds it handles its click.
#pragma once

#include "model/Enum.h"
#include "view/common/auto/ButtonDownBase.h"

namespace acre {

class ButtonDown : public ButtonDownBase {
  public:
    // Selects the page of "c1" for `type` (Turntable page 0 ... ReceiveAccelerator page 3).
    void updateView(Enum::ButtonDownType type);
};

}  // namespace acre
