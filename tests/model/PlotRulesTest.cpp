// The rules of the plots: tables, unlocks, stored states, acceleration, illness and random
// plants, pictures.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "RulesFixture.h"
#include "model/cfg2profile/auto/Cfg2Profile_Farm2_plant.h"
#include "model/cfg2profile/auto/Cfg2Profile_Farm_Plant.h"
#include "model/plots/PlotRules.h"

namespace acre {
namespace {

using Enum::PlaceType;
using nlohmann::json;
using PlaceData = ProfileGame::PlaceData;

// The dice are scripted here: random->draws holds the results to be handed out in order, and
// random->ranges collects the bounds asked for. An empty draws at the end shows that every planned
// roll was made, an empty ranges that none was asked for.
class PlotRules : public test::RulesFixture {};

TEST_F(PlotRules, PricesTimesAndNamesComeFromTheTables) {
    ASSERT_EQ(game().PlaceIDList().size(), 9u);
    EXPECT_EQ(game().PlaceIDList().front(), 80001);
    EXPECT_EQ(game().GetPlantIdByPlaceId(80003), 10003);
    EXPECT_EQ(game().PlantNameById(10003), "玉米");
    EXPECT_EQ(game().GetCostNumBySow(10003), 40);
    EXPECT_EQ(game().GetTimeNumByGrowUp(10003), 2700);
    EXPECT_EQ(game().GetHarvestNum(10003), 110);
    EXPECT_EQ(game().PlotCostListByPlantID(10003), 300);
    EXPECT_EQ(game().PlotCostListByPlaceID(80003), 300);
    EXPECT_EQ(game().GetPlantKeyList().size(), 9u);
    // Unknown ids give the fallbacks.
    EXPECT_EQ(game().GetPlantIdByPlaceId(80010), 0);
    EXPECT_EQ(game().PlantNameById(99999), "");
    EXPECT_EQ(game().GetCostNumBySow(99999), 0);
    // The save id is the plot id less 80000, so 80009 gives 9. The stored lists are keyed by it
    // from 1, which puts plot 80003 at index 2 of a JSON array.
    EXPECT_EQ(ProfileGame::GetSaveIdByPlaceId(80009), 9);
}

TEST_F(PlotRules, FreeSowingByVideoOnlyForVedioOne) {
    // The three rows differ in name and in the seventh value, which runs through 0, 1 and 2. Only
    // exactly 1 allows the free seed; a test for "not zero" would wrongly let plant 3 through.
    writeTable("Farm_Plant", Cfg2Profile_Farm_Plant::tableColumns(),
               {{1, {std::string("a"), 0, 0, 0, std::string(), 0, 0, 0}},
                {2, {std::string("b"), 0, 0, 0, std::string(), 0, 1, 0}},
                {3, {std::string("c"), 0, 0, 0, std::string(), 0, 2, 0}}});
    EXPECT_FALSE(game().IsCanGiveSeedByAd(1));
    EXPECT_TRUE(game().IsCanGiveSeedByAd(2));
    EXPECT_FALSE(game().IsCanGiveSeedByAd(3));
    // Plant 4 has no row in the table just written, and a missing row answers no.
    EXPECT_FALSE(game().IsCanGiveSeedByAd(4));
}

TEST_F(PlotRules, FreePlotsAreOpenAndTheNextOneCanBeBought) {
    // Plots 1 and 2 cost nothing; 3 costs 300.
    EXPECT_TRUE(game().isPlaceOpen(80001));
    EXPECT_TRUE(game().isPlaceOpen(80002));
    // A plot that costs nothing is open without any unlock entry, so this call and isPlaceOpen
    // differ for it. Code that wants to know whether a plot can be used has to ask isPlaceOpen.
    EXPECT_FALSE(game().CheckUnlockPlaceById(80002));
    EXPECT_FALSE(game().isPlaceOpen(80003));
    EXPECT_TRUE(game().canUnlockPlace(80003));
    EXPECT_FALSE(game().canUnlockPlace(80004));  // the plot before it is still closed
    EXPECT_FALSE(game().canUnlockPlace(80002));  // already open

    // Unlocking 80003 does two things at once: it opens that plot and makes 80004 the next one for
    // sale, because a plot can be bought only while it is closed and the one before it is open.
    game().UpdateUnlockPlot(80003);
    EXPECT_TRUE(game().CheckUnlockPlaceById(80003));
    EXPECT_TRUE(game().isPlaceOpen(80003));
    EXPECT_TRUE(game().canUnlockPlace(80004));
    // Each unlocked plot is stored as its own save id. Plots 1 and 2 are open for free and were
    // never unlocked, so their places hold null.
    EXPECT_EQ(stored()["unlockPlaceTab"], json({nullptr, nullptr, 3}));
}

TEST_F(PlotRules, APlotNeverSownReadsFreeAndStoresNothing) {
    EXPECT_EQ(game().GetPlaceDataById(80004), (PlaceData{PlaceType::Free, 0}));
    EXPECT_EQ(current()["placeDataList"], json::object());
    // Reading a plot must not save either: the preferences still have no record at all.
    EXPECT_FALSE(prefs->has(ProfileGame::kGameDataKey));

    // The half second must come through both the record and its stored JSON, so end times may not
    // be cut to whole seconds.
    game().UpdatePlaceDataById(80004, PlaceType::GrowUp, kStart + 60.5);
    EXPECT_EQ(game().GetPlaceDataById(80004), (PlaceData{PlaceType::GrowUp, kStart + 60.5}));
    // Plot 80004 has save id 4 and therefore index 3; the stored state 2 is GrowUp.
    EXPECT_EQ(stored()["placeDataList"][3], json({{"state", 2}, {"endTime", kStart + 60.5}}));
    EXPECT_TRUE(emitted.empty());
}

TEST_F(PlotRules, AStoredStateOutsideTheKnownOnesReadsFree) {
    json record = current();
    // The first entry has a state outside the enum, the second has no fields. Both read as Free
    // with end time 0, so the 5 beside the unknown state is not taken over either.
    record["placeDataList"] = {{{"state", 7}, {"endTime", 5}}, json::object()};
    startFrom(record);
    EXPECT_EQ(game().GetPlaceDataById(80001), (PlaceData{PlaceType::Free, 0}));
    EXPECT_EQ(game().GetPlaceDataById(80002), (PlaceData{PlaceType::Free, 0}));
}

// One acceleration takes 1200 seconds off the end time, and the plot is ripe only when the result
// lies before now. An end 1000 seconds away becomes -200 and ripens; one 1200 seconds away becomes
// exactly 0 and still grows.
TEST_F(PlotRules, OneAccelerationAtTheBoundaries) {
    struct Case {
        const char* name;
        double endOffset;  // old end time minus now
        // The roll to hand out, left empty where the plot does not ripen and no roll is due. 14 is
        // the highest healthy result, 15 the lowest ill one.
        std::deque<int64_t> illness;
        PlaceData expected;  // end time as an offset from now
    };
    const Case cases[] = {
        {"ripens healthy", 1000, {14}, {PlaceType::Mature, -200}},
        {"ripens ill", 1000, {15}, {PlaceType::FallIll, -200}},
        {"stays growing", 1200 + 100, {}, {PlaceType::GrowUp, 100}},
        {"ends exactly now: still growing", 1200, {}, {PlaceType::GrowUp, 0}},
        {"a moment less: ripe", 1199.5, {1}, {PlaceType::Mature, -0.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        random->draws = c.illness;
        game().UpdatePlaceDataById(80001, PlaceType::GrowUp, kStart + c.endOffset);
        // The table holds offsets, so the start time is added here to compare with the absolute
        // end time in the record.
        const PlaceData expected{c.expected.state, kStart + c.expected.endTime};
        EXPECT_EQ(game().acceleratePlace(80001), expected);
        // The result has to be in the record as well as in the return value.
        EXPECT_EQ(game().GetPlaceDataById(80001), expected);
        // A draw left over would mean that a ripening plot skipped its roll.
        EXPECT_TRUE(random->draws.empty());
    }
}

TEST_F(PlotRules, AccelerationWithoutIllnessRollsNothing) {
    game().UpdatePlaceDataById(80001, PlaceType::GrowUp, kStart + 10);
    // With false as the second argument the plot ripens but cannot fall ill. The end time still
    // moves the full step: 10 - 1200 = -1190.
    EXPECT_EQ(game().acceleratePlace(80001, false), (PlaceData{PlaceType::Mature, kStart - 1190}));
    EXPECT_TRUE(random->ranges.empty());
}

TEST_F(PlotRules, AccelerationLeavesAPlotThatIsNotGrowingAlone) {
    game().UpdatePlaceDataById(80002, PlaceType::Mature, kStart - 5);
    // Comparing the whole encoded record also catches an entry created for 80003, which was never
    // sown and must stay without one.
    const std::string before = game().encodeRecord();
    EXPECT_EQ(game().acceleratePlace(80002), (PlaceData{PlaceType::Mature, kStart - 5}));
    EXPECT_EQ(game().acceleratePlace(80003), (PlaceData{PlaceType::Free, 0}));
    EXPECT_EQ(game().encodeRecord(), before);
}

TEST_F(PlotRules, TheCloudSpeedsUpEveryGrowingPlotAndNothingElse) {
    game().UpdatePlaceDataById(80001, PlaceType::GrowUp, kStart + 500);  // ripens, ill
    game().UpdatePlaceDataById(80002, PlaceType::Mature, kStart - 50);
    game().UpdatePlaceDataById(80003, PlaceType::FallIll, kStart - 60);
    game().UpdatePlaceDataById(80004, PlaceType::Free, kStart - 70);
    game().UpdatePlaceDataById(80005, PlaceType::GrowUp, kStart + 5000);  // keeps growing
    game().UpdatePlaceDataById(80006, PlaceType::GrowUp, kStart + 900);   // ripens, healthy
    // 80007 to 80009 have no entry.
    random->draws = {20, 3};  // one independent roll per ripening plot, in field order
    // Only 80001 (500 - 1200 = -700) and 80006 (900 - 1200 = -300) ripen. The 20 goes to the first
    // and makes it ill, the 3 to the second and leaves it healthy; visiting the plots in another
    // order would swap the two.
    game().AllPlaceAccelerate();
    EXPECT_TRUE(random->draws.empty());
    // Exactly two rolls: none is shared between plots, and 80005, which keeps growing at 5000 -
    // 1200 = 3800, asks for none.
    EXPECT_EQ(random->ranges, (std::vector<std::pair<int64_t, int64_t>>{{1, 20}, {1, 20}}));

    const std::map<int64_t, PlaceData> expected = {{80001, {PlaceType::FallIll, kStart - 700}},
                                                   {80002, {PlaceType::Mature, kStart - 50}},
                                                   {80003, {PlaceType::FallIll, kStart - 60}},
                                                   {80004, {PlaceType::Free, kStart - 70}},
                                                   {80005, {PlaceType::GrowUp, kStart + 3800}},
                                                   {80006, {PlaceType::Mature, kStart - 300}},
                                                   {80007, {PlaceType::Free, 0}},
                                                   {80008, {PlaceType::Free, 0}},
                                                   {80009, {PlaceType::Free, 0}}};
    for (const auto& [place, data] : expected) {
        SCOPED_TRACE(place);
        EXPECT_EQ(game().GetPlaceDataById(place), data);
    }
    EXPECT_EQ(current()["placeDataList"].size(), 6u);  // no entries made for 7 to 9
}

TEST_F(PlotRules, TheIllnessRollIsSixInTwenty) {
    // These results sit on both sides of the limit. 15 to 20 mean ill, which is six results of
    // twenty.
    random->draws = {1, 14, 15, 20};
    EXPECT_FALSE(game().IsHaveFallIll());
    EXPECT_FALSE(game().IsHaveFallIll());
    EXPECT_TRUE(game().IsHaveFallIll());
    EXPECT_TRUE(game().IsHaveFallIll());
    EXPECT_EQ(random->ranges.front(), (std::pair<int64_t, int64_t>{1, 20}));

    // With the real generator, seeded: about 30 % of many rolls made in one clock second.
    Service<Random>::install(std::make_unique<MtRandom>(7));
    int ill = 0;
    for (int i = 0; i < 20000; ++i) ill += game().IsHaveFallIll();
    // For 20,000 rolls the standard deviation of the share is about 0.0032, so the tolerance of
    // 0.02 is some six of them wide. The fixed seed makes the outcome repeatable.
    EXPECT_NEAR(ill / 20000.0, 0.3, 0.02);
}

TEST_F(PlotRules, RandomPlantsAreIndependentDrawsOverTheNinePlants) {
    // A draw of n picks the nth plant, counted from 1: draw 9 gives 10009, the last of the nine.
    random->draws = {1, 9, 4};
    EXPECT_EQ(game().GetRandomPlantId(), 10001);
    EXPECT_EQ(game().GetRandomPlantId(), 10009);
    EXPECT_EQ(game().GetRandomPlantId(), 10004);
    EXPECT_EQ(random->ranges.front(), (std::pair<int64_t, int64_t>{1, 9}));

    // Seeds given within one clock second are not all of one plant.
    Service<Random>::install(std::make_unique<MtRandom>(11));
    std::map<int64_t, int> seen;
    for (int i = 0; i < 900; ++i) ++seen[game().GetRandomPlantId()];
    EXPECT_EQ(seen.size(), 9u);
    // 900 draws over nine plants give about 100 each with a standard deviation near 9.4, so a
    // count of 60 or less would point to a skewed choice and not to chance.
    for (const auto& [plant, times] : seen) EXPECT_GT(times, 60) << plant;
}

TEST_F(PlotRules, RandomPlantOfAnEmptyTableIsNone) {
    writeTable("Farm_Plant", Cfg2Profile_Farm_Plant::tableColumns(), {});
    EXPECT_EQ(game().GetRandomPlantId(), 0);
    // The empty table has to be noticed before the roll, as there is no range from 1 to 0 to draw
    // from.
    EXPECT_TRUE(random->ranges.empty());
}

TEST_F(PlotRules, PlantToPlaceTakesTheLaterPlaceOfAPlant) {
    auto place = [](TableNumber plant) {
        return std::vector<TableValue>{std::string("地"), plant, 1, 2, 3, 4};
    };
    // Plots 80001 and 80003 both carry plant 10001. The reverse lookup can give only one plot, and
    // the later row wins.
    writeTable("Farm2_plant", Cfg2Profile_Farm2_plant::tableColumns(),
               {{80001, place(10001)}, {80002, place(10002)}, {80003, place(10001)}});
    EXPECT_EQ(game().GetPlaceIdChangeByPlantId(10001), 80003);
    EXPECT_EQ(game().GetPlaceIdChangeByPlantId(10002), 80002);
    // A plant that grows on no plot gives no value, unlike the lookup from plot to plant, which
    // falls back to 0.
    EXPECT_EQ(game().GetPlaceIdChangeByPlantId(10009), std::nullopt);
}

TEST_F(PlotRules, PictureAddresses) {
    EXPECT_EQ(game().GetPlantSeedPicture(80002), "ui://Common/1102");
    EXPECT_EQ(game().GetPlantMaturePicture(80002), "ui://Common/1202");
    EXPECT_EQ(game().GetWarehouseSeedPicture(80002), "ui://Common/1302");
    EXPECT_EQ(game().GetWarehouseFruitPicture(80002), "ui://Common/1402");
    EXPECT_EQ(ProfileGame::GetGoldCoinPicture(), "ui://Common/4001");
    EXPECT_EQ(ProfileGame::GetAcceleratorPicture(), "ui://Common/4002");
    EXPECT_EQ(ProfileGame::GetInsecticidePicture(), "ui://Common/4003");
    EXPECT_EQ(ProfileGame::GetCloudIcon(), "ui://Common/cloud");
    EXPECT_EQ(ProfileGame::GetRedEnvelopesPicture(), "ui://Activity/106");
    EXPECT_EQ(ProfileGame::GetQuestItemIcon(3), "ui://Quest/q3");
    EXPECT_EQ(game().GetSomeonePictureByTurntableKey(50003), "ui://Activity/503");
}

// One acceleration alone, without the record: the illness is asked for only when the plant
// ripens, and a plot that is not growing is left as it is.
TEST(PlotAcceleration, MovesTheEndTimeAndAsksForIllnessOnlyWhenItRipens) {
    constexpr double now = 10000;
    constexpr double step = plots::kAccelerationTime;
    struct Case {
        const char* what;
        PlaceData plot;
        // The answer the illness callback would give. It is true in the cases where nobody should
        // ask, so that using it there would change the outcome.
        bool ill;
        PlaceData after;
        bool asked;
    };
    const std::vector<Case> cases = {
        {"still growing after it",
         {PlaceType::GrowUp, now + step + 1},
         true,
         {PlaceType::GrowUp, now + 1},
         false},
        {"ends exactly now: still growing",
         {PlaceType::GrowUp, now + step},
         true,
         {PlaceType::GrowUp, now},
         false},
        {"ripens, healthy",
         {PlaceType::GrowUp, now + step - 1},
         false,
         {PlaceType::Mature, now - 1},
         true},
        {"ripens, ill", {PlaceType::GrowUp, now}, true, {PlaceType::FallIll, now - step}, true},
        {"ripe already", {PlaceType::Mature, now - 5}, true, {PlaceType::Mature, now - 5}, false},
        {"free", {PlaceType::Free, 0}, true, {PlaceType::Free, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool asked = false;
        EXPECT_EQ(plots::accelerated(c.plot, now,
                                     [&] {
                                         asked = true;
                                         return c.ill;
                                     }),
                  c.after);
        // Checked apart from the result, because a needless question costs the caller a random
        // draw even when the answer is then ignored.
        EXPECT_EQ(asked, c.asked);
    }
}

}  // namespace
}  // namespace acre
