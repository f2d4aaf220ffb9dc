// One entry of the backpack's list: the item's picture and how many the player holds. A tap on
// it says in a floating tip what the item is and what it is for.
#pragma once

#include "model/Enum.h"
#include "model/record/WarehouseRecord.h"
#include "view/backpack/auto/BackpackMainCellBase.h"

namespace acre {

class BackpackMainCell : public BackpackMainCellBase {
  public:
    void onInit() override;
    // Shows `entry` of the warehouse section `kind`.
    void setEntry(Enum::Warehouse kind, const WarehouseItem& entry);

  private:
    void showWhatItIs();

    Enum::Warehouse kind_ = Enum::Warehouse::Fruit;
    int64_t id_ = 0;
};

}  // namespace acre
