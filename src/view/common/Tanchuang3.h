// The reward popup: shows the reward of Tanchuang3Args and credits it as it is filled, so the
// reward is the player's before any button is pressed. Both buttons (n1, n4) run the opener's
// callFunc and close; closing changes nothing more.
#pragma once

#include "view/common/PopupArgs.h"
#include "view/common/auto/Tanchuang3Base.h"

namespace acre {

class Tanchuang3 : public Tanchuang3Base {
  public:
    GObject* backButton() override { return findChild("n1"); }
    // Reward kinds of "TypeNum".
    enum Kind { GoldCoins = 1, Seeds = 2, RedEnvelopes = 3, Accelerators = 4 };
    static constexpr int kSlots = 3;

    // `args` holds a Tanchuang3Args; anything else is logged and credits nothing.
    void updateView(const ViewArgs& args) override;

  protected:
    void n1onClick(EventContext&) override;
    void n4onClick(EventContext&) override;

  private:
    // One random seed per slot, each added to the warehouse.
    void fillSeeds(int64_t count);
    // One slot with the kind's picture, then the credit.
    void fillOther(int64_t kind, int64_t amount);
    void runAndClose();

    Tanchuang3Args data_;
};

}  // namespace acre
