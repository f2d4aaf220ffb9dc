// The reward popup: shows the reward of Tanchuang3Args, which the opener's action has paid
// before the popup opens. Both buttons (n1, n4) run the opener's callFunc and close. The popup
// itself credits nothing and changes nothing in the record; what a callFunc does is its
// opener's.
#pragma once

#include "view/common/PopupArgs.h"
#include "view/common/auto/Tanchuang3Base.h"

namespace acre {

class Tanchuang3 : public Tanchuang3Base {
  public:
    GObject* backButton() override { return findChild("n1"); }
    static constexpr int64_t kSlots = PlayerActions::kMostSeeds;

    // `args` holds a Tanchuang3Args; anything else is logged and shows nothing.
    void updateView(const ViewArgs& args) override;

  protected:
    void n1onClick(EventContext&) override;
    void n4onClick(EventContext&) override;

  private:
    // One paid seed per slot; adds to `tip` where each kind of seed grows.
    void fillSeeds(int64_t count, std::string& tip);
    // One slot with the kind's picture and the amount.
    void fillOther(int64_t kind, int64_t amount);
    void runAndClose();

    Tanchuang3Args data_;
};

}  // namespace acre
