#include "view/ViewRegistry.h"

#include "view/guide/GuideViews.h"
#include "view/quest/QuestViews.h"

// One register function per package folder, each in that folder.

namespace acre {

void registerViews() {
    registerGuideViews();
    registerQuestViews();
}

}  // namespace acre
