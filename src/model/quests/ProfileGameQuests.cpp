// ProfileGame, part: the six daily quests, by the rules of QuestRules.h. The list starts afresh
// every local day; each quest's entry sits at the list position given by its Type.
#include <algorithm>

#include "model/cfg2profile/Cfg2Profile.h"
#include "model/cfg2profile/Lang.h"
#include "model/cfg2profile/auto/Cfg2Profile_Farm_Coin.h"
#include "model/profile/ProfileGame.h"
#include "model/quests/QuestRules.h"
#include "model/signal/SignalGamePlay.h"
#include "platform/Clock.h"
#include "platform/Log.h"

namespace acre {
using Enum::QuestState;
using nlohmann::json;

namespace {

Cfg2Profile_Farm_Coin& questTable() {
    return cfgTable<Cfg2Profile_Farm_Coin>();
}

quests::Kind kindOf(int64_t questId) {
    if (questId == ProfileGame::kQuestDailyLogin) return quests::Kind::DailyLogin;
    if (questId == ProfileGame::kQuestTimedCoins) return quests::Kind::Timed;
    return quests::Kind::Counting;
}

}  // namespace

const std::vector<int64_t>& ProfileGame::GetDailyTasksKey() {
    return questTable().getKeyList();
}

const json* ProfileGame::GetSomeoneDataByDailyTasksKey(int64_t questId) {
    return questTable().getRowData(questId);
}

const QuestDay& ProfileGame::GetQuestData() {
    if (!CheckTwoTimeIsInDay(farm_.quests.day.get().time, now())) {
        farm_.quests.startDay();
        UpdateGameData();
    }
    return farm_.quests.day.get();
}

int64_t ProfileGame::questPosition(int64_t questId) {
    const int64_t position = questTable().getType(questId);
    static const size_t positions = freshQuestData()["list"].size();
    if (position < 1 || position > static_cast<int64_t>(positions)) {
        Log::error("quest {}: no list position (Type {}) in {}", questId, position,
                   Cfg2Profile_Farm_Coin::kTableName);
        return 0;
    }
    return position;
}

std::optional<quests::Entry> ProfileGame::questEntry(int64_t questId) {
    const int64_t position = questPosition(questId);
    if (position == 0) return std::nullopt;
    if (const quests::Entry* entry = GetQuestData().at(position)) return *entry;
    // A record that lost the entry gets the fresh one back.
    Log::warn("quest {}: the record has no entry at position {}; a fresh one is used", questId,
              position);
    return farm_.quests.entry(position);
}

void ProfileGame::finishQuestChange(int64_t questId) {
    announce(SignalGamePlay::get().RefreshQuest, {{"id", questId}});
    UpdateGameData();
}

void ProfileGame::ChangeQuestData(int64_t questId) {
    // Stamped first: until then each look at an untouched day's list builds it afresh.
    GetQuestData();
    farm_.quests.stamp(now());
    const std::optional<quests::Entry> before = questEntry(questId);
    if (!before) return;
    farm_.quests.store(
        questPosition(questId), *before,
        quests::afterReport(*before, kindOf(questId), questTable().getDoCount(questId), now()));
    finishQuestChange(questId);
}

bool ProfileGame::ClaimQuest(int64_t questId) {
    const std::optional<quests::Entry> before = questEntry(questId);
    if (!before) return false;
    const std::optional<quests::Entry> after =
        quests::afterClaim(*before, kindOf(questId), questTable().getTimes(questId), now());
    if (!after) return false;
    UpdateGoldCoinNum(questTable().getNumbers(questId));
    GetQuestData();
    farm_.quests.stamp(now());
    // Looked up again: the payment's listeners may have read the quests, which rebuilds an
    // untouched day's list.
    questEntry(questId);
    farm_.quests.store(questPosition(questId), *before, *after);
    finishQuestChange(questId);
    return true;
}

QuestState ProfileGame::GetSomeoneQuestState(int64_t questId) {
    const std::optional<quests::Entry> entry = questEntry(questId);
    return entry ? entry->state : QuestState::NotFinished;
}

int64_t ProfileGame::GetSomeoneQuestCount(int64_t questId) {
    const std::optional<quests::Entry> entry = questEntry(questId);
    return entry ? entry->count : 0;
}

double ProfileGame::GetSomeoneQuestFinishTime() {
    const quests::Entry* entry = GetQuestData().at(2);
    return entry ? entry->finishTime : 0;
}

std::string ProfileGame::questDescription(int64_t questId) {
    const std::string& description = questTable().getDescription(questId);
    if (questId == kQuestDailyLogin) return description;
    const std::optional<quests::Entry> entry = questEntry(questId);
    const int64_t left = entry ? quests::remaining(*entry, questTable().getDoCount(questId)) : 0;
    // A goal met reads as met, not "再播种0次就能领奖"; the timed quest counts its claims left,
    // and none left is what it says.
    if (left == 0 && questId != kQuestTimedCoins) return lang().getString("QUEST_GOAL_MET");
    return Lang::fillNumber(description, left);
}

}  // namespace acre
