#include "view/ViewRegistry.h"

#include "view/activity/ActivityViews.h"
#include "view/backpack/BackpackViews.h"
#include "view/common/CommonViews.h"
#include "view/main/OrderViews.h"

// One register function per package folder, each in that folder.

namespace acre {

void registerViews() {
    registerActivityViews();
    registerBackpackViews();
    registerCommonViews();
    registerOrderViews();
}

}  // namespace acre
