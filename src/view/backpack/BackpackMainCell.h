// One entry of the backpack's list: the item's picture and how many the player holds.
#pragma once

#include <nlohmann/json.hpp>

#include "model/Enum.h"
#include "view/backpack/auto/BackpackMainCellBase.h"

namespace acre {

class BackpackMainCell : public BackpackMainCellBase {
  public:
    // Shows `entry` ({"id", "num"}) of the warehouse section `kind`.
    void setEntry(Enum::Warehouse kind, const nlohmann::json& entry);
};

}  // namespace acre
