// The treasure box window: one rewarded video, within the box's own daily allowance, opens
// the box for a random reward (a few seeds, a handful of coins or a few accelerators), paid by
// the box's action and shown by the reward popup; the box window then closes.
#pragma once

#include "view/activity/auto/BoxMainBase.h"

namespace acre {

class BoxMain : public BoxMainBase {
  public:
    GObject* backButton() override { return findChild("n1"); }
    void updateView(const ViewArgs& args) override;

    // Opens the box (PlayerActions::openBox: the kind drawn, then the amount in the kind's
    // range, paid) and the reward popup with what it paid. Needs no box window: the reward of
    // a watched video is paid even if it has closed.
    static void RewardResult();

  protected:
    void n1onClick(EventContext&) override;
    void n4onClick(EventContext&) override;
};

}  // namespace acre
