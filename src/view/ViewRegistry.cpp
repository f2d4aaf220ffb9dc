#include "view/ViewRegistry.h"

#include "view/activity/ActivityViews.h"
#include "view/backpack/BackpackViews.h"
#include "view/guide/GuideViews.h"
#include "view/quest/QuestViews.h"
#include "view/main/FarmViews.h"
#include "view/common/CommonViews.h"
#include "view/main/OrderViews.h"

// One register function per package folder, each in that folder.

namespace acre {

void registerViews() {
    registerActivityViews();
    registerBackpackViews();
    registerGuideViews();
    registerQuestViews();
    registerFarmViews();
    registerCommonViews();
    registerOrderViews();
}

}  // namespace acre
