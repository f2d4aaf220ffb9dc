// The order chain: the first order, completion at a harvest, the redraw of one item, and the
// end of the chain.
#include <gtest/gtest.h>

#include "RulesFixture.h"
#include "model/cfg2profile/auto/Cfg2Profile_Farm_Duty.h"
#include "model/orders/OrderRules.h"
#include "platform/Log.h"

namespace acre {
namespace {

using Enum::Warehouse;
using nlohmann::json;

// Fixture that stocks the warehouse by hand and then calls CheckInfluenceDuty as a harvest would.
// Stocking alone does not complete an order, so a test decides exactly when the order is looked
// at.
class OrderChain : public test::RulesFixture {
  protected:
    // Puts `num` of the plant's fruit in the warehouse (the places grow plant 10000 + n at
    // place 80000 + n).
    void fruit(int64_t plant, int64_t num) {
        const int64_t place = plant - 10000 + 80000;
        // UpdateWarehouseList takes a change, not a total, so the amount held is subtracted first:
        // wanting 3 with 2 held passes 1. Asking for less than is held passes a negative number.
        game().UpdateWarehouseList(
            Warehouse::Fruit, place,
            num - game().GetNumInWarehouseListByTypeAndId(Warehouse::Fruit, place));
    }
    int64_t fruitOf(int64_t plant) {
        return game().GetNumInWarehouseListByTypeAndId(Warehouse::Fruit, plant - 10000 + 80000);
    }
    size_t dutySignals() { return emitsOf(SignalGamePlay::get().RefreshDuty).size(); }
    std::vector<json> itemSignals() {
        return emitsOf(SignalGamePlay::get().RefreshSomeOneDutyItem);
    }
};

// The first look has side effects: it chooses the order, signals and uploads. The second look
// finds an order in the record and does neither, so a test that counts signals must look once
// beforehand.
TEST_F(OrderChain, TheFirstLookPicksTheFirstOrderAndUploads) {
    EXPECT_EQ(game().GetDutyID(), 20001);
    EXPECT_EQ(dutySignals(), 1u);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(json::parse(uploads[0])["dutyID"], 20001);
    EXPECT_EQ(game().GetDutyID(), 20001);
    EXPECT_EQ(dutySignals(), 1u);
    EXPECT_FALSE(game().isDutyChainFinished());
}

TEST_F(OrderChain, CompletionPaysTenthsAndLeavesTheFruit) {
    game().UpdateDutyID(20004);  // 5 白菜 (10001) and 3 胡萝卜 (10002), pays 1
    fruit(10001, 5);
    fruit(10002, 2);
    // Drops the signals of the set-up, so that what is counted below comes from the harvest step
    // alone.
    emitted.clear();
    fruit(10002, 3);  // the harvest
    game().CheckInfluenceDuty(10002);
    EXPECT_EQ(game().GetDutyID(), 20005);
    EXPECT_EQ(game().GetRedEnvelopesNum(), 1);
    EXPECT_EQ(stored()["redEnvelopes"], 1);
    EXPECT_EQ(stored()["dutyID"], 20005);
    EXPECT_EQ(fruitOf(10001), 5);
    EXPECT_EQ(fruitOf(10002), 3);
    EXPECT_EQ(dutySignals(), 1u);
    // A completed order is redrawn whole through RefreshDuty, so no single item is redrawn as
    // well.
    EXPECT_TRUE(itemSignals().empty());
}

TEST_F(OrderChain, AnOrderShortOfFruitRedrawsOnlyWhenItAsksForThePlant) {
    game().UpdateDutyID(20004);
    // 4 of the 5 cabbages and all 3 carrots: one missing fruit keeps the order open, and only the
    // harvested plant's item is redrawn.
    fruit(10001, 4);
    fruit(10002, 3);
    emitted.clear();
    game().CheckInfluenceDuty(10001);
    EXPECT_EQ(itemSignals(), std::vector<json>{json({{"plantId", 10001}})});
    game().CheckInfluenceDuty(10005);  // not in the order: nothing
    EXPECT_EQ(itemSignals().size(), 1u);
    EXPECT_EQ(game().GetDutyID(), 20004);
    EXPECT_EQ(game().GetRedEnvelopesNum(), 0);
    EXPECT_EQ(dutySignals(), 0u);
}

TEST_F(OrderChain, AHarvestOfAnotherPlantCompletesASatisfiedOrder) {
    game().UpdateDutyID(20003);  // 2 胡萝卜, pays 2
    fruit(10002, 2);
    // Plant 10007 is not in the order. The check weighs the whole order against the warehouse, so
    // the two carrots already there complete it.
    game().CheckInfluenceDuty(10007);
    EXPECT_EQ(game().GetDutyID(), 20004);
    EXPECT_EQ(game().GetRedEnvelopesNum(), 2);
}

TEST_F(OrderChain, TheNextOrderIsLookedAtByTheNextHarvestOnly) {
    fruit(10001, 1);
    // One check completes at most one order. Because fruit are not taken away, the first cabbage
    // still counts towards the three that 20002 wants.
    game().CheckInfluenceDuty(10001);
    EXPECT_EQ(game().GetDutyID(), 20002);
    EXPECT_EQ(game().GetRedEnvelopesNum(), 3);  // 0.3 元

    fruit(10001, 3);  // enough for 20002 as well, which waits for a harvest
    EXPECT_EQ(game().GetDutyID(), 20002);
    game().CheckInfluenceDuty(10001);
    EXPECT_EQ(game().GetDutyID(), 20003);
}

TEST_F(OrderChain, AfterTheLastOrderTheChainStaysFinished) {
    const int64_t last = cfgTable<Cfg2Profile_Farm_Duty>().getKeyList().back();
    game().UpdateDutyID(last);
    for (int64_t plant : {10003, 10004, 10007, 10008, 10009}) fruit(plant, 100);
    // Read before the check, as the order moves on once it is paid.
    const int64_t reward = cfgTable<Cfg2Profile_Farm_Duty>().getRewards(last);
    game().CheckInfluenceDuty(10009);
    EXPECT_EQ(game().GetRedEnvelopesNum(), reward);
    EXPECT_TRUE(game().isDutyChainFinished());
    // The end of the chain is kept as the last id plus one, an id with no row. Code that fetches
    // the current order's row must therefore expect null.
    EXPECT_EQ(game().GetDutyID(), last + 1);
    EXPECT_EQ(game().GetDutyDataById(last + 1), nullptr);

    emitted.clear();
    const size_t before = uploads.size();
    // Two of these plants are still stocked with 100 fruit, yet checks after the end neither pay,
    // signal nor upload.
    for (int64_t plant : {10009, 10003, 10001}) game().CheckInfluenceDuty(plant);
    EXPECT_EQ(game().GetRedEnvelopesNum(), reward);  // nothing paid twice
    EXPECT_EQ(game().GetDutyID(), last + 1);
    EXPECT_TRUE(emitted.empty());
    EXPECT_EQ(uploads.size(), before);
}

TEST_F(OrderChain, AnOrderWithBrokenListsNeverCompletes) {
    // Three ways to break the lists: a plant that is no number, one plant with two amounts, and
    // two empty texts. With 9 cabbages in stock, order 2 would pass if its spare amount were
    // ignored, and order 3 would pass because it asks for nothing.
    writeTable("Farm_Duty", Cfg2Profile_Farm_Duty::tableColumns(),
               {{1, {std::string("a"), 1, std::string("10001|x"), std::string("1|1"), 5}},
                {2, {std::string("b"), 1, std::string("10001"), std::string("1|2"), 5}},
                {3, {std::string("c"), 1, std::string(""), std::string(""), 5}}});
    fruit(10001, 9);
    for (int64_t duty : {1, 2, 3}) {
        SCOPED_TRACE(duty);
        game().UpdateDutyID(duty);
        // A fresh capture each round, so the line found belongs to this order and not to an
        // earlier one.
        LogCapture log;
        game().CheckInfluenceDuty(10001);
        EXPECT_EQ(game().GetDutyID(), duty);
        EXPECT_EQ(game().GetRedEnvelopesNum(), 0);
        EXPECT_TRUE(log.contains("order " + std::to_string(duty)));
    }
}

TEST_F(OrderChain, AnEmptyOrderTableHasNoOrder) {
    writeTable("Farm_Duty", Cfg2Profile_Farm_Duty::tableColumns(), {});
    // With no rows the order id is 0, which also counts as a finished chain, so a harvest check
    // stays silent.
    EXPECT_EQ(game().GetDutyID(), 0);
    EXPECT_EQ(current()["dutyID"], 0);
    EXPECT_TRUE(game().isDutyChainFinished());
    game().CheckInfluenceDuty(10001);
    EXPECT_TRUE(emitted.empty());
}

// The asks alone, from the two columns' texts: pairs in their order, or none for lists that
// are not whole numbers of one length.
TEST(OrderAsks, TheTwoListsPairUpOrTheOrderAsksNothing) {
    using orders::Ask;
    struct Case {
        const char* plants;
        const char* amounts;
        std::optional<std::vector<Ask>> asks;
    };
    // Broken lists give nullopt rather than an empty list, since an empty list would count as
    // fulfilled. "10001|" fails on its empty last piece although both texts split in two, and
    // "10001 " fails because the whole piece must be a number.
    const std::vector<Case> cases = {
        {"10001", "1", std::vector<Ask>{{10001, 1}}},
        {"10001|10002", "5|3", std::vector<Ask>{{10001, 5}, {10002, 3}}},
        {"10001|10002", "5", std::nullopt},
        {"10001|x", "1|1", std::nullopt},
        {"10001|", "1|1", std::nullopt},
        {"10001 ", "1", std::nullopt},
        {"", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.plants) + " / " + c.amounts);
        EXPECT_EQ(orders::asksOf(c.plants, c.amounts), c.asks);
    }
    const std::vector<Ask> asks{{10001, 2}, {10002, 3}};
    // Exactly 2 of 2 and a surplus 4 of 3 both satisfy an ask.
    EXPECT_TRUE(orders::fulfilled(asks, [](int64_t plant) { return plant == 10001 ? 2 : 4; }));
    // Each plant is weighed on its own: 1 of 2 fails the order, however many of the other plant
    // there are.
    EXPECT_FALSE(orders::fulfilled(asks, [](int64_t plant) { return plant == 10001 ? 1 : 9; }));
    EXPECT_TRUE(orders::asksFor(asks, 10002));
    EXPECT_FALSE(orders::asksFor(asks, 10003));
}

}  // namespace
}  // namespace acre
