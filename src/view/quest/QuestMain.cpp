/*
 * Fills the quest list in rank order and refills it when the local day changes. An update stores
 * the sorted ids in quests_, which the row renderer reads by index, and then restarts a one-second
 * watch that calls the same update again on a new day.
 */
#include "view/quest/QuestMain.h"

#include <algorithm>

#include "model/Enum.h"
#include "model/profile/Profile.h"
#include "model/profile/ProfileGame.h"
#include "platform/Clock.h"
#include "platform/Service.h"
#include "ui/GList.h"
#include "view/quest/QusetCell.h"

namespace acre {

namespace {

int rankOf(Enum::QuestState state) {
    switch (state) {
        case Enum::QuestState::Available:
            return 3;
        case Enum::QuestState::NotFinished:
            return 2;
        case Enum::QuestState::Received:
            return 1;
    }
    return 0;
}

}  // namespace

std::vector<int64_t> QuestMain::sortedQuests() {
    ProfileGame& game = Profile::Game();
    std::vector<std::pair<int, int64_t>> ranked;
    // The rank is negated so that a plain ascending sort puts the highest first and breaks ties by
    // id: quest 1 not finished, 2 available and 3 received give (-2,1), (-3,2), (-1,3), sorted to
    // 2, 1, 3.
    for (int64_t id : game.GetDailyTasksKey())
        ranked.emplace_back(-rankOf(game.GetSomeoneQuestState(id)), id);
    std::sort(ranked.begin(), ranked.end());
    std::vector<int64_t> ids;
    for (const auto& [rank, id] : ranked) ids.push_back(id);
    return ids;
}

void QuestMain::onInit() {
    child<GList>("n1").setItemRenderer([this](int index, GObject& item) {
        if (auto* cell = dynamic_cast<QusetCell*>(&item))
            cell->updateView(ViewArgs::of(QusetCell::Args{quests_[static_cast<size_t>(index)],
                                                          args_.showType, args_.callFunc}));
    });
}

void QuestMain::updateView(const ViewArgs& args) {
    // Empty arguments keep the last ones; the day watch relies on this.
    if (const auto* given = args.get<Args>()) args_ = *given;
    if (args_.showType != Enum::value(Enum::ButtonDownType::ReceiveGoldCoins)) return;
    // The ids must be in place before the row count is set, since the renderer indexes them.
    quests_ = sortedQuests();
    auto* list = getChild<GList>("n1");
    list->setNumItems(static_cast<int>(quests_.size()));
    // Each opening starts at the top, where the claimable quests are.
    list->setScrollPos(0);
    filledAt_ = now();
    watchTheDay();
}

void QuestMain::watchTheDay() {
    Scheduler& scheduler = Service<Scheduler>::get();
    // Without this, each update would leave one more timer running.
    scheduler.cancel(dayWatch_);
    dayWatch_ = scheduler.every(token(), 1.0, [this] {
        if (!ProfileGame::CheckTwoTimeIsInDay(filledAt_, now())) updateView({});
    });
}

void QuestMain::n2onClick(EventContext&) {
    if (args_.callFunc) args_.callFunc();
}

}  // namespace acre
