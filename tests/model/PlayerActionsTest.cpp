// The player's actions without screens: what each changes in the record and pays, that each
// saves once and emits one PlayerChanged with its parts, and that a refused action, or one
// whose step fails half-way, leaves the record (kept and stored) as it was.
#include <functional>
#include <stdexcept>

#include "RulesFixture.h"
#include "model/actions/PlayerActions.h"
#include "model/cfg2profile/auto/Cfg2Profile_Farm_zhuanpan.h"
#include "platform/Log.h"

namespace acre::test {
namespace {

using Enum::PlaceType;
using Enum::PlantAdType;
using Enum::QuestState;
using Enum::Warehouse;
using nlohmann::json;
using SowBy = PlayerActions::SowBy;
using SpeedBy = PlayerActions::SpeedBy;

// Four neighbouring plots. At the start 1 and 2 are open and 3 is closed but for sale; 4 cannot be
// bought until 3 is open. Seeds and fruit are kept in the warehouse under these same place ids.
constexpr int64_t kPlace1 = 80001, kPlace2 = 80002, kPlace3 = 80003, kPlace4 = 80004;
constexpr int64_t kAccelerator = ProfileGame::kAcceleratorItemId;

// The store under the record, counting the record's saves.
class CountingPreferences final : public Preferences {
  public:
    // Goes up at each write of the game record, and watch() sets it back to 0.
    int saves = 0;
    std::string getString(const std::string& key, const std::string& fallback) override {
        return store_.getString(key, fallback);
    }
    int64_t getInt(const std::string& key, int64_t fallback) override {
        return store_.getInt(key, fallback);
    }
    bool getBool(const std::string& key, bool fallback) override {
        return store_.getBool(key, fallback);
    }
    bool has(const std::string& key) override { return store_.has(key); }
    bool setString(const std::string& key, const std::string& value) override {
        // Writes under other keys are left out, so that storing something else during an action
        // would not look like a second save of the record. The write is counted before its outcome
        // is known.
        if (key == ProfileGame::kGameDataKey) ++saves;
        return store_.setString(key, value);
    }
    bool setInt(const std::string& key, int64_t value) override {
        return store_.setInt(key, value);
    }
    bool setBool(const std::string& key, bool value) override { return store_.setBool(key, value); }
    bool remove(const std::string& key) override { return store_.remove(key); }

  private:
    // An in-memory SQLite database lives and dies with its connection, so every new instance
    // starts empty and nothing carries over from one round to the next.
    SqlitePreferences store_{":memory:"};
};

// Fixture that watches an action from three sides: saves through the counting store, PlayerChanged
// results through `changes`, and lone part signals through `emitted`. A test sets its scene, calls
// watch() to forget what the scene caused, and then acts. The comparison with stored() holds only
// if the record has been saved at least once in this store.
class PlayerActionsTest : public RulesFixture {
  protected:
    void SetUp() override {
        RulesFixture::SetUp();
        setGuide(3);  // past the tutorial unless a test says otherwise
        // Installed after the guide step was saved, so this store starts without a record; the
        // next save writes the first one. The service owns the object. `counting` and the
        // fixture's `prefs` are plain pointers to it and are both set anew on every SetUp.
        counting = &Service<Preferences>::install(std::make_unique<CountingPreferences>());
        prefs = counting;
        EventManager::get().addSlot2Signal(
            SignalGamePlay::get().PlayerChanged,
            Slot::keyedTyped<ActionResult>(
                &changes, [this](const ActionResult& change) { changes.push_back(change); }));
        watch();
    }
    // Sets the tutorial step and saves it. Tests use 0 and 1 for a player in the tutorial and 3
    // for one past it.
    void setGuide(int64_t step) {
        game().farm().profile.guide.set(step);
        game().UpdateGameData();
    }
    // Changes the balance in memory only; a test that compares with the stored record must save
    // afterwards.
    void setCoins(int64_t coins) { game().farm().balances.coins.set(coins); }
    void setPlot(int64_t placeId, PlaceType state, double endTime) {
        game().UpdatePlaceDataById(placeId, state, endTime);
    }
    // Ends because each use lowers the views left by one until the kind's daily limit is reached,
    // 30 rounds at most.
    void useAllViews(PlantAdType kind) {
        while (game().IsHavePlantAdNum(kind)) game().UpdatePlantAdNum(kind);
    }
    int64_t have(Warehouse section, int64_t id) {
        return game().GetNumInWarehouseListByTypeAndId(section, id);
    }
    // From here on: saves, uploads, PlayerChanged and lone part signals counted afresh.
    void watch() {
        counting->saves = 0;
        uploads.clear();
        changes.clear();
        emitted.clear();
    }
    // The action was done as one change: stored whole with one save, announced by one
    // PlayerChanged that carries its result, and no part signal on its own.
    void expectOneChange(const ActionResult& result) {
        // Prints the refusal's number on failure, which tells which precondition the scene missed.
        EXPECT_TRUE(result.done()) << static_cast<int>(result.refusal);
        EXPECT_EQ(counting->saves, 1);
        // Equality here also shows that the save came after the action's last change: an earlier
        // save would lack what was changed later.
        EXPECT_EQ(stored(), json::parse(game().encodeRecord()));
        // ASSERT leaves just this helper, not the calling test. It is needed because the next line
        // reads changes[0].
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0], result);
        EXPECT_TRUE(emitted.empty());
    }
    // Keeps the order of the parts, so callers check the sequence of signals as well as the set.
    std::vector<int> partSignals(const ActionResult& result) {
        std::vector<int> out;
        for (const PartSignal& part : result.parts) out.push_back(part.signal);
        return out;
    }

    CountingPreferences* counting = nullptr;
    // Filled by the slot added in SetUp; its address also serves as that slot's key.
    std::vector<ActionResult> changes;
};

TEST_F(PlayerActionsTest, HarvestIsOneWholeChangeThatPaysFeedsTheOrderAndCountsTheQuest) {
    const double ended = clock->now() - 5;
    setPlot(kPlace1, PlaceType::Mature, ended);
    // Looked up before watch(), because the first look picks the order, signals and uploads, which
    // would otherwise be counted as the harvest's work.
    const int64_t order = game().GetDutyID();  // the first order asks for one cabbage
    const int64_t coins = game().GetGoldCoinNum();
    watch();

    const ActionResult result = PlayerActions::harvest(kPlace1);
    expectOneChange(result);
    EXPECT_EQ(uploads.size(), 1u);  // the balances ask for an upload: one, with the whole record
    // The freed plot keeps the end time it had; only its state changes.
    EXPECT_EQ(game().GetPlaceDataById(kPlace1), (ProfileGame::PlaceData{PlaceType::Free, ended}));
    EXPECT_EQ(game().GetGoldCoinNum(), coins + game().GetHarvestNum(10001));
    EXPECT_EQ(have(Warehouse::Fruit, kPlace1), 1);
    EXPECT_EQ(game().GetSomeoneQuestCount(ProfileGame::kQuestHarvest), 1);
    EXPECT_EQ(game().GetDutyID(), order + 1);
    // The first order is the tutorial's, so completing it asks for the guide window.
    EXPECT_EQ(result.windows, std::vector<std::string>{ProfileGame::kGuideWindow});

    EXPECT_EQ(result.placeId, kPlace1);
    // The result's id names the order that was completed, not the one that follows it.
    EXPECT_EQ(result.id, order);
    EXPECT_EQ(result.paid.coins, game().GetHarvestNum(10001));
    EXPECT_EQ(result.paid.redEnvelopes, 3);
    EXPECT_EQ(game().GetRedEnvelopesNum(), 3);
    const SignalGamePlay& s = SignalGamePlay::get();
    // The parts keep the order of the steps: coins, order, red envelopes, quest. A step moved
    // inside the action shows up here.
    EXPECT_EQ(partSignals(result), (std::vector<int>{s.RefreshGoldCoinNum, s.RefreshDuty,
                                                     s.RefreshRedEnvelopesNum, s.RefreshQuest}));
    EXPECT_EQ(changes[0].partsOf(s.RefreshQuest),
              (std::vector<json>{json{{"id", ProfileGame::kQuestHarvest}}}));
}

TEST_F(PlayerActionsTest, AHarvestThatLeavesTheOrderOpenAnnouncesTheOrdersSlotOfThatPlant) {
    // One harvested cabbage of three leaves the order open, so the id stays 0, nothing is paid in
    // envelopes, and the part names the plant to redraw instead of the whole order.
    game().UpdateDutyID(20002);  // three cabbages
    setPlot(kPlace1, PlaceType::Mature, clock->now());
    const ActionResult result = PlayerActions::harvest(kPlace1);
    ASSERT_TRUE(result.done());
    EXPECT_EQ(result.id, 0);
    EXPECT_EQ(result.paid.redEnvelopes, 0);
    EXPECT_EQ(result.partsOf(SignalGamePlay::get().RefreshSomeOneDutyItem),
              (std::vector<json>{json{{"plantId", 10001}}}));
    EXPECT_TRUE(result.windows.empty());
}

// Throws at the draw after `good` draws (each gives its range's low end).
class FailingRandom final : public Random {
  public:
    explicit FailingRandom(int good) : good_(good) {}
    int64_t uniform(int64_t lo, int64_t) override {
        // Tests, then counts down. With good = 1 the first draw sees 1 and returns the low end,
        // and the second sees 0 and throws.
        if (good_-- == 0) throw std::runtime_error("no draw");
        return lo;
    }
    // Ignored, so that reseeding cannot change when the failure comes.
    void seed(uint64_t) override {}

  private:
    int good_;
};

TEST_F(PlayerActionsTest, AStepThatFailsHalfWayLeavesTheRecordAsItWas) {
    // Two plots that the rain ripens: the second one's illness roll fails, after the view
    // count and the first plot have changed.
    setPlot(kPlace1, PlaceType::GrowUp, kStart + 100);
    // Both plots end within the 1200 s that rain takes off, so each asks for an illness roll, and
    // a generator good for one draw fails at the second plot.
    setPlot(kPlace2, PlaceType::GrowUp, kStart + 200);
    // Picks the order now: a first look inside the action would change the record for a reason of
    // its own.
    game().GetDutyID();
    const std::string before = game().encodeRecord();
    const json storedBefore = stored();
    watch();
    Service<Random>::install(std::make_unique<FailingRandom>(1));
    EXPECT_THROW(PlayerActions::rainCloud(), std::runtime_error);
    // Covers everything at once: the first plot, the second and the view count are all back to
    // their old values, which a check of single fields could miss.
    EXPECT_EQ(game().encodeRecord(), before);
    EXPECT_EQ(stored(), storedBefore);
    EXPECT_EQ(counting->saves, 0);
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(emitted.empty());
    // The next change is whole again.
    Service<Random>::install(std::make_unique<FailingRandom>(2));
    // Two good draws are enough for the same two plots, so no trace of the failed attempt stands
    // in the way.
    EXPECT_TRUE(PlayerActions::rainCloud().done());
    EXPECT_EQ(game().GetPlaceDataById(kPlace2).state, PlaceType::Mature);  // a low roll
}

TEST_F(PlayerActionsTest, OnlyTheActionThatCompletesTheTutorialOrderAsksForItsWindow) {
    const std::vector<std::string> popup{ProfileGame::kGuideWindow};
    struct Case {
        const char* what;
        int64_t order;
        std::function<ActionResult()> act;
        std::vector<std::string> windows;
    };
    // The acts are stored as functions and run later, inside the loop, after the order and both
    // plots have been set for the round.
    const std::vector<Case> cases = {
        {"a harvest completes it", ProfileGame::kTutorialDutyId,
         [] { return PlayerActions::harvest(kPlace1); }, popup},
        {"CompleteOrder completes it", ProfileGame::kTutorialDutyId,
         [this] {
             // Puts the cabbage in the warehouse directly, so the order can be completed without a
             // harvest.
             game().UpdateWarehouseList(Warehouse::Fruit, kPlace1, 1);
             return PlayerActions::completeOrder();
         },
         popup},
        {"a harvest completes a later order",
         20003,  // two 胡萝卜, of the second plot
         [this] {
             // One carrot in stock and one from the harvest make the two that the order asks for.
             game().UpdateWarehouseList(Warehouse::Fruit, kPlace2, 1);
             return PlayerActions::harvest(kPlace2);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rounds share one farm, and the round before has moved the chain on and freed a plot,
        // so order and plots are set again.
        game().UpdateDutyID(c.order);
        setPlot(kPlace1, PlaceType::Mature, clock->now());
        setPlot(kPlace2, PlaceType::Mature, clock->now());
        watch();
        const ActionResult result = c.act();
        EXPECT_EQ(result.id, c.order);
        EXPECT_EQ(result.windows, c.windows);
        // The model shows nothing itself: the result and its one PlayerChanged carry the ask.
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].windows, c.windows);
    }
}

TEST_F(PlayerActionsTest, ARefusedActionChangesSavesAndEmitsNothing) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        std::function<ActionResult()> act;
        Refusal refusal;
    };
    // The clock starts at kStart, so the end times below are relative to the moment of the action.
    const double now = kStart;
    // Each scene fails one precondition and meets those that would be reported before it. Several
    // sit one step from success: 9 coins for a sowing of 10, 299 for a plot of 300, an end time
    // one second ahead. The changes of -3 and -5 use up the starting stock of seeds, accelerators
    // or tickets.
    const std::vector<Case> cases = {
        {"harvest of a free plot",
         {},
         [] { return PlayerActions::harvest(kPlace1); },
         Refusal::WrongState},
        {"sowing a closed plot",
         {},
         [] { return PlayerActions::sow(kPlace3, SowBy::Coins); },
         Refusal::PlotClosed},
        {"sowing a growing plot", [this, now] { setPlot(kPlace1, PlaceType::GrowUp, now + 60); },
         [] { return PlayerActions::sow(kPlace1, SowBy::Seed); }, Refusal::WrongState},
        {"sowing a seed that is not there",
         [this] { game().UpdateWarehouseList(Warehouse::Seed, kPlace1, -3); },
         [] { return PlayerActions::sow(kPlace1, SowBy::Seed); }, Refusal::NoSeed},
        {"buying a sowing one coin short", [this] { setCoins(9); },
         [] { return PlayerActions::sow(kPlace1, SowBy::Coins); }, Refusal::NotEnoughCoins},
        {"a video sowing of a plant without one",
         {},
         [] { return PlayerActions::sow(kPlace1, SowBy::Video); },
         Refusal::NoVideoOffer},
        {"a video sowing with no views left",
         [this] {
             // Plot 3 is used because its plant can be sown by video, unlike that of plot 1. It
             // must be opened first, or the refusal would be PlotClosed.
             game().UpdateUnlockPlot(kPlace3);
             useAllViews(PlantAdType::FreeSeeds);
         },
         [] { return PlayerActions::sow(kPlace3, SowBy::Video); }, Refusal::NoViewsLeft},
        {"speeding up a free plot",
         {},
         [] { return PlayerActions::speedUp(kPlace1, SpeedBy::Accelerator); },
         Refusal::WrongState},
        {"an accelerator that is not there",
         [this, now] {
             // The plot has to be growing, or the refusal would be WrongState before the stock
             // mattered.
             setPlot(kPlace1, PlaceType::GrowUp, now + 60);
             game().UpdateWarehouseList(Warehouse::Accelerator, kAccelerator, -5);
         },
         [] { return PlayerActions::speedUp(kPlace1, SpeedBy::Accelerator); },
         Refusal::NoAccelerator},
        {"a speed-up video with no views left",
         [this, now] {
             // As above, a growing plot leaves the used-up views as the sole obstacle.
             setPlot(kPlace1, PlaceType::GrowUp, now + 60);
             useAllViews(PlantAdType::Accelerator);
         },
         [] { return PlayerActions::speedUp(kPlace1, SpeedBy::Video); }, Refusal::NoViewsLeft},
        {"rain with no views left",
         [this, now] {
             // Something must be growing here, so that the refusal can be put down to the views
             // and not to NothingGrowing.
             setPlot(kPlace1, PlaceType::GrowUp, now + 60);
             useAllViews(PlantAdType::Cloud);
         },
         [] { return PlayerActions::rainCloud(); }, Refusal::NoViewsLeft},
        {"rain with nothing growing (a ripe and an ill plot)",
         [this, now] {
             // Neither a ripe nor an ill plot counts as growing, and the views are still full, so
             // only the field's state can refuse the rain.
             setPlot(kPlace1, PlaceType::Mature, now);
             setPlot(kPlace2, PlaceType::FallIll, now);
         },
         [] { return PlayerActions::rainCloud(); }, Refusal::NothingGrowing},
        {"spraying a ripe plot", [this, now] { setPlot(kPlace1, PlaceType::Mature, now); },
         [] { return PlayerActions::spray(kPlace1); }, Refusal::WrongState},
        {"ripening before the end", [this, now] { setPlot(kPlace1, PlaceType::GrowUp, now + 1); },
         [] { return PlayerActions::ripen(kPlace1); }, Refusal::WrongState},
        {"ripening in the tutorial",
         [this, now] {
             // The end has passed by a second, so outside the tutorial this plot would ripen; the
             // guide step alone holds it back.
             setPlot(kPlace1, PlaceType::GrowUp, now - 1);
             setGuide(1);
         },
         [] { return PlayerActions::ripen(kPlace1); }, Refusal::DuringTutorial},
        {"buying a plot whose neighbour is closed", [this] { setCoins(5000); },
         [] { return PlayerActions::buyPlot(kPlace4); }, Refusal::NotForSale},
        {"buying an open plot",
         {},
         [] { return PlayerActions::buyPlot(kPlace2); },
         Refusal::NotForSale},
        {"buying a plot one coin short", [this] { setCoins(299); },
         [] { return PlayerActions::buyPlot(kPlace3); }, Refusal::NotEnoughCoins},
        {"an order whose fruit are missing",
         {},
         [] { return PlayerActions::completeOrder(); },
         Refusal::NotComplete},
        {"claiming an unfinished quest",
         {},
         [] { return PlayerActions::claimQuest(ProfileGame::kQuestHarvest); },
         Refusal::NotClaimable},
        {"the timed quest before its wait is over",
         [this] {
             // Meets the quest's goal and claims it, which starts its wait. With the clock
             // standing still the wait cannot be over.
             game().ChangeQuestData(ProfileGame::kQuestTimedCoins);
             game().ClaimQuest(ProfileGame::kQuestTimedCoins);
         },
         [] { return PlayerActions::questWaitOver(); }, Refusal::WrongState},
        {"a spin without tickets", [this] { game().ChangeRotateTurntableCount(-5); },
         [] { return PlayerActions::spin(50001); }, Refusal::NoTickets},
        {"a spin to a segment the wheel lacks",
         {},
         [] { return PlayerActions::spin(1); },
         Refusal::UnknownReward},
        {"a box with no views left", [this] { useAllViews(PlantAdType::Box); },
         [] { return PlayerActions::openBox(); }, Refusal::NoViewsLeft},
        {"an exchange report that is no number",
         {},
         [] {
             // A text is refused even when it reads as a number; the field has to be a JSON
             // number.
             return PlayerActions::hostExchange({{"coinCount", "7"}});
         },
         Refusal::BadReport},
        {"a negative red-envelope spend",
         {},
         [] {
             // Far below what int64_t can hold. Converting such a double to an integer is
             // undefined in C++, so the range has to be checked while it is still a double.
             return PlayerActions::hostExchange({{"exchangeCount", -1e300}});
         },
         Refusal::BadReport},
        {"a negative accelerator count",
         {},
         [] {
             // The same extreme through the accelerator field, as each field needs its own check.
             return PlayerActions::hostExchange({{"quickCount", -1e300}});
         },
         Refusal::BadReport},
        {"a negative coin count",
         {},
         [] {
             // Fits an integer easily, so here the sign alone is the reason: a report may not take
             // coins away.
             return PlayerActions::hostExchange({{"coinCount", -7}});
         },
         Refusal::BadReport},
        {"a fractional coin count",
         {},
         [] {
             // Refused rather than cut to 2, so that a balance never differs from what was
             // reported.
             return PlayerActions::hostExchange({{"coinCount", 2.5}});
         },
         Refusal::BadReport},
        {"a spend of more red envelopes than held", [this] { game().UpdateRedEnvelopesNum(4); },
         [] {
             // 5 asked with 4 held: one too many is enough to refuse, and the balance stays at 4
             // instead of falling below zero.
             return PlayerActions::hostExchange({{"exchangeCount", 5}});
         },
         Refusal::BadReport},
        {"an exchange report without a known field",
         {},
         [] {
             // With no known field there is nothing to apply, and that is refused rather than
             // counted as an empty success.
             return PlayerActions::hostExchange({{"other", 1}});
         },
         Refusal::BadReport},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new farm for every case. gtest has already run SetUp before the body and runs TearDown
        // after it, so both must bear being run twice in a row.
        SetUp();
        game().UpdateGameData();
        // These two looks fill in the order and the quests ahead of the snapshot, so that a look
        // made by the refused action finds nothing left to fill in.
        game().GetDutyID();
        game().GetSomeoneQuestState(ProfileGame::kQuestHarvest);
        if (c.setUp) c.setUp();
        // Some scenes change the record in memory only, such as the coins. Saving here makes the
        // kept and the stored record agree before they are copied.
        game().UpdateGameData();
        const std::string before = game().encodeRecord();
        const json storedBefore = stored();
        watch();
        const ActionResult result = c.act();
        EXPECT_EQ(result.refusal, c.refusal);
        EXPECT_FALSE(result.done());
        EXPECT_EQ(game().encodeRecord(), before);
        // Kept and stored records are compared separately: an action could undo its change in
        // memory after having saved it.
        EXPECT_EQ(stored(), storedBefore);
        EXPECT_EQ(counting->saves, 0);
        EXPECT_TRUE(changes.empty());
        EXPECT_TRUE(emitted.empty());
        TearDown();
    }
}

// A refusal's log line names the action, its plot or id and what the player can do.
TEST_F(PlayerActionsTest, ARefusalSaysWhatToDo) {
    struct Case {
        std::function<ActionResult()> act;
        const char* line;
    };
    // The first two lines name the plot or quest id. Completing the order takes no id, so its line
    // has none.
    const Case cases[] = {
        {[] { return PlayerActions::sow(kPlace3, SowBy::Coins); },
         "cannot sow 80003: it is not open; buy it first"},
        {[] { return PlayerActions::claimQuest(ProfileGame::kQuestHarvest); },
         "cannot claim the quest 40004: it is not claimable; meet its goal first"},
        {[] { return PlayerActions::completeOrder(); },
         "cannot complete the order: its fruit are not all in the warehouse; harvest more first"},
    };
    for (const Case& c : cases) {
        // Captures this round's log alone, so a line cannot be matched by an earlier case.
        LogCapture log;
        EXPECT_FALSE(c.act().done());
        EXPECT_TRUE(log.contains(c.line)) << c.line;
    }
}

TEST_F(PlayerActionsTest, SowingTakesASeedCoinsOrAViewAndStartsTheGrowingTime) {
    struct Case {
        const char* what;
        int64_t placeId;
        SowBy by;
        int64_t seedsSpent, coinsSpent, viewsUsed;
    };
    // The video case uses plot 3, whose plant has a video offer. Each way of paying expects zeros
    // in the other two columns, which catches a sowing that is charged twice.
    for (const Case& c : {Case{"a seed", kPlace1, SowBy::Seed, 1, 0, 0},
                          Case{"coins", kPlace1, SowBy::Coins, 0, 10, 0},
                          Case{"a video", kPlace3, SowBy::Video, 0, 0, 1}}) {
        SCOPED_TRACE(c.what);
        SetUp();
        // Done in all rounds, though only the video case needs plot 3, so the rounds start from
        // the same field.
        game().UpdateUnlockPlot(kPlace3);
        const int64_t seeds = have(Warehouse::Seed, c.placeId);
        const int64_t coins = game().GetGoldCoinNum();
        watch();
        const ActionResult result = PlayerActions::sow(c.placeId, c.by);
        expectOneChange(result);
        const int64_t plantId = game().GetPlantIdByPlaceId(c.placeId);
        EXPECT_EQ(game().GetPlaceDataById(c.placeId),
                  (ProfileGame::PlaceData{PlaceType::GrowUp,
                                          kStart + double(game().GetTimeNumByGrowUp(plantId))}));
        // Before minus after, so a positive number is what was spent.
        EXPECT_EQ(seeds - have(Warehouse::Seed, c.placeId), c.seedsSpent);
        EXPECT_EQ(coins - game().GetGoldCoinNum(), c.coinsSpent);
        EXPECT_EQ(result.spent.coins, c.coinsSpent);
        // Spent seeds are a list with one entry per seed, so its length is the amount.
        EXPECT_EQ(static_cast<int64_t>(result.spent.seeds.size()), c.seedsSpent);
        EXPECT_EQ(game().UsePlantAdNumByType(PlantAdType::FreeSeeds), c.viewsUsed);
        EXPECT_EQ(game().GetSomeoneQuestCount(ProfileGame::kQuestSow), 1);
        TearDown();
    }
}

TEST_F(PlayerActionsTest, SpeedingUpTakesAnAcceleratorOrAViewWithTwoMoreAndRipensPastTheEnd) {
    struct Case {
        const char* what;
        SpeedBy by;
        double left;  // growing time left before
        int64_t acceleratorsAfter, viewsUsed;
        PlaceType after;
    };
    // Each use takes 1200 s off: 1500 s leaves 300, 1200 s ends exactly now and still counts as
    // growing, and 600 s ends 600 s ago and ripens. From five accelerators one use leaves 4, while
    // a video adds two and makes 7.
    for (const Case& c :
         {Case{"an accelerator, still growing", SpeedBy::Accelerator, 1500, 4, 0,
               PlaceType::GrowUp},
          Case{"an accelerator, exactly now", SpeedBy::Accelerator, 1200, 4, 0, PlaceType::GrowUp},
          Case{"a video, ripe", SpeedBy::Video, 600, 7, 1, PlaceType::Mature}}) {
        SCOPED_TRACE(c.what);
        SetUp();
        setPlot(kPlace2, PlaceType::GrowUp, kStart + c.left);
        // Scripted only where the plot ripens. The scripted random fails on a draw it has no
        // number for, so the other cases also show that no illness is rolled.
        if (c.after == PlaceType::Mature) random->draws = {14};  // the illness roll: healthy
        watch();
        const ActionResult result = PlayerActions::speedUp(kPlace2, c.by);
        expectOneChange(result);
        // The shortened end time is kept as it is, even when it lies in the past, and is not
        // raised to now.
        EXPECT_EQ(game().GetPlaceDataById(kPlace2),
                  (ProfileGame::PlaceData{c.after, kStart + c.left - 1200}));
        EXPECT_EQ(have(Warehouse::Accelerator, kAccelerator), c.acceleratorsAfter);
        EXPECT_EQ(result.paid.accelerators, c.by == SpeedBy::Video ? 2 : 0);
        EXPECT_EQ(game().UsePlantAdNumByType(PlantAdType::Accelerator), c.viewsUsed);
        TearDown();
    }
}

TEST_F(PlayerActionsTest, InTheTutorialASpeedUpThatRipensNeverFallsIll) {
    setGuide(1);
    // 600 s less 1200 s is past the end, so the plot ripens, which outside the tutorial would roll
    // for illness.
    setPlot(kPlace1, PlaceType::GrowUp, kStart + 600);
    // No illness roll is asked for (the scripted random fails on any draw).
    EXPECT_TRUE(PlayerActions::speedUp(kPlace1, SpeedBy::Accelerator).done());
    EXPECT_EQ(game().GetPlaceDataById(kPlace1).state, PlaceType::Mature);
}

TEST_F(PlayerActionsTest, RainSpeedsUpEveryGrowingPlotOfTheFieldAsOneChange) {
    // Two growing plots and a ripe one. Less 1200 s, 2000 becomes 800 and plot 1 grows on, while
    // 100 becomes -1100 and plot 2 ripens.
    setPlot(kPlace1, PlaceType::GrowUp, kStart + 2000);
    setPlot(kPlace2, PlaceType::GrowUp, kStart + 100);
    setPlot(kPlace3, PlaceType::Mature, kStart - 10);
    // A single draw for the field: a plot that goes on growing, or is ripe already, must not roll.
    random->draws = {20};  // plot 2 ripens ill
    watch();
    expectOneChange(PlayerActions::rainCloud());
    EXPECT_EQ(game().GetPlaceDataById(kPlace1).endTime, kStart + 800);
    EXPECT_EQ(game().GetPlaceDataById(kPlace2),
              (ProfileGame::PlaceData{PlaceType::FallIll, kStart - 1100}));
    EXPECT_EQ(game().GetPlaceDataById(kPlace3).state, PlaceType::Mature);
    EXPECT_EQ(game().UsePlantAdNumByType(PlantAdType::Cloud), 1);
}

TEST_F(PlayerActionsTest, RipeningRollsTheIllnessAndSprayingKeepsTheMomentItRipened) {
    // The two sides of the illness limit: 14 is still healthy, 15 is ill.
    for (const int64_t roll : {14, 15}) {
        SCOPED_TRACE(roll);
        SetUp();
        // Ripened 30 s before the player looks. Both ripening and spraying must keep this time and
        // not replace it with now.
        const double ended = kStart - 30;
        setPlot(kPlace2, PlaceType::GrowUp, ended);
        random->draws = {roll};
        const PlaceType ill = roll > 14 ? PlaceType::FallIll : PlaceType::Mature;
        watch();
        expectOneChange(PlayerActions::ripen(kPlace2));
        EXPECT_EQ(game().GetPlaceDataById(kPlace2), (ProfileGame::PlaceData{ill, ended}));
        if (ill == PlaceType::FallIll) {
            // Only the ill round has something to spray; a ripe plot refuses it as a wrong state.
            EXPECT_TRUE(PlayerActions::spray(kPlace2).done());
            EXPECT_EQ(game().GetPlaceDataById(kPlace2),
                      (ProfileGame::PlaceData{PlaceType::Mature, ended}));
        }
        TearDown();
    }
}

TEST_F(PlayerActionsTest, BuyingAPlotPaysItsPriceAndOpensIt) {
    // Exactly the price: 300 coins are enough and leave 0, the counterpart of the refusal at 299.
    setCoins(300);
    watch();
    const ActionResult result = PlayerActions::buyPlot(kPlace3);
    expectOneChange(result);
    EXPECT_EQ(game().GetGoldCoinNum(), 0);
    EXPECT_EQ(result.spent.coins, 300);
    EXPECT_TRUE(game().isPlaceOpen(kPlace3));
    // Opening plot 3 puts plot 4 up for sale, since a plot can be bought once its neighbour is
    // open.
    EXPECT_TRUE(game().canUnlockPlace(kPlace4));
}

TEST_F(PlayerActionsTest, QuestsAreClaimedOnceAndTheirVideoAndWaitCount) {
    ASSERT_TRUE(PlayerActions::videoReward(PlayerActions::VideoReward::QuestVideo).done());
    EXPECT_EQ(game().GetSomeoneQuestCount(ProfileGame::kQuestVideo), 1);

    // Meets the login quest's goal without an action, so that the claim is the one change counted
    // after watch().
    game().ChangeQuestData(ProfileGame::kQuestDailyLogin);
    ASSERT_EQ(game().GetSomeoneQuestState(ProfileGame::kQuestDailyLogin), QuestState::Available);
    const int64_t coins = game().GetGoldCoinNum();
    watch();
    const ActionResult claim = PlayerActions::claimQuest(ProfileGame::kQuestDailyLogin);
    expectOneChange(claim);
    EXPECT_EQ(claim.paid.coins, 100);
    EXPECT_EQ(game().GetGoldCoinNum(), coins + 100);
    EXPECT_EQ(game().GetSomeoneQuestState(ProfileGame::kQuestDailyLogin), QuestState::Received);
    // The state Received blocks a second claim, and the balance checked below shows that the 100
    // coins were not paid again.
    EXPECT_EQ(PlayerActions::claimQuest(ProfileGame::kQuestDailyLogin).refusal,
              Refusal::NotClaimable);
    EXPECT_EQ(game().GetGoldCoinNum(), coins + 100);

    // The timed quest: claimed, it waits 600 s, then its wait is over.
    game().ChangeQuestData(ProfileGame::kQuestTimedCoins);
    ASSERT_TRUE(PlayerActions::claimQuest(ProfileGame::kQuestTimedCoins).done());
    // The claim succeeded but no time has passed, so the wait cannot be ended yet.
    EXPECT_EQ(PlayerActions::questWaitOver().refusal, Refusal::WrongState);
    // Exactly 600 s is enough; the quest then goes back to Available and can be claimed once more.
    clock->advance(600);
    EXPECT_TRUE(PlayerActions::questWaitOver().done());
    EXPECT_EQ(game().GetSomeoneQuestState(ProfileGame::kQuestTimedCoins), QuestState::Available);
}

TEST_F(PlayerActionsTest, ASpinSpendsATicketCountsTheQuestAndPaysItsSegment) {
    struct Case {
        int64_t segment;
        Reward paid;
    };
    // Fields left alone stay empty, so comparing whole Rewards also catches a segment that pays
    // something extra.
    Reward coins, envelopes, accelerators;
    coins.coins = 50;
    envelopes.redEnvelopes = 3;
    accelerators.accelerators = 2;
    for (const Case& c : {Case{50001, coins}, Case{50007, envelopes}, Case{50004, accelerators}}) {
        SCOPED_TRACE(c.segment);
        SetUp();
        const int64_t coinsBefore = game().GetGoldCoinNum();
        const int64_t acceleratorsBefore = have(Warehouse::Accelerator, kAccelerator);
        watch();
        // The caller names the segment, and the spin draws none itself. It takes the ticket,
        // counts the quest and pays what the segment's row says.
        const ActionResult result = PlayerActions::spin(c.segment);
        expectOneChange(result);
        EXPECT_EQ(result.paid, c.paid);
        EXPECT_EQ(result.spent.tickets, 1);
        // The fallback 0 is no segment id, so a missing row fails the comparison instead of
        // throwing.
        EXPECT_EQ(result.row.value("DutyID", 0), c.segment);
        EXPECT_EQ(game().GetRotateTurntableCount(), 4);
        EXPECT_EQ(game().GetSomeoneQuestCount(ProfileGame::kQuestSpin), 1);
        EXPECT_EQ(game().GetGoldCoinNum() - coinsBefore, c.paid.coins);
        EXPECT_EQ(game().GetRedEnvelopesNum(), c.paid.redEnvelopes);
        EXPECT_EQ(have(Warehouse::Accelerator, kAccelerator) - acceleratorsBefore,
                  c.paid.accelerators);
        TearDown();
    }
}

TEST_F(PlayerActionsTest, SeedRewardsPayOneRandomPlantEachOneToThreeOfThemAndUnknownKindsNothing) {
    writeTable(
        "Farm_zhuanpan", Cfg2Profile_Farm_zhuanpan::tableColumns(),
        {{1,
          {std::string("种子"), TableNumber(1), TableNumber(1), TableNumber(2), TableNumber(502)}},
         {2,
          {std::string("种子礼包"), TableNumber(5), TableNumber(1), TableNumber(2),
           TableNumber(502)}},
         {3,
          {std::string("神秘礼物"), TableNumber(9), TableNumber(1), TableNumber(7),
           TableNumber(0)}}});
    // Drops the loaded configuration, so that the next use reads the table written above.
    Service<Cfg2Profile>::reset();
    // The draw is a position in the plant table, counted from 1, and the seed is stored under the
    // matching place: 2 gives plot 2's seed.
    random->draws = {2};  // the second plant of the table: carrots
    ActionResult one = PlayerActions::spin(1);
    ASSERT_TRUE(one.done());
    EXPECT_EQ(one.paid.seeds, std::vector<int64_t>{kPlace2});
    EXPECT_EQ(have(Warehouse::Seed, kPlace2), 3 + 1);

    // The row asks for five, yet three draws are scripted and a fourth would fail the test. Plants
    // may repeat: 1, 3, 1 gives two seeds of plot 1 and one of plot 3.
    random->draws = {1, 3, 1};  // five asked for: three paid
    ActionResult five = PlayerActions::spin(2);
    ASSERT_TRUE(five.done());
    EXPECT_EQ(five.paid.seeds, (std::vector<int64_t>{kPlace1, kPlace3, kPlace1}));
    // Three seeds at the start plus the two drawn; plot 3's seed below starts from none.
    EXPECT_EQ(have(Warehouse::Seed, kPlace1), 3 + 2);
    EXPECT_EQ(have(Warehouse::Seed, kPlace3), 1);

    const json before = current()["warehouseList"];
    const int64_t coins = game().GetGoldCoinNum();
    // A kind the code does not know pays nothing, but the spin still counts as done.
    ActionResult unknown = PlayerActions::spin(3);
    ASSERT_TRUE(unknown.done());  // the ticket is spent
    EXPECT_TRUE(unknown.paid.empty());
    EXPECT_EQ(current()["warehouseList"], before);
    EXPECT_EQ(game().GetGoldCoinNum(), coins);
    // Three spins from five tickets, the one without a reward included.
    EXPECT_EQ(game().GetRotateTurntableCount(), 2);
}

TEST_F(PlayerActionsTest, TheBoxCountsItsViewThenDrawsTheKindAndTheAmountAndPaysThem) {
    struct Case {
        const char* what;
        std::deque<int64_t> draws;  // kind, amount, then the seeds' plants
        Reward paid;
        const char* name;
    };
    Reward seeds, coins, accelerators;
    // Matches the draws 1, 2, 1, 2: kind 1 is seeds, amount 2, then plants 1 and 2. For coins and
    // accelerators two draws are enough, such as 2 and then 77 for 77 coins.
    seeds.seeds = {kPlace1, kPlace2};
    coins.coins = 77;
    accelerators.accelerators = 3;
    for (const Case& c :
         {Case{"seeds", {1, 2, 1, 2}, seeds, "种子"}, Case{"coins", {2, 77}, coins, "金币"},
          Case{"accelerators", {3, 3}, accelerators, "加速剂"}}) {
        SCOPED_TRACE(c.what);
        SetUp();
        random->draws = c.draws;
        watch();
        const ActionResult result = PlayerActions::openBox();
        expectOneChange(result);
        EXPECT_EQ(result.paid, c.paid);
        EXPECT_EQ(result.row.value("Rewardname", ""), c.name);
        EXPECT_EQ(game().UsePlantAdNumByType(PlantAdType::Box), 1);
        // Every scripted draw was used. As a draw too many fails by itself, the number of draws is
        // fixed from both sides.
        EXPECT_TRUE(random->draws.empty());
        TearDown();
    }
}

TEST_F(PlayerActionsTest, WheelVideoAndHostReportsChangeTheirBalances) {
    const ActionResult tickets =
        PlayerActions::videoReward(PlayerActions::VideoReward::WheelTickets);
    ASSERT_TRUE(tickets.done());
    // The video adds 5 to the full 5 within the window, so 10 are held.
    EXPECT_EQ(tickets.paid.tickets, 5);
    EXPECT_EQ(game().GetRotateTurntableCount(), 10);

    // Enough for both reports that spend 5: the balance goes from 30 to 25 and then 20, as the
    // rounds share one farm.
    game().farm().balances.redEnvelopes.set(30);
    struct Case {
        json report;
        int64_t coins, tenths, accelerators;
    };
    // When a report has both coinCount and exchangeCount, the spend wins and the coins are left
    // out. The tenths column is negative because exchangeCount takes envelopes away.
    for (const Case& c : {Case{{{"exchangeCount", 5}}, 0, -5, 0}, Case{{{"coinCount", 7}}, 7, 0, 0},
                          Case{{{"coinCount", 7}, {"exchangeCount", 5}}, 0, -5, 0},
                          Case{{{"quickCount", 2}}, 0, 0, 2}}) {
        SCOPED_TRACE(c.report.dump());
        // Balances are read anew each round, as the checks below compare differences and the
        // earlier reports have already changed the totals.
        const int64_t coins = game().GetGoldCoinNum();
        const int64_t tenths = game().GetRedEnvelopesNum();
        const int64_t accelerators = have(Warehouse::Accelerator, kAccelerator);
        ASSERT_TRUE(PlayerActions::hostExchange(c.report).done());
        EXPECT_EQ(game().GetGoldCoinNum() - coins, c.coins);
        EXPECT_EQ(game().GetRedEnvelopesNum() - tenths, c.tenths);
        EXPECT_EQ(have(Warehouse::Accelerator, kAccelerator) - accelerators, c.accelerators);
    }
}

TEST_F(PlayerActionsTest, TheTutorialStepsOn) {
    // Goes back to the first step, since SetUp puts the player past the tutorial.
    setGuide(0);
    EXPECT_TRUE(PlayerActions::tutorialStep().done());
    EXPECT_EQ(game().GetCurGuide(), 1);
    // The step has to reach the store as well, or a restart would repeat it.
    EXPECT_EQ(stored()["guide"], 1);
}

}  // namespace
}  // namespace acre::test
