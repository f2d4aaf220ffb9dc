// ProfileGame, part: the six daily quests, by the rules of QuestRules.h. The list starts afresh
// every local day; each quest's entry sits at the list position given by its Type.
#include <algorithm>

#include "model/cfg2profile/Cfg2Profile.h"
#include "model/cfg2profile/Lang.h"
#include "model/cfg2profile/auto/Cfg2Profile_Farm_Coin.h"
#include "model/profile/IntKeyMap.h"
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

QuestState stateOf(const json& entry) {
    const int64_t state = ProfileGame::readInt(entry, "state");
    if (state < Enum::value(QuestState::NotFinished) || state > Enum::value(QuestState::Received))
        return QuestState::NotFinished;
    return static_cast<QuestState>(state);
}

quests::Entry entryOf(const json& entry) {
    return {stateOf(entry), ProfileGame::readInt(entry, "count"),
            ProfileGame::readNumber(entry, "finishTime")};
}

// Writes what changed from `before` to `after` (the other members keep their stored form).
void store(json& entry, const quests::Entry& before, const quests::Entry& after) {
    if (after.state != before.state) entry["state"] = Enum::value(after.state);
    if (after.count != before.count) entry["count"] = after.count;
    if (after.finishTime != before.finishTime) entry["finishTime"] = after.finishTime;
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

json& ProfileGame::GetQuestData() {
    json& data = lazyField("questData");
    if (!CheckTwoTimeIsInDay(readNumber(data, "time"), now())) {
        data = freshQuestData();
        UpdateGameData();
    }
    return data;
}

json* ProfileGame::questEntry(int64_t questId) {
    const int64_t position = questTable().getType(questId);
    static const json fresh = freshQuestData()["list"];
    if (position < 1 || position > static_cast<int64_t>(fresh.size())) {
        Log::error("quest {}: no list position (Type {}) in {}", questId, position,
                   Cfg2Profile_Farm_Coin::kTableName);
        return nullptr;
    }
    json& list = GetQuestData()["list"];
    if (json* entry = IntKeyMap::find(list, position)) return entry;
    // A record that lost the entry gets the fresh one back.
    Log::warn("quest {}: the record has no entry at position {}; a fresh one is used", questId,
              position);
    return &IntKeyMap::set(list, position, fresh[static_cast<size_t>(position - 1)]);
}

void ProfileGame::finishQuestChange(int64_t questId) {
    announce(SignalGamePlay::get().RefreshQuest, {{"id", questId}});
    UpdateGameData();
}

void ProfileGame::ChangeQuestData(int64_t questId) {
    // Stamped first: until then each look at an untouched day's list builds it afresh.
    GetQuestData()["time"] = now();
    json* entry = questEntry(questId);
    if (!entry) return;
    const quests::Entry before = entryOf(*entry);
    store(*entry, before,
          quests::afterReport(before, kindOf(questId), questTable().getDoCount(questId), now()));
    finishQuestChange(questId);
}

bool ProfileGame::ClaimQuest(int64_t questId) {
    json* entry = questEntry(questId);
    if (!entry) return false;
    const quests::Entry before = entryOf(*entry);
    const std::optional<quests::Entry> after =
        quests::afterClaim(before, kindOf(questId), questTable().getTimes(questId), now());
    if (!after) return false;
    UpdateGoldCoinNum(questTable().getNumbers(questId));
    GetQuestData()["time"] = now();
    // Looked up again: the payment's listeners may have read the quests, which rebuilds an
    // untouched day's list.
    store(*questEntry(questId), before, *after);
    finishQuestChange(questId);
    return true;
}

QuestState ProfileGame::GetSomeoneQuestState(int64_t questId) {
    const json* entry = questEntry(questId);
    return entry ? stateOf(*entry) : QuestState::NotFinished;
}

int64_t ProfileGame::GetSomeoneQuestCount(int64_t questId) {
    const json* entry = questEntry(questId);
    return entry ? readInt(*entry, "count") : 0;
}

double ProfileGame::GetSomeoneQuestFinishTime() {
    const json* entry = IntKeyMap::find(GetQuestData()["list"], 2);
    return entry ? readNumber(*entry, "finishTime") : 0;
}

std::string ProfileGame::questDescription(int64_t questId) {
    const std::string& description = questTable().getDescription(questId);
    if (questId == kQuestDailyLogin) return description;
    const json* entry = questEntry(questId);
    const int64_t left =
        entry ? quests::remaining(entryOf(*entry), questTable().getDoCount(questId)) : 0;
    // A goal met reads as met, not "再播种0次就能领奖"; the timed quest counts its claims left,
    // and none left is what it says.
    if (left == 0 && questId != kQuestTimedCoins) return lang().getString("QUEST_GOAL_MET");
    return Lang::fillNumber(description, left);
}

}  // namespace acre
