// The order window: the current order's level and reward and, in a list, every fruit it asks
// for with the player's progress. It shows the order as it was when opened.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "view/main/auto/DingdanNowBase.h"

namespace acre {

class DingdanNow : public DingdanNowBase {
  public:
    GObject* backButton() override { return findChild("n3"); }
    void onInit() override;
    void updateView(const ViewArgs& args) override;

  protected:
    void n3onClick(EventContext&) override;
    void n5onClick(EventContext&) override;

  private:
    std::vector<nlohmann::json> fruits_;
};

}  // namespace acre
