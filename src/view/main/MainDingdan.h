// The order panel of the main screen: the current order's name, up to four of its fruits with
// the player's progress, and its red-envelope reward. It follows the chain on RefreshDuty; a
// tap on it (handled by the main screen) opens the order window. The tutorial's order moves on
// as its popup opens, once the harvested fruit has landed, never ahead of it.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "view/main/auto/MainDingdanBase.h"

namespace acre {

class MainDingdan : public MainDingdanBase {
  public:
    static constexpr int kSlots = 4;
    // Shown in place of an order once the last one is done.
    // What the panel and the window read once the chain is finished.
    static std::string chainDoneText();

    void updateView();
    void addSlot() override;

  private:
    void onRefreshDuty(const nlohmann::json&);

    int64_t shown_ = 0;  // the order drawn last
};

}  // namespace acre
