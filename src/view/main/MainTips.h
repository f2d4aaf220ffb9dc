// The tip button of a plot cell: its icon says what a tap on the plot does next (a seed to
// sow, the accelerator, the insecticide, the coin of a harvest). The tap itself is the cell's.
#pragma once

#include <cstdint>

#include "model/Enum.h"
#include "view/main/auto/MainTipsBase.h"

namespace acre {

class MainTips : public MainTipsBase {
  public:
    // A growing plot's icon when no accelerator is left today.
    static constexpr const char* kAcceleratorUnavailable = "ui://Common/4002_off";

    void updateView(Enum::PlaceType plantState, int64_t placeId);
};

}  // namespace acre
