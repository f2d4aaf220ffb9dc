// The spin wheel on the real Activity package: its cells, the weighted draw, the spin's turn
// up to the drawn sector, the ticket, the quest step, the reward popup and the ticket video.
#include <algorithm>

#include "SideFixture.h"
#include "ui/GButton.h"
#include "ui/GLoader.h"
#include "ui/GTextField.h"
#include "view/activity/Zhuanpan.h"
#include "view/activity/ZhuanpanCell.h"
#include "view/activity/Zhuanquan.h"

namespace acre::test {
namespace {

class ZhuanpanTest : public SideFixture {
  protected:
    Zhuanpan* openWheel() { return show<Zhuanpan>("Activity", "Zhuanpan"); }
    static std::string label(GComponent* c, const std::string& name) {
        GObject* o = c->getChild(name);
        if (auto* t = dynamic_cast<GTextField*>(o)) return t->text();
        if (auto* b = dynamic_cast<GButton*>(o)) return b->title();
        return "?";
    }
    int64_t tickets() { return game().GetRotateTurntableCount(); }
    int64_t spins() { return game().GetSomeoneQuestCount(ProfileGame::kQuestSpin); }
    // Runs 0.05 s steps until the spin ends (at most `limit`), the angles seen after each.
    std::vector<double> runSpin(Zhuanpan& wheel, int limit = 2000) {
        std::vector<double> angles{wheel.angle()};
        for (int i = 0; i < limit && wheel.spinning(); ++i) {
            frames(3);
            angles.push_back(wheel.angle());
        }
        return angles;
    }
};

TEST_F(ZhuanpanTest, CellsShowTheWheelTableInKeyOrder) {
    Zhuanpan* wheel = openWheel();
    ASSERT_NE(wheel, nullptr);
    auto* ring = wheel->getChild<Zhuanquan>("item1");
    ASSERT_NE(ring, nullptr);
    const auto& keys = game().GetTurntableKeyList();
    ASSERT_EQ(keys.size(), 8u);
    struct Case {
        int cell;
        std::string name, amount, picture;
    };
    for (const Case& c : std::vector<Case>{{1, "金币", "x50", "ui://Activity/501"},
                                           {3, "红包", "0.1元", "ui://Activity/503"},
                                           {7, "大红包", "0.3元", "ui://Activity/503"},
                                           {8, "加速剂礼包", "x3", "ui://Activity/504"}}) {
        auto* cell = ring->getChild<ZhuanpanCell>("item" + std::to_string(c.cell));
        ASSERT_NE(cell, nullptr) << c.cell;
        EXPECT_EQ(cell->key(), keys[c.cell - 1]);
        EXPECT_EQ(label(cell, "n2"), c.name);
        EXPECT_EQ(label(cell, "n3"), c.amount);
        EXPECT_EQ(cell->getChild<GLoader>("n1")->url(), c.picture);
    }
    EXPECT_EQ(label(wheel, "n21"), "5");
    EXPECT_EQ(label(wheel, "n19"), "抽奖");
}

TEST_F(ZhuanpanTest, WeightedDrawPicksTheFirstRowWhoseRunningSumReachesTheDraw) {
    Zhuanpan* wheel = openWheel();
    ASSERT_NE(wheel, nullptr);
    ASSERT_EQ(game().TurntableMaxNum(), 100);  // weights 24 18 10 16 12 8 2 10
    struct Case {
        int64_t r;
        int index;
    };
    for (const Case& c : std::vector<Case>{{1, 1},
                                           {24, 1},
                                           {25, 2},
                                           {42, 2},
                                           {43, 3},
                                           {88, 6},
                                           {89, 7},
                                           {90, 7},
                                           {91, 8},
                                           {100, 8}}) {
        random->draws.push_back(c.r);
        const auto draw = wheel->RewardResult();
        ASSERT_TRUE(draw) << c.r;
        EXPECT_EQ(draw->index, c.index) << "r = " << c.r;
        EXPECT_EQ(draw->key, game().GetTurntableKeyList()[c.index - 1]);
        EXPECT_EQ(draw->row.value("DutyID", 0), draw->key);
    }
    EXPECT_EQ(random->ranges.back(), (std::pair<int64_t, int64_t>{1, 100}));
}

TEST_F(ZhuanpanTest, SpinSpeedsUpSlowsDownAndStopsExactlyOnTheDrawnSector) {
    Zhuanpan* wheel = openWheel();
    ASSERT_NE(wheel, nullptr);
    random->draws.push_back(60);  // row 4: 53 to 68
    tap(wheel->getChild("n19"));
    ASSERT_TRUE(wheel->spinning());
    // The ticket and the quest step are taken as the wheel starts; the button says it is busy.
    EXPECT_EQ(spins(), 1);
    EXPECT_EQ(tickets(), 4);
    EXPECT_EQ(label(wheel, "n21"), "4");
    EXPECT_EQ(label(wheel, "n19"), "转动中…");
    const double target = Zhuanpan::targetAngle(4);
    EXPECT_EQ(target, 3240 + 5 * 45);

    const std::vector<double> angles = runSpin(*wheel);
    ASSERT_FALSE(wheel->spinning());
    EXPECT_LT(angles.front(), 1) << "the tap's frame has only just started the turn";
    // 0.05 s samples: a turn of 5 to 6 s that never runs backwards or past the target,
    // faster and faster up to the middle, then slower and slower.
    const double spinSeconds = 0.05 * static_cast<double>(angles.size() - 1);
    EXPECT_GE(spinSeconds, 5);
    EXPECT_LE(spinSeconds, 6);
    std::vector<double> stepSizes;
    for (size_t i = 1; i < angles.size(); ++i) {
        stepSizes.push_back(angles[i] - angles[i - 1]);
        ASSERT_GE(stepSizes.back(), 0) << "step " << i;
        EXPECT_LE(angles[i], target);
    }
    const size_t fastest = std::max_element(stepSizes.begin(), stepSizes.end()) - stepSizes.begin();
    EXPECT_NEAR(static_cast<double>(fastest), stepSizes.size() / 2.0, 2);
    for (size_t i = 1; i < stepSizes.size(); ++i) {
        if (i + 1 < fastest) {
            EXPECT_GT(stepSizes[i], stepSizes[i - 1]) << "step " << i;
        }
        if (i > fastest + 1) {
            EXPECT_LT(stepSizes[i], stepSizes[i - 1]) << "step " << i;
        }
    }
    EXPECT_GT(stepSizes[fastest], 60) << "nine turns and more in the time";
    EXPECT_EQ(angles.back(), target);
    EXPECT_FLOAT_EQ(wheel->getChild("item1")->rotation(), static_cast<float>(target));
    EXPECT_EQ(tickets(), 4);
    EXPECT_EQ(spins(), 1);
    EXPECT_EQ(label(wheel, "n21"), "4");
    EXPECT_EQ(label(wheel, "n19"), "抽奖");

    // The popup comes half a second after the stop, with the drawn row; its close turns the
    // wheel back.
    EXPECT_EQ(rewardPopup(), nullptr);
    seconds(0.4);
    EXPECT_EQ(rewardPopup(), nullptr);
    seconds(0.2);
    const Tanchuang3Args* popup = rewardPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->rewardData.value("Rewardname", ""), "加速剂");
    EXPECT_EQ(popup->rewardData.value("TypeNum", 0), 4);
    EXPECT_EQ(popup->rewardData.value("Level", 0), 2);
    EXPECT_EQ(game().GetNumInWarehouseListByTypeAndId(Enum::Warehouse::Accelerator,
                                                      ProfileGame::kAcceleratorItemId),
              5 + 2);
    ASSERT_TRUE(popup->callFunc);
    popup->callFunc();
    EXPECT_EQ(wheel->getChild("item1")->rotation(), 0);
    EXPECT_EQ(wheel->angle(), 0);
}

// A tap on the main button while the wheel turns changes nothing: no new draw, no second
// count of the spin quest, no second ticket; the spin ends on its first draw.
TEST_F(ZhuanpanTest, TapsDuringASpinAreIgnoredAndTheSpinCountsOnce) {
    Zhuanpan* wheel = openWheel();
    ASSERT_NE(wheel, nullptr);
    random->draws = {1, 100};
    tap(wheel->getChild("n19"));
    seconds(1);
    ASSERT_TRUE(wheel->spinning());
    const double before = wheel->angle();
    EXPECT_GT(before, 100);
    tap(wheel->getChild("n19"));
    tap(wheel->getChild("n19"));
    EXPECT_GT(wheel->angle(), before) << "the same spin turns on";
    EXPECT_EQ(spins(), 1);
    EXPECT_EQ(tickets(), 4);
    runSpin(*wheel);
    EXPECT_EQ(wheel->angle(), Zhuanpan::targetAngle(1));
    EXPECT_EQ(tickets(), 4);
    EXPECT_EQ(spins(), 1);
    seconds(0.6);
    ASSERT_NE(rewardPopup(), nullptr);
    EXPECT_EQ(rewardPopup()->rewardData.value("Rewardname", ""), "金币");
}

// Closing half-way (the × or Back) cannot save the ticket of a spin slowing on a poor prize:
// the spin was paid as it started, and its prize shows as the wheel closes.
TEST_F(ZhuanpanTest, ClosingDuringASpinPaysItsPrizeAndSpendsOneTicket) {
    for (const bool byBack : {false, true}) {
        SCOPED_TRACE(byBack ? "Back" : "the close button");
        game().ChangeRotateTurntableCount(5 - tickets());
        const int64_t spinsBefore = spins();
        const int64_t accelerators = game().GetNumInWarehouseListByTypeAndId(
            Enum::Warehouse::Accelerator, ProfileGame::kAcceleratorItemId);
        Zhuanpan* wheel = openWheel();
        ASSERT_NE(wheel, nullptr);
        random->draws = {60};  // row 4: two accelerators
        tap(wheel->getChild("n19"));
        seconds(1);
        ASSERT_TRUE(wheel->spinning());
        ASSERT_LT(wheel->angle(), Zhuanpan::targetAngle(4));
        if (byBack)
            UIManage().pressBack();
        else
            tap(wheel->getChild("n15"));
        seconds(0.1);
        EXPECT_FALSE(isOpen("Zhuanpan"));
        const Tanchuang3Args* popup = rewardPopup();
        ASSERT_NE(popup, nullptr) << "the prize shows as the wheel closes";
        EXPECT_EQ(popup->rewardData.value("Rewardname", ""), "加速剂");
        EXPECT_EQ(tickets(), 4);
        EXPECT_EQ(spins(), spinsBefore + 1);
        EXPECT_EQ(game().GetNumInWarehouseListByTypeAndId(Enum::Warehouse::Accelerator,
                                                          ProfileGame::kAcceleratorItemId),
                  accelerators + 2);
        // Its close runs the callback on a wheel that is gone: nothing to turn.
        tap(UIManage().topWindow("Tanchuang3")->getChild("n4"));
        seconds(20);
        EXPECT_FALSE(isOpen("Tanchuang3"));
        EXPECT_EQ(tickets(), 4) << "nothing more is taken";
        EXPECT_EQ(Service<Scheduler>::get().pending(), 0u);
    }
}

TEST_F(ZhuanpanTest, RewardOfAFinishedSpinComesEvenWhenTheWheelClosesBeforeIt) {
    Zhuanpan* wheel = openWheel();
    ASSERT_NE(wheel, nullptr);
    random->draws = {1};
    tap(wheel->getChild("n19"));
    runSpin(*wheel);
    ASSERT_EQ(tickets(), 4);
    tap(wheel->getChild("n15"));
    seconds(1);
    EXPECT_FALSE(isOpen("Zhuanpan"));
    const Tanchuang3Args* popup = rewardPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->rewardData.value("Rewardname", ""), "金币");
    popup->callFunc();  // the wheel is gone: nothing to turn
}

TEST_F(ZhuanpanTest, WithoutTicketsTheButtonOffersAVideoForFiveMore) {
    game().ChangeRotateTurntableCount(-5);
    Zhuanpan* wheel = openWheel();
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(label(wheel, "n21"), "0");
    EXPECT_EQ(label(wheel, "n19"), "领取5张转盘券");

    tap(wheel->getChild("n19"));
    EXPECT_EQ(videoRequests(), 1);
    EXPECT_FALSE(wheel->spinning());
    answerVideo(1);  // refused: nothing granted
    EXPECT_EQ(tickets(), 0);
    EXPECT_EQ(label(wheel, "n19"), "领取5张转盘券");

    tap(wheel->getChild("n19"));
    answerVideo(0);
    EXPECT_EQ(tickets(), 5);
    EXPECT_EQ(label(wheel, "n21"), "5");
    EXPECT_EQ(label(wheel, "n19"), "抽奖");
    EXPECT_EQ(spins(), 0);  // a video is no spin
}

TEST_F(ZhuanpanTest, OpeningInANewTicketWindowShowsTheRefill) {
    game().ChangeRotateTurntableCount(-3);  // 2 left, at 08:00
    clock->advance(4 * kHour - 60);         // 11:59
    Zhuanpan* wheel = openWheel();
    EXPECT_EQ(label(wheel, "n21"), "2");
    tap(wheel->getChild("n15"));
    seconds(1);
    clock->advance(60);  // 12:00: window 2
    wheel = openWheel();
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(label(wheel, "n21"), "5");
}

}  // namespace
}  // namespace acre::test
