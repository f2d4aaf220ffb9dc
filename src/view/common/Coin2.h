// The gold-coin panel: the coin balance as a whole number, counting to its new value on
// RefreshGoldCoinNum. A tap on it says in a tip what coins are and how they are earned.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "view/common/CountUp.h"
#include "view/common/auto/Coin2Base.h"

namespace acre {

class Coin2 : public Coin2Base {
  public:
    void updateView(const ViewArgs& args) override;
    void addSlot() override;

  protected:
    void n4onClick(EventContext&) override;

  private:
    void showBalance();
    void onRefreshGoldCoinNum(const nlohmann::json&);

    CountUp count_;
};

}  // namespace acre
