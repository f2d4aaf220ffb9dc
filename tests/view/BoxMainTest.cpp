// The treasure box on the real Activity package: the allowance line, the video road, the
// drawn reward handed to the reward popup, the window closing, and the refusal at the limit.
#include "SideFixture.h"
#include "ui/GTextField.h"
#include "view/activity/BoxMain.h"

namespace acre::test {
namespace {

// Plays the box window as a player would: a tap on n4 asks for a video, answerVideo() delivers the
// outcome, and the test then looks at the day's count, the reward popup and the player's holdings.
// Outcome 0 pays the box and outcome 1 pays nothing. Rewards come from the fixture's queue of
// draws, kind first and amount second, so the queue must be filled before the answer arrives. A
// tap on n1 closes the window.
class BoxMainTest : public SideFixture {
  protected:
    BoxMain* openBox() { return show<BoxMain>("Activity", "BoxMain"); }
    static std::string line(BoxMain* box) { return box->getChild<GTextField>("n5")->text(); }
    int64_t boxesUsed() { return game().UsePlantAdNumByType(Enum::PlantAdType::Box); }
    // What the player holds of the reward of draw `kind`: seeds, coins or accelerators.
    int64_t holding(int64_t kind) {
        if (kind == 2) return game().GetGoldCoinNum();
        if (kind == 3)
            return game().GetNumInWarehouseListByTypeAndId(Enum::Warehouse::Accelerator,
                                                           ProfileGame::kAcceleratorItemId);
        // Kind 1 ends up here. The seeds of all plants are added together, because which plant a
        // seed belongs to is itself drawn.
        int64_t seeds = 0;
        for (const auto& e : game().GetWarehouseListByType(Enum::Warehouse::Seed)) seeds += e.num;
        return seeds;
    }
};

TEST_F(BoxMainTest, AllowanceLineCountsTheBoxesLeftToday) {
    BoxMain* box = openBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(line(box), "每天晚上0点重置视频次数(剩余10次)");
    tap(box->getChild("n1"));
    seconds(1);
    EXPECT_FALSE(isOpen("BoxMain"));
    // Uses up three boxes directly, without videos: 10 - 3 leaves 7 on the reopened window.
    for (int i = 0; i < 3; ++i) game().UpdatePlantAdNum(Enum::PlantAdType::Box);
    EXPECT_EQ(line(openBox()), "每天晚上0点重置视频次数(剩余7次)");
}

TEST_F(BoxMainTest, AWatchedVideoCountsABoxOpensTheRewardAndClosesTheWindow) {
    struct Case {
        // The drawn kind is not the popup's TypeNum: kind 1 gives 2, kind 2 gives 1 and kind 3
        // gives 4. The amount becomes Level unchanged.
        int64_t kind, amount;
        nlohmann::json reward;
    };
    const std::vector<Case> cases = {
        {1, 1, {{"TypeNum", 2}, {"Level", 1}, {"Rewardname", "种子"}}},
        {1, 3, {{"TypeNum", 2}, {"Level", 3}, {"Rewardname", "种子"}}},
        {2, 50, {{"TypeNum", 1}, {"Level", 50}, {"Rewardname", "金币"}}},
        {2, 100, {{"TypeNum", 1}, {"Level", 100}, {"Rewardname", "金币"}}},
        {3, 2, {{"TypeNum", 4}, {"Level", 2}, {"Rewardname", "加速剂"}}},
    };
    // Limits of the amount draw, found by kind - 1. The seed and coin cases sit on both ends of
    // theirs.
    const std::vector<std::pair<int64_t, int64_t>> ranges = {{1, 3}, {50, 100}, {1, 3}};
    // Carried across the cases, which share one player and one day; five boxes stay within the
    // allowance of ten.
    int64_t used = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward.dump());
        BoxMain* box = show<BoxMain>("Activity", "BoxMain");
        ASSERT_NE(box, nullptr);
        const int64_t held = holding(c.kind);
        random->draws = {c.kind, c.amount};
        // The popup draws one plant for each seed it gives.
        if (c.kind == 1) random->draws.insert(random->draws.end(), c.amount, 1);
        // Drops the ranges recorded earlier, so entries 0 and 1 below belong to this box.
        random->ranges.clear();
        tap(box->getChild("n4"));
        EXPECT_EQ(rewardPopup(), nullptr);  // nothing before the answer
        answerVideo(0);
        EXPECT_EQ(boxesUsed(), ++used);
        const Tanchuang3Args* popup = rewardPopup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->rewardData, c.reward);
        EXPECT_FALSE(popup->callFunc);
        EXPECT_EQ(popup->tipStr, "");
        // At least two, since a seed reward asks for further draws: three seeds queue 1, 3, 1, 1,
        // 1.
        ASSERT_GE(random->ranges.size(), 2u);
        EXPECT_EQ(random->ranges[0], (std::pair<int64_t, int64_t>{1, 3}));
        EXPECT_EQ(random->ranges[1], ranges[c.kind - 1]);
        EXPECT_EQ(holding(c.kind), held + c.amount);
        seconds(1);
        EXPECT_FALSE(isOpen("BoxMain"));
        // Closes the popup so that the next case can again expect none before its answer.
        tap(at(UIManage().topWindow("Tanchuang3"), "n4"));
        seconds(1);
    }
}

TEST_F(BoxMainTest, ARefusedVideoGrantsNothing) {
    BoxMain* box = openBox();
    ASSERT_NE(box, nullptr);
    tap(box->getChild("n4"));
    ASSERT_EQ(videoRequests(), 1);
    answerVideo(1);
    seconds(1);
    EXPECT_EQ(boxesUsed(), 0);
    EXPECT_EQ(rewardPopup(), nullptr);
    EXPECT_TRUE(isOpen("BoxMain"));
}

TEST_F(BoxMainTest, AnAnswerAfterTheWindowClosedStillPaysTheBox) {
    BoxMain* box = openBox();
    ASSERT_NE(box, nullptr);
    tap(box->getChild("n4"));
    tap(box->getChild("n1"));
    seconds(1);
    ASSERT_FALSE(isOpen("BoxMain"));
    // Queued after the window has closed, so a Level of 77 shows that the draw happens when the
    // answer arrives and does not need the window.
    random->draws = {2, 77};
    answerVideo(0);
    EXPECT_EQ(boxesUsed(), 1);
    ASSERT_NE(rewardPopup(), nullptr);
    EXPECT_EQ(rewardPopup()->rewardData.value("Level", 0), 77);
}

TEST_F(BoxMainTest, TheEleventhBoxOfTheDayIsRefusedWithATip) {
    for (int i = 0; i < 10; ++i) game().UpdatePlantAdNum(Enum::PlantAdType::Box);
    BoxMain* box = openBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(line(box), "每天晚上0点重置视频次数(剩余0次)");
    tap(box->getChild("n4"));
    // The limit is checked before a video is requested, so the player never watches one for
    // nothing.
    EXPECT_EQ(videoRequests(), 0);
    ASSERT_TRUE(isOpen("Piaozi"));
    EXPECT_EQ(text(UIManage().topWindow("Piaozi"), "n0"), "次数已用完");
    EXPECT_TRUE(isOpen("BoxMain"));
    // The next day the allowance is back.
    clock->advance(24 * kHour);
    // The window stayed open across the day change, so the tap has to look up the allowance
    // afresh.
    tap(box->getChild("n4"));
    EXPECT_EQ(videoRequests(), 1);
}

}  // namespace
}  // namespace acre::test
