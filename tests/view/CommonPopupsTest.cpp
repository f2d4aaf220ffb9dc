// The common popups opened through the window manager on a GameScene and tapped as a player
// would: what each shows, which action each button runs, that each closes, and that the
// reward popup shows what an action paid without crediting anything itself.
#include "CommonViewFixture.h"
#include "model/cfg2profile/auto/Cfg2Profile_Farm_Plant.h"
#include "ui/Controller.h"
#include "ui/GButton.h"
#include "ui/GLoader.h"
#include "view/common/Piaozi.h"
#include "view/common/PopupArgs.h"
#include "view/common/Tanchuang.h"
#include "view/common/Tanchuang2.h"
#include "view/common/Tanchuang3.h"

namespace acre::test {
namespace {

class CommonPopupsTest : public CommonViewFixture {
  protected:
    void SetUp() override {
        CommonViewFixture::SetUp();
        startGame();
    }
    // An offer record whose actions count their runs.
    TanchuangArgs offer(int page, std::string btnStr1, std::string tipStr = "") {
        TanchuangArgs a;
        a.selectIndex = page;
        a.title = "免费种子";
        a.url = "ui://Common/4002";
        a.btnStr1 = std::move(btnStr1);
        a.btnStr2 = "金币种植";
        a.tipStr = std::move(tipStr);
        a.callFunc1 = [this] { ++first; };
        a.callFunc2 = [this] { ++second; };
        return a;
    }
    // Taps `button` of the open popup `name` and lets the closing animation end.
    void press(const std::string& name, const std::string& button) {
        auto* popup = UIManage().topWindow(name);
        ASSERT_NE(popup, nullptr);
        tap(at(popup, button));
        run(0.5);
    }
    int first = 0;
    int second = 0;
};

// Back presses the close button of the topmost popup, with exactly that button's effect: the
// reward popup's runs its action, the offer popup's runs none. A floating tip has no close
// button and lets Back through; with nothing left to close, Back goes to the host.
TEST_F(CommonPopupsTest, BackPressesTheTopmostPopupsCloseButton) {
    open<Tanchuang>("Common", "Tanchuang", ViewArgs::of(offer(1, "看视频领取")));
    int rewardRuns = 0;
    Tanchuang3Args reward;
    reward.rewardData = {{"TypeNum", 1}, {"Level", 5}, {"Rewardname", "金币"}};
    reward.callFunc = [&rewardRuns] { ++rewardRuns; };
    open("Common", "Tanchuang3", ViewArgs::of(reward));
    game().ShowTips("你好");
    frame();
    EXPECT_EQ(windowNames(),
              (std::vector<std::string>{"MainGame", "Tanchuang", "Tanchuang3", "Piaozi"}));

    UIManage().pressBack();
    run(0.5);
    EXPECT_EQ(rewardRuns, 1);
    EXPECT_FALSE(isOpen("Tanchuang3"));
    EXPECT_TRUE(isOpen("Tanchuang"));

    UIManage().pressBack();
    run(0.5);
    EXPECT_FALSE(isOpen("Tanchuang"));
    EXPECT_EQ(first + second, 0) << "the offer's close button runs no action";

    const auto backs = [this] {
        return std::count_if(host->calls.begin(), host->calls.end(),
                             [](const auto& call) { return call.first == "onBackPressed"; });
    };
    EXPECT_EQ(backs(), 0);
    UIManage().pressBack();
    EXPECT_EQ(backs(), 1);
}

TEST_F(CommonPopupsTest, OfferPopupShowsTheButtonsOfItsPageAndRunsTheirActions) {
    struct Case {
        int page;
        std::string btnStr1;
        std::vector<std::string> shown;  // action buttons shown
        std::string pressed;             // then tapped
        int first, second;               // runs of callFunc1 and callFunc2 after it
    } cases[] = {
        {0, "看视频领取", {"n2"}, "n2", 1, 0},
        {1, "看视频领取", {"n2", "n3"}, "n2", 1, 0},
        {1, "看视频领取", {"n2", "n3"}, "n3", 0, 1},
        {1, "", {"n3"}, "n3", 0, 1},  // an empty first label leaves only the second button
        {2, "知道了", {"n4"}, "n4", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("page " + std::to_string(c.page) + " pressing " + c.pressed);
        first = second = 0;
        auto* popup =
            open<Tanchuang>("Common", "Tanchuang", ViewArgs::of(offer(c.page, c.btnStr1)));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getController("c1")->selectedIndex(), c.page);
        EXPECT_EQ(text(popup, "txt_title"), "免费种子");
        EXPECT_EQ(dynamic_cast<GLoader*>(at(popup, "n6"))->url(), "ui://Common/4002");
        for (const char* button : {"n2", "n3", "n4"}) {
            const bool expected = std::count(c.shown.begin(), c.shown.end(), button) > 0;
            EXPECT_EQ(visible(at(popup, button)), expected) << button;
        }
        const std::string label = c.page == 2 ? "n4" : "n2";
        if (!c.btnStr1.empty()) {
            EXPECT_EQ(dynamic_cast<GButton*>(at(popup, label))->title(), c.btnStr1);
        }
        if (c.page == 1) {
            EXPECT_EQ(dynamic_cast<GButton*>(at(popup, "n3"))->title(), "金币种植");
        }
        EXPECT_FALSE(visible(at(popup, "n7")));  // no tip
        press("Tanchuang", c.pressed);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
        EXPECT_FALSE(isOpen("Tanchuang"));
    }
}

TEST_F(CommonPopupsTest, ClosingAPopupRunsNothing) {
    open("Common", "Tanchuang", ViewArgs::of(offer(1, "看视频领取")));
    tap(at(UIManage().topWindow("Tanchuang"), "n6"));  // the picture does nothing
    EXPECT_TRUE(isOpen("Tanchuang"));
    press("Tanchuang", "n1");
    open("Common", "Tanchuang2", ViewArgs::of(offer(0, "我知道了")));
    press("Tanchuang2", "n1");
    EXPECT_EQ(first + second, 0);
    EXPECT_EQ(windowNames(), std::vector<std::string>{"MainGame"});
}

TEST_F(CommonPopupsTest, AcknowledgementPopupRunsItsOneAction) {
    auto* popup = open("Common", "Tanchuang2", ViewArgs::of(offer(1, "我知道了", "每天都能领")));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(text(popup, "txt_title"), "免费种子");
    EXPECT_EQ(dynamic_cast<GButton*>(at(popup, "n4"))->title(), "我知道了");
    EXPECT_TRUE(visible(at(popup, "n7")));
    EXPECT_EQ(text(popup, "n7"), "每天都能领");
    press("Tanchuang2", "n4");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(isOpen("Tanchuang2"));
}

TEST_F(CommonPopupsTest, ActionsMayBeMissingAndThePopupStillCloses) {
    TanchuangArgs bare;
    bare.selectIndex = 1;
    bare.btnStr1 = "看视频";
    bare.btnStr2 = "算了";
    open("Common", "Tanchuang", ViewArgs::of(bare));
    press("Tanchuang", "n3");
    EXPECT_FALSE(isOpen("Tanchuang"));
    open("Common", "Tanchuang3", ViewArgs::of(Tanchuang3Args{}));
    press("Tanchuang3", "n4");
    EXPECT_FALSE(isOpen("Tanchuang3"));
}

struct RewardCase {
    const char* what;
    int typeNum;
    int level;
    std::string shown;  // txt_1
    bool picture;       // item_1 shows something
    friend void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.what; }
};

class RewardPopupTest : public CommonPopupsTest,
                        public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardPopupTest, ShowsTheRewardAndCreditsNothing) {
    const RewardCase& c = GetParam();
    const int64_t coins = game().GetGoldCoinNum();
    const int64_t tenths = game().GetRedEnvelopesNum();
    auto accelerators = [] {
        return game().GetNumInWarehouseListByTypeAndId(Enum::Warehouse::Accelerator,
                                                       ProfileGame::GetAcceleratorId());
    };
    const int64_t acceleratorsBefore = accelerators();
    Tanchuang3Args reward;
    reward.rewardData = {{"TypeNum", c.typeNum}, {"Level", c.level}, {"Rewardname", c.what}};
    int runs = 0;
    reward.callFunc = [&runs] { ++runs; };
    auto* popup = open("Common", "Tanchuang3", ViewArgs::of(reward));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(text(popup, "txt_title"), "恭喜获得");
    EXPECT_EQ(dynamic_cast<GButton*>(at(popup, "n4"))->title(), "开心收下");
    EXPECT_EQ(popup->getController("c1")->selectedIndex(), 0);
    EXPECT_EQ(text(popup, "txt_1"), c.shown);
    EXPECT_EQ(!dynamic_cast<GLoader*>(at(popup, "item_1"))->url().empty(), c.picture);
    EXPECT_FALSE(visible(at(popup, "n7")));
    // The action that opened it has paid already (PlayerActionsTest).
    auto nothingCredited = [&] {
        EXPECT_EQ(game().GetGoldCoinNum(), coins);
        EXPECT_EQ(game().GetRedEnvelopesNum(), tenths);
        EXPECT_EQ(accelerators(), acceleratorsBefore);
    };
    nothingCredited();
    press("Tanchuang3", c.typeNum % 2 ? "n4" : "n1");  // either button
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(isOpen("Tanchuang3"));
    nothingCredited();
}

INSTANTIATE_TEST_SUITE_P(Kinds, RewardPopupTest,
                         ::testing::Values(RewardCase{"金币", 1, 50, "金币  50", true},
                                           RewardCase{"红包", 3, 5, "红包  0.5元", true},
                                           RewardCase{"大红包", 3, 30, "大红包  3元", true},
                                           RewardCase{"加速剂", 4, 2, "加速剂  2", true},
                                           RewardCase{"神秘礼物", 7, 9, "神秘礼物  9", false}),
                         [](const auto& test) {
                             return "TypeNum" + std::to_string(test.param.typeNum) + "_" +
                                    std::to_string(test.param.level);
                         });

TEST_F(CommonPopupsTest, SeedRewardFillsOneSlotPerPaidSeedAndSaysWhereEachGrows) {
    // The places of the seeds an action paid (an open plot, a closed one, the open one again);
    // the slots name the seeds, the tip says once for each kind where it grows.
    const std::vector<int64_t> paid = {80002, 80007, 80002};
    const std::vector<std::string> names = {"胡萝卜种子", "草莓种子", "胡萝卜种子"};
    const std::vector<std::string> tips = {"种子已放入仓库\n胡萝卜种子：点胡萝卜地免费种下",
                                           "种子已放入仓库\n胡萝卜种子：点胡萝卜地免费种下\n"
                                           "草莓种子：种在草莓地，解锁它要6000金币",
                                           "种子已放入仓库\n胡萝卜种子：点胡萝卜地免费种下\n"
                                           "草莓种子：种在草莓地，解锁它要6000金币"};
    for (int seeds = 1; seeds <= 3; ++seeds) {
        SCOPED_TRACE(std::to_string(seeds) + " seeds");
        int64_t before = 0;
        for (const auto& item : game().GetWarehouseListByType(Enum::Warehouse::Seed))
            before += item.num;
        Tanchuang3Args reward;
        reward.rewardData = {{"TypeNum", 2}, {"Level", seeds}, {"Rewardname", "种子"}};
        reward.paid.seeds.assign(paid.begin(), paid.begin() + seeds);
        reward.tipStr = "种子已放入仓库";
        auto* popup = open("Common", "Tanchuang3", ViewArgs::of(reward));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getController("c1")->selectedIndex(), seeds - 1);
        for (int i = 1; i <= 3; ++i) {
            const std::string slot = std::to_string(i);
            EXPECT_EQ(visible(at(popup, "item_" + slot)), i <= seeds) << slot;
            if (i > seeds) continue;
            EXPECT_EQ(text(popup, "txt_" + slot), names[i - 1] + "  1");
            EXPECT_EQ(dynamic_cast<GLoader*>(at(popup, "item_" + slot))->url(),
                      game().GetWarehouseSeedPicture(paid[i - 1]));
        }
        EXPECT_TRUE(visible(at(popup, "n7")));
        EXPECT_EQ(text(popup, "n7"), tips[seeds - 1]);
        int64_t after = 0;
        for (const auto& item : game().GetWarehouseListByType(Enum::Warehouse::Seed))
            after += item.num;
        EXPECT_EQ(after, before);  // paid by the action, not by the popup
        press("Tanchuang3", "n4");
    }
}

TEST_F(CommonPopupsTest, TwoFloatingTipsFloatAtOnceAndCloseByThemselves) {
    game().ShowTips("金币不足");
    frame();
    game().ShowTips("订单需要的白菜已经够了");
    frame();
    std::vector<std::string> texts;
    for (BaseWindow* w : UIManage().openWindows())
        if (auto* tip = dynamic_cast<Piaozi*>(w)) texts.push_back(text(tip, "n0"));
    EXPECT_EQ(texts, (std::vector<std::string>{"金币不足", "订单需要的白菜已经够了"}));
    // No modal layer under a tip: the screen below still takes taps.
    EXPECT_FALSE(visible(scene->modalLayer()));
    run(3);
    EXPECT_EQ(windowNames(), std::vector<std::string>{"MainGame"});
}

// Three tips in quick succession: each newer one moves the older ones up, so no bubble ever
// lies over another while they rise and fade.
TEST_F(CommonPopupsTest, NewerTipsPushOlderOnesUpSoNoneCoversAnother) {
    std::vector<WeakRef<GObject>> bubbles;
    for (const char* text : {"一", "二", "三"}) {
        game().ShowTips(text);
        frame();
        bubbles.push_back(UIManage().topWindow("Piaozi")->getChild("n1")->weak());
        run(0.1);
    }
    for (int step = 0; step < 60; ++step) {
        for (size_t i = 0; i + 1 < bubbles.size(); ++i) {
            GObject* older = bubbles[i].get();
            GObject* newer = bubbles[i + 1].get();
            if (!older || !newer || !visible(older) || !visible(newer)) continue;
            const float olderBottom = older->localToGlobal({0, older->height()}).y;
            EXPECT_LE(olderBottom, newer->localToGlobal({0, 0}).y + 0.5f)
                << "tip " << i << " over tip " << i + 1 << " at frame " << step;
        }
        frame();
    }
}

}  // namespace
}  // namespace acre::test
