// The red-envelope panel: the avatar, the balance in yuan (counting to its new value on
// RefreshRedEnvelopesNum), the avatar's touch area (the host's avatar window), the balance's
// touch area (a tip: what red envelopes are and how they are earned) and the withdraw button
// (the host's cash-out window).
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "view/common/CountUp.h"
#include "view/common/auto/Coin1Base.h"

namespace acre {

class Coin1 : public Coin1Base {
  public:
    void updateView(const ViewArgs& args) override;
    void addSlot() override;

  protected:
    void n2onClick(EventContext&) override;
    void n4onClick(EventContext&) override;
    void n6onClick(EventContext&) override;

  private:
    void showBalance();
    void onRefreshRedEnvelopesNum(const nlohmann::json&);

    CountUp count_;
};

}  // namespace acre
