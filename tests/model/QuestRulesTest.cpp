// The daily quests: the daily reset, progress reports, claims and the timed cycle.
#include <gtest/gtest.h>

#include "RulesFixture.h"
#include "model/cfg2profile/auto/Cfg2Profile_Farm_Coin.h"
#include "model/quests/QuestRules.h"

namespace acre {
namespace {

using Enum::QuestState;
using nlohmann::json;

// Takes the daily quests from report to claim, first through the game with its stored record and
// then through the functions that move a single entry. Reports raise a count or end a wait, a
// claim pays coins and moves an Available quest on, and setting the clock brings the next day or
// the end of a wait. Coin totals are written as the 50 a test starts with plus the rewards paid.
// The last test needs no fixture, because the entry, its limits and the time are all passed in.
class QuestRules : public test::RulesFixture {
  protected:
    QuestState state(int64_t quest) { return game().GetSomeoneQuestState(quest); }
    int64_t count(int64_t quest) { return game().GetSomeoneQuestCount(quest); }
    std::vector<json> questSignals() { return emitsOf(SignalGamePlay::get().RefreshQuest); }
    void report(int64_t quest, int times) {
        // A report carries no amount: a counting quest gains one for each call, so a goal of 5
        // takes five calls.
        for (int i = 0; i < times; ++i) game().ChangeQuestData(quest);
    }
};

TEST_F(QuestRules, TheTableListsTheSixQuests) {
    EXPECT_EQ(game().GetDailyTasksKey(),
              (std::vector<int64_t>{40001, 40002, 40003, 40004, 40005, 40006}));
    const json* row = game().GetSomeoneDataByDailyTasksKey(40003);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ((*row)["Type"], 3);
}

TEST_F(QuestRules, ANewDayStartsTheFreshList) {
    report(ProfileGame::kQuestSow, 2);
    EXPECT_EQ(count(ProfileGame::kQuestSow), 2);
    EXPECT_EQ(stored()["questData"]["time"], kStart);

    // Exactly 24 hours after kMidnight: the boundary itself already belongs to the new day. No
    // report follows, so reading the count is enough to replace the old list and save it.
    clock->set(kMidnight + 24 * kHour);
    EXPECT_EQ(count(ProfileGame::kQuestSow), 0);
    EXPECT_EQ(game().GetQuestData(), QuestDay::read(ProfileGame::freshQuestData()));
    EXPECT_EQ(stored()["questData"], ProfileGame::freshQuestData());  // the reset is saved
}

TEST_F(QuestRules, CountingQuestsBecomeAvailableAtTheirGoal) {
    for (int64_t quest : {ProfileGame::kQuestSow, ProfileGame::kQuestHarvest,
                          ProfileGame::kQuestSpin, ProfileGame::kQuestVideo}) {
        SCOPED_TRACE(quest);
        const int goal = int(cfgTable<Cfg2Profile_Farm_Coin>().getDoCount(quest));
        // With a goal of 1 there would be no report that counts and still leaves the quest
        // NotFinished.
        ASSERT_GT(goal, 1);
        report(quest, goal - 1);
        EXPECT_EQ(state(quest), QuestState::NotFinished);
        EXPECT_EQ(count(quest), goal - 1);
        report(quest, 1);
        EXPECT_EQ(state(quest), QuestState::Available);
    }
    // Every report announced its quest.
    const std::vector<json> signals = questSignals();
    // Must stop the test here, since back() on an empty vector is undefined.
    ASSERT_FALSE(signals.empty());
    EXPECT_EQ(signals.back(), json({{"id", ProfileGame::kQuestVideo}}));
}

TEST_F(QuestRules, ReportsLeaveAnAvailableQuestForTheClaim) {
    const int64_t quest = ProfileGame::kQuestSow;  // goal 5, pays 100
    report(quest, 5);
    ASSERT_EQ(state(quest), QuestState::Available);
    report(quest, 3);  // the player sows on before claiming
    EXPECT_EQ(state(quest), QuestState::Available);
    // The count stays at 5 instead of reaching 8: reports no longer move a quest once it can be
    // claimed.
    EXPECT_EQ(count(quest), 5);

    EXPECT_TRUE(game().ClaimQuest(quest));
    EXPECT_EQ(game().GetGoldCoinNum(), 50 + 100);
    EXPECT_EQ(state(quest), QuestState::Received);
    // The list runs in id order from 40001, so index 2 is quest 40003; the record stores Received
    // as the number 2.
    EXPECT_EQ(stored()["questData"]["list"][2]["state"], 2);

    report(quest, 2);
    EXPECT_EQ(state(quest), QuestState::Received);
    EXPECT_EQ(count(quest), 5);
    EXPECT_FALSE(game().ClaimQuest(quest));
    EXPECT_EQ(game().GetGoldCoinNum(), 150);
}

TEST_F(QuestRules, OnlyAnAvailableQuestCanBeClaimed) {
    const size_t before = questSignals().size();
    EXPECT_FALSE(game().ClaimQuest(ProfileGame::kQuestHarvest));
    EXPECT_FALSE(game().ClaimQuest(99999));  // no such quest
    EXPECT_EQ(game().GetGoldCoinNum(), 50);
    EXPECT_EQ(state(ProfileGame::kQuestHarvest), QuestState::NotFinished);
    // A refused claim must also stay silent, so the number of announcements is compared as well as
    // the coins.
    EXPECT_EQ(questSignals().size(), before);
}

TEST_F(QuestRules, TheDailyLoginIsClaimedOnce) {
    const int64_t quest = ProfileGame::kQuestDailyLogin;
    EXPECT_EQ(state(quest), QuestState::Available);
    // The login starts the day Available and is not counted, so a report neither raises it nor
    // uses it up.
    game().ChangeQuestData(quest);
    EXPECT_EQ(state(quest), QuestState::Available);
    EXPECT_TRUE(game().ClaimQuest(quest));
    EXPECT_EQ(state(quest), QuestState::Received);
    EXPECT_FALSE(game().ClaimQuest(quest));
    EXPECT_EQ(game().GetGoldCoinNum(), 50 + 100);
    // It comes back the next day.
    clock->set(kMidnight + 24 * kHour + 5);
    EXPECT_EQ(state(quest), QuestState::Available);
}

TEST_F(QuestRules, TheCoinWidgetMayReadTheQuestsDuringAClaim) {
    // On a day without quest changes every read rebuilds the list.
    std::vector<QuestState> seen;
    // Only its address matters: it is the key under which the slot is registered.
    int key = 0;
    EventManager::get().addSlot2Signal(SignalGamePlay::get().RefreshGoldCoinNum,
                                       Slot::keyed(&key, [&](const json&) {
                                           seen.push_back(state(ProfileGame::kQuestDailyLogin));
                                       }));
    EXPECT_TRUE(game().ClaimQuest(ProfileGame::kQuestDailyLogin));
    // The slot runs inside ClaimQuest, once, and still sees Available because the coins are
    // announced before the quest's state changes. Its read rebuilds the list in the middle of the
    // claim, so the claim must not write Received into an entry it took from the list before.
    EXPECT_EQ(seen, std::vector<QuestState>{QuestState::Available});
    EXPECT_EQ(state(ProfileGame::kQuestDailyLogin), QuestState::Received);
}

TEST_F(QuestRules, TheTimedQuestRunsTimesPlusOneWaits) {
    const int64_t quest = ProfileGame::kQuestTimedCoins;  // Times 2, pays 50
    ASSERT_EQ(cfgTable<Cfg2Profile_Farm_Coin>().getTimes(quest), 2);
    // Times is 2, yet three claims start a wait: they find the counts 0, 1 and 2, none above
    // Times. The fourth finds 3 and ends the quest.
    for (int claim = 0; claim < 3; ++claim) {
        SCOPED_TRACE(claim);
        ASSERT_EQ(state(quest), QuestState::Available);
        game().ChangeQuestData(quest);  // a report while claimable changes nothing
        EXPECT_EQ(state(quest), QuestState::Available);
        EXPECT_TRUE(game().ClaimQuest(quest));
        // Taken after the claim but equal to the time the claim used, because the test clock does
        // not move between the two.
        const double finish = clock->now() + ProfileGame::kTimedQuestWait;
        EXPECT_EQ(state(quest), QuestState::NotFinished);
        EXPECT_EQ(count(quest), claim + 1);
        EXPECT_EQ(game().GetSomeoneQuestFinishTime(), finish);
        EXPECT_FALSE(game().ClaimQuest(quest));  // waiting

        // One second early, a report leaves the quest waiting; at the finish time itself the next
        // report opens it.
        clock->set(finish - 1);
        game().ChangeQuestData(quest);
        EXPECT_EQ(state(quest), QuestState::NotFinished);
        clock->set(finish);  // exactly at the finish time
        game().ChangeQuestData(quest);
        EXPECT_EQ(state(quest), QuestState::Available);
    }
    EXPECT_TRUE(game().ClaimQuest(quest));  // the claim at count 3 ends it for the day
    EXPECT_EQ(state(quest), QuestState::Received);
    EXPECT_EQ(count(quest), 4) << "the last claim counts too";
    EXPECT_EQ(game().questDescription(quest), "每10分钟领一次，今天还能领0次");
    game().ChangeQuestData(quest);
    EXPECT_EQ(state(quest), QuestState::Received);
    // Three claims in the loop and the last one after it pay 50 each: 50 + 200 = 250.
    EXPECT_EQ(game().GetGoldCoinNum(), 50 + 4 * 50);
}

TEST_F(QuestRules, ALostListEntryComesBackFresh) {
    game().ChangeQuestData(ProfileGame::kQuestSpin);  // stamps today
    json record = current();
    // Index 3 holds quest 40004. The list already carries today's time, so the daily reset does
    // not step in and the lost entry has to be replaced by itself.
    record["questData"]["list"][3] = nullptr;
    startFrom(record);
    game().ChangeQuestData(ProfileGame::kQuestHarvest);
    EXPECT_EQ(stored()["questData"]["list"][3]["id"], 40004);
    EXPECT_EQ(count(ProfileGame::kQuestHarvest), 1);
    // The count from before the loss is still there: one entry was made fresh, not the whole list.
    EXPECT_EQ(count(ProfileGame::kQuestSpin), 1);
}

TEST_F(QuestRules, DescriptionsCarryTheRemainingCount) {
    EXPECT_EQ(game().questDescription(ProfileGame::kQuestDailyLogin),
              cfgTable<Cfg2Profile_Farm_Coin>().getDescription(ProfileGame::kQuestDailyLogin));
    EXPECT_EQ(game().questDescription(ProfileGame::kQuestSow), "再播种5次就能领奖");
    report(ProfileGame::kQuestSow, 2);
    // The goal of 5 less the 2 reported leaves 3; when nothing is left, another sentence replaces
    // the count.
    EXPECT_EQ(game().questDescription(ProfileGame::kQuestSow), "再播种3次就能领奖");
    report(ProfileGame::kQuestSow, 3);
    EXPECT_EQ(game().questDescription(ProfileGame::kQuestSow), "今天的目标已完成");
    report(ProfileGame::kQuestSpin, 2);
    EXPECT_EQ(game().questDescription(ProfileGame::kQuestSpin), "再转1次转盘就能领奖");
    report(ProfileGame::kQuestSpin, 1);
    EXPECT_EQ(game().questDescription(ProfileGame::kQuestSpin), "今天的目标已完成");
}

TEST_F(QuestRules, ADescriptionIsNeverAPrintfFormat) {
    // The text holds specifiers that a printf call would match with arguments nobody passed, and
    // %n would even write through one. Only the first %d is filled in, with 4 - 1 = 3; the second
    // and the plain percent sign stay as they are.
    writeTable(
        "Farm_Coin", Cfg2Profile_Farm_Coin::tableColumns(),
        {{40003, {3, std::string("播种"), std::string("%s%n 已完成100% 还差%d次%d"), 10, 0, 4}}});
    report(ProfileGame::kQuestSow, 1);
    EXPECT_EQ(game().questDescription(ProfileGame::kQuestSow), "%s%n 已完成100% 还差3次%d");
}

// The entry's rules alone, without a record or tables: every kind in every state.
TEST(QuestEntryRules, ReportsAndClaimsMoveAnEntryByItsKind) {
    using quests::Entry;
    using quests::Kind;
    constexpr double now = 1000;
    constexpr int64_t goal = 3, times = 2;
    // The three times lie around now = 1000: this wait ends at 1001, the next one at exactly 1000,
    // and the open entry's ended at 995.
    const Entry waiting{QuestState::NotFinished, 1, now + 1};
    const Entry waited{QuestState::NotFinished, 1, now};
    const Entry open{QuestState::Available, 2, now - 5};
    const Entry done{QuestState::Received, 3, 0};
    struct Case {
        const char* what;
        Kind kind;
        Entry entry;
        // What a report makes of the entry. The claim below starts from the same entry, not from
        // this result, so a wait that is over still refuses a claim until a report has made it
        // Available.
        Entry reported;
        // Empty where the claim is refused, which here is wherever the entry is not Available.
        std::optional<Entry> claimed;
    };
    // A claim treats the count by kind. With Times 2, a timed entry at 2 goes to 3 and waits
    // again, and one at 3 goes to 4 and is Received. A counting entry keeps its 2 and the login
    // its 0.
    const std::vector<Case> cases = {
        {"counting, below its goal",
         Kind::Counting,
         {QuestState::NotFinished, 1, 0},
         {QuestState::NotFinished, 2, 0},
         std::nullopt},
        {"counting, reaching its goal",
         Kind::Counting,
         {QuestState::NotFinished, 2, 0},
         {QuestState::Available, 3, 0},
         std::nullopt},
        {"counting, available: kept for the claim", Kind::Counting, open, open,
         Entry{QuestState::Received, 2, now - 5}},
        {"received: nothing moves it", Kind::Counting, done, done, std::nullopt},
        {"timed, still waiting", Kind::Timed, waiting, waiting, std::nullopt},
        {"timed, its wait over at this very second",
         Kind::Timed,
         waited,
         {QuestState::Available, 1, now},
         std::nullopt},
        {"timed, a claim within Times waits again", Kind::Timed, open, open,
         Entry{QuestState::NotFinished, 3, now + quests::kTimedWait}},
        {"timed, the claim past Times is its last",
         Kind::Timed,
         {QuestState::Available, 3, 0},
         {QuestState::Available, 3, 0},
         Entry{QuestState::Received, 4, 0}},
        {"the daily login, not counted",
         Kind::DailyLogin,
         {QuestState::NotFinished, 0, 0},
         {QuestState::NotFinished, 0, 0},
         std::nullopt},
        {"the daily login, claimed once",
         Kind::DailyLogin,
         {QuestState::Available, 0, 0},
         {QuestState::Available, 0, 0},
         Entry{QuestState::Received, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(quests::afterReport(c.entry, c.kind, goal, now), c.reported);
        EXPECT_EQ(quests::afterClaim(c.entry, c.kind, times, now), c.claimed);
    }
    EXPECT_EQ(quests::remaining({QuestState::NotFinished, 1, 0}, goal), 2);
    // A count of 5 over a goal of 3 gives 0 and not -2, so a description cannot show a negative
    // number.
    EXPECT_EQ(quests::remaining({QuestState::Available, 5, 0}, goal), 0);
}

}  // namespace
}  // namespace acre
