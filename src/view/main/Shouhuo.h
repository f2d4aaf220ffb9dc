// The harvest badge over a harvested plot: the plant, one fruit and the coins paid; it pops
// up, fades and then tells its owner, who parks it out of sight.
#pragma once

#include <cstdint>
#include <functional>

#include "view/main/auto/ShouhuoBase.h"

namespace acre {

class Shouhuo : public ShouhuoBase {
  public:
    struct Args {
        int64_t placeId = 0;
        int64_t plantId = 0;
        std::function<void()> callFunc;  // run when the badge's transition ends; may be empty
    };

    void updateView(const ViewArgs& args) override;
    void updateView(const Args& args);
};

}  // namespace acre
