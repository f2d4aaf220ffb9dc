// What the game's rules and art expect of the shipped tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "model/cfg2profile/Cfg2Profile.h"
#include "model/cfg2profile/auto/TableModules.h"
#include "platform/FileSystem.h"
#include "support/TempDir.h"

namespace acre {
namespace {

// Cuts the text at each bar and parses the pieces in order: "10001|10002" finds a bar at 5, takes
// "10001", moves start to 6 and takes the rest. Text without a bar gives one number. An empty
// piece makes std::stoll throw, so an empty cell fails the test that reads it.
std::vector<TableNumber> splitNumbers(const std::string& text) {
    std::vector<TableNumber> out;
    std::size_t start = 0;
    for (;;) {
        const auto bar = text.find('|', start);
        // For the last piece bar is npos, and npos - start is still far beyond the text's length,
        // so substr stops at its end.
        out.push_back(std::stoll(text.substr(start, bar - start)));
        if (bar == std::string::npos) return out;
        start = bar + 1;
    }
}

// Each test reads the tables through a file system whose one search path is the build's res
// folder, so no table made by another test can stand in front of a shipped one.
class ShippedTables : public ::testing::Test {
  protected:
    void SetUp() override {
        Service<FileSystem>::install(std::make_unique<FileSystem>(dir_.str()))
            .setSearchPaths({std::string(ACRE_BINARY_DIR) + "/res"});
        // Drops whatever tables an earlier test left, so that this test's lookups go through the
        // file system installed just above.
        Service<Cfg2Profile>::reset();
    }
    void TearDown() override {
        // Undone in reverse: the tables go before the file system they were read through.
        Service<Cfg2Profile>::reset();
        Service<FileSystem>::reset();
    }

    test::TempDir dir_;  // the writable folder
};

// Row i ties a place to its four pictures, its plant and the plant's name by number alone: i = 3
// must be place 80003 with pictures 1103, 1203, 1303 and 1403, and the third plant, 玉米. Inserting
// a row in the middle shifts all that follow.
TEST_F(ShippedTables, NinePlacesGrowTheirPlantsWithTheirPictures) {
    auto& places = cfgTable<Cfg2Profile_Farm2_plant>();
    auto& plants = cfgTable<Cfg2Profile_Farm_Plant>();
    const char* names[] = {"白菜", "胡萝卜", "玉米", "番茄", "茄子",
                           "南瓜", "草莓",   "西瓜", "葡萄"};
    const auto& keys = places.getKeyList();
    // Stops here on another count, because the loop indexes the list up to keys[8].
    ASSERT_EQ(keys.size(), 9u);
    TableNumber lastTime = 0, lastCost = -1;
    for (int i = 1; i <= 9; ++i) {
        const TableNumber place = keys[i - 1];
        EXPECT_EQ(place, 80000 + i);
        EXPECT_EQ(places.getPic1(place), 1100 + i);
        EXPECT_EQ(places.getPic2(place), 1200 + i);
        EXPECT_EQ(places.getHouse(place), 1300 + i);
        EXPECT_EQ(places.getGains(place), 1400 + i);
        const TableNumber plant = places.getPlantID(place);
        EXPECT_EQ(plant, plants.getKeyList().at(i - 1));
        EXPECT_EQ(plants.getPlantname(plant), names[i - 1]);
        // Longer growing pays more, and each plot costs more than the one before.
        EXPECT_GT(plants.getTime(plant), lastTime);
        EXPECT_GT(plants.getPlantValue(plant), plants.getCoinCost(plant));
        // Equal costs pass, as they must: the first two plots both cost 0. Times, by contrast,
        // must strictly rise.
        EXPECT_GE(plants.getPlotCost(plant), lastCost);
        lastTime = plants.getTime(plant);
        lastCost = plants.getPlotCost(plant);
    }
    // The tutorial's one acceleration of 1200 s ripens the first plant; the first two plots
    // are open from the start.
    EXPECT_LE(plants.getTime(10001), 1200);
    // After the loop lastTime is the ninth plant's, the longest: at least 14400 s.
    EXPECT_GE(lastTime, 4 * 3600);
    EXPECT_EQ(plants.getPlotCost(10001), 0);
    EXPECT_EQ(plants.getPlotCost(10002), 0);
    EXPECT_GT(plants.getPlotCost(10003), 0);
}

TEST_F(ShippedTables, DailyQuestsAreSixWithOneCountInEachDescription) {
    auto& quests = cfgTable<Cfg2Profile_Farm_Coin>();
    ASSERT_EQ(quests.getKeyList(),
              (std::vector<TableNumber>{40001, 40002, 40003, 40004, 40005, 40006}));
    for (TableNumber id : quests.getKeyList()) {
        // The type is the id's offset from 40000, so quest 40003 has type 3.
        EXPECT_EQ(quests.getType(id), id - 40000);
        EXPECT_GT(quests.getNumbers(id), 0);
        const std::string& text = quests.getDescription(id);
        // One percent sign in all, together with a "%d" found below, means that sign belongs to
        // the "%d". A literal "%%" would fail the count. Quest 40001 has no count to show, so its
        // text must hold none.
        const std::size_t percents = std::count(text.begin(), text.end(), '%');
        if (id == 40001) {
            EXPECT_EQ(percents, 0u) << text;
        } else {
            EXPECT_EQ(percents, 1u) << text;
            EXPECT_NE(text.find("%d"), std::string::npos) << text;
            EXPECT_GT(quests.getDoCount(id), 0);
        }
    }
    EXPECT_GT(quests.getTimes(40002), 0);
}

TEST_F(ShippedTables, OrderChainAsksForFruitThePlotsGrow) {
    auto& orders = cfgTable<Cfg2Profile_Farm_Duty>();
    auto& places = cfgTable<Cfg2Profile_Farm2_plant>();
    std::set<TableNumber> grown;
    for (TableNumber place : places.getKeyList()) grown.insert(places.getPlantID(place));
    const auto& keys = orders.getKeyList();
    ASSERT_GE(keys.size(), 60u);
    // A plant not seen yet reads as 0 here, so the first order to ask for it raises its amount.
    std::map<TableNumber, TableNumber> asked;  // highest amount asked so far, by plant
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i], 20001 + static_cast<TableNumber>(i));  // consecutive ids
        const auto plants = splitNumbers(orders.getPlant(keys[i]));
        const auto amounts = splitNumbers(orders.getNumbers(keys[i]));
        // The loop below indexes both lists with one p, so unequal lengths must stop the test.
        ASSERT_EQ(plants.size(), amounts.size()) << keys[i];
        EXPECT_GE(plants.size(), 1u);
        EXPECT_LE(plants.size(), 5u);
        EXPECT_GT(orders.getRewards(keys[i]), 0);
        // Fruit is never taken out of the warehouse, so each order must raise some amount
        // above what earlier orders asked, or it would complete at once.
        bool raises = false;
        for (std::size_t p = 0; p < plants.size(); ++p) {
            EXPECT_TRUE(grown.count(plants[p])) << keys[i];
            EXPECT_GT(amounts[p], 0);
            // Compared before the maximum is updated on the next line; the other way round no
            // amount could ever be higher. If 10001 was asked for once and an order wants 1 of it
            // and 2 of 10002, then 1 > 1 fails but 2 > 0 raises, and the order is good.
            raises = raises || amounts[p] > asked[plants[p]];
            asked[plants[p]] = std::max(asked[plants[p]], amounts[p]);
        }
        EXPECT_TRUE(raises) << keys[i];
    }
    // The tutorial's single harvest of the first plot completes the first order.
    EXPECT_EQ(orders.getPlant(20001), "10001");
    EXPECT_EQ(orders.getNumbers(20001), "1");
}

TEST_F(ShippedTables, WheelHasEightWeightedSegmentsOfAllFourKinds) {
    auto& wheel = cfgTable<Cfg2Profile_Farm_zhuanpan>();
    ASSERT_EQ(wheel.getKeyList().size(), 8u);
    std::set<TableNumber> kinds;
    for (TableNumber id : wheel.getKeyList()) {
        EXPECT_GT(wheel.getWeight(id), 0);
        EXPECT_GT(wheel.getLevel(id), 0);
        kinds.insert(wheel.getTypeNum(id));
        // The picture follows the kind, not the segment: kind 3 needs 503, and segments of one
        // kind share it.
        EXPECT_EQ(wheel.getPic(id), 500 + wheel.getTypeNum(id));
        if (wheel.getTypeNum(id) == 2) {
            EXPECT_LE(wheel.getLevel(id), 3);  // three seed slots
        }
    }
    // Set equality works both ways: each of the four kinds is on the wheel, and a fifth would
    // fail.
    EXPECT_EQ(kinds, (std::set<TableNumber>{1, 2, 3, 4}));
}

// Only the shape of these tables is checked: they have keys, and each key listed leads to a row.
// The loop works through the common base class, so another table needs just one more entry.
TEST_F(ShippedTables, HostTablesHaveRows) {
    std::vector<TableModule*> modules = {
        &cfgTable<Cfg2Profile_Farm_Tixian>(), &cfgTable<Cfg2Profile_Farm_Daily>(),
        &cfgTable<Cfg2Profile_Farm_Leaves>(), &cfgTable<Cfg2Profile_Farm_Quick>(),
        &cfgTable<Cfg2Profile_Farm_Rank>(),   &cfgTable<Cfg2Profile_Farm_Time>(),
        &cfgTable<Cfg2Profile_Farm_Ranking>()};
    for (TableModule* module : modules) {
        EXPECT_FALSE(module->getKeyList().empty()) << module->tableName();
        for (TableNumber key : module->getKeyList()) EXPECT_NE(module->getRowData(key), nullptr);
    }
}

}  // namespace
}  // namespace acre
