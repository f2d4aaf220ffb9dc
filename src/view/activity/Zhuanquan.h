// The wheel that turns on the spin-wheel window: eight sectors, "item1" to "item8", showing
// the wheel table's rows in key order.
#pragma once

#include "view/activity/auto/ZhuanquanBase.h"

namespace acre {

class Zhuanquan : public ZhuanquanBase {
  public:
    static constexpr int kCells = 8;

    // Gives cell i the i-th key of the wheel table (arguments unused).
    void updateView(const ViewArgs& args) override;
};

}  // namespace acre
