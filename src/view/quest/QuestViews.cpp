/*
 * Ties the quest panel and its row to the components of the same names through the shared
 * ViewBinding.
 */
#include "view/quest/QuestViews.h"

#include "framework/view/ViewBinding.h"
#include "view/quest/QuestMain.h"
#include "view/quest/QusetCell.h"

namespace acre {

void registerQuestViews() {
    ViewBinding& binding = ViewBinding::get();
    binding.registerClass<QuestMain>("Quest", "QuestMain");
    binding.registerClass<QusetCell>("Quest", "QusetCell");
}

}  // namespace acre
