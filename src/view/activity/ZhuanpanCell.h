// One sector of the spin wheel: the picture and the name of one row of the wheel table, and
// its amount beneath (red envelopes in yuan, the rest as a count).
#pragma once

#include <cstdint>

#include "view/activity/auto/ZhuanpanCellBase.h"

namespace acre {

class ZhuanpanCell : public ZhuanpanCellBase {
  public:
    // `args` holds the wheel table key (int64_t) of the row to show.
    void updateView(const ViewArgs& args) override;
    int64_t key() const { return key_; }

  private:
    int64_t key_ = 0;
};

}  // namespace acre
