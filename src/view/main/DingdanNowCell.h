// A row of the order window: the fruit, its name, the progress and a button that sends the
// player back to the field while fruit is missing, or says the fruit is already enough.
#pragma once

#include <nlohmann/json.hpp>

#include "view/main/auto/DingdanNowCellBase.h"

namespace acre {

class DingdanNowCell : public DingdanNowCellBase {
  public:
    // Pages of "c1".
    enum Page { NotEnough = 0, Enough = 1 };

    // `args` holds a fruit slot record {"plantId", "needNum"}.
    void updateView(const ViewArgs& args) override;

  protected:
    void n3onClick(EventContext&) override;

  private:
    nlohmann::json record_;
};

}  // namespace acre
