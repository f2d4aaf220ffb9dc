// The field of the main screen: nine plot cells, held by the loaders di_1 to di_9, each given
// the place at its position of the place list.
#pragma once

#include "view/main/auto/MainLandBase.h"

namespace acre {

class MainLandCell;

class MainLand : public MainLandBase {
  public:
    void updateView(const ViewArgs& args = {}) override;
    // The cell at position 1 to 9, or null.
    MainLandCell* cell(int position) const;
};

}  // namespace acre
