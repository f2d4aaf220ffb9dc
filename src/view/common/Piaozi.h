// The floating tip: shows a text, plays its rise-and-fade transition "t0" and closes itself
// when that ends. It floats in a fixed band low on the screen, between the field's last row
// and the bottom buttons, so that it never covers the plot, quest row or popup it reports on.
// Any number of tips may float at once: a new tip moves the older ones up by a tip's height,
// so that each stays readable above the next.
#pragma once

#include "view/common/auto/PiaoziBase.h"

namespace acre {

class Piaozi : public PiaoziBase {
  public:
    // Room a tip makes for the next: its height and a gap.
    static constexpr float kStackStep = 84;
    // The band's place: the tip's top this far below where a centred window's would be (at
    // the design size its bubble rises from y 912 to 888, over the fence).
    static constexpr float kBandBelowCentre = 370;

    // `args` holds the text as a std::string.
    void updateView(const ViewArgs& args) override;

  private:
    void makeRoom();
};

}  // namespace acre
