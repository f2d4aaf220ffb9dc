#include "view/ViewRegistry.h"

#include "view/main/FarmViews.h"

// One register function per package folder, each in that folder.

namespace acre {

void registerViews() {
    registerFarmViews();
}

}  // namespace acre
