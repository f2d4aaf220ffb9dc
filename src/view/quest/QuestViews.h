// Registers the behaviour classes of the UI package Quest (the daily quests panel).
#pragma once

namespace acre {

void registerQuestViews();

}  // namespace acre
