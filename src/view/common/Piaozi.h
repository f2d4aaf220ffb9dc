// The floating tip: shows a text, plays its rise-and-fade transition "t0" and closes itself
// when that ends. Any number of tips may float at once: a new tip moves the older ones up by a
// tip's height, so that each stays readable above the next.
#pragma once

#include "view/common/auto/PiaoziBase.h"

namespace acre {

class Piaozi : public PiaoziBase {
  public:
    // Room a tip makes for the next: its height and a gap.
    static constexpr float kStackStep = 84;

    // `args` holds the text as a std::string.
    void updateView(const ViewArgs& args) override;

  private:
    void makeRoom();
};

}  // namespace acre
