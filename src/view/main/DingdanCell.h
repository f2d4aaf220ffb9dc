// A fruit slot of the order panel: the fruit, a bar and "owned/needed". It redraws itself when
// a harvest of its plant moves the order on without completing it (RefreshSomeOneDutyItem).
#pragma once

#include <nlohmann/json.hpp>

#include "view/main/auto/DingdanCellBase.h"

namespace acre {

class DingdanCell : public DingdanCellBase {
  public:
    // `args` holds a fruit slot record {"plantId", "needNum"}; without one nothing changes.
    void updateView(const ViewArgs& args) override;
    void addSlot() override;
    // Redraws the kept fruit's progress (nothing before the first record).
    void show();

  private:
    void onRefreshSomeOneDutyItem(const nlohmann::json& data);

    nlohmann::json record_;
};

}  // namespace acre
