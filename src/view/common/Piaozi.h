// The floating tip: shows a text, plays its rise-and-fade transition "t0" and closes itself
// when that ends. Any number of tips may float at once.
#pragma once

#include "view/common/auto/PiaoziBase.h"

namespace acre {

class Piaozi : public PiaoziBase {
  public:
    // `args` holds the text as a std::string.
    void updateView(const ViewArgs& args) override;
};

}  // namespace acre
