// The main screen over the real packages: the start-up with and without the host, the
// exchange reports, the rain cloud and its rest, the quest panel's slide, the music switch and
// the harvest animation.
#include "engine/HeadlessScreen.h"
#include "framework/GameConfig.h"
#include "framework/manager/EventManager.h"
#include "model/profile/ProfileSound.h"
#include "model/signal/SignalGamePlay.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "ui/GButton.h"
#include "view/main/FarmFixture.h"

namespace acre::test {
namespace {

using Enum::PlaceType;
using Enum::PlantAdType;

class MainGameTest : public FarmFixture {
  protected:
    void TearDown() override {
        FarmFixture::TearDown();
        gameConfig().erase("USESDK");
    }

    void hostStart() {
        gameConfig()["USESDK"] = true;
        UIManage()._hideLoadingCallback = [this] { ++hidden; };
        main();
    }
    void answerInit(const nlohmann::json& answer) {
        nlohmann::json a = answer;
        a["action"] = "initsdk";
        sdk().OnSDKCallBack(a.dump());
    }
    int calls(const std::string& method) const {
        return static_cast<int>(std::count(host->calls.begin(), host->calls.end(), method));
    }
    int hidden = 0;
};

TEST_F(MainGameTest, WithoutTheHostTheScreenStartsAtOnceFromTheLocalRecord) {
    UIManage()._hideLoadingCallback = [this] { ++hidden; };
    openMain();
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(calls("initSdk"), 0);
    EXPECT_EQ(page(cell(1)), 2);
    EXPECT_EQ(UIManage().getViewData("GuideLayer"), nullptr) << "the record is past the tutorial";
}

TEST_F(MainGameTest, AHostThatIsNotReadyLeavesTheScreenUnstarted) {
    for (const nlohmann::json& answer :
         {nlohmann::json::object(), nlohmann::json{{"result", false}}}) {
        SCOPED_TRACE(answer.dump());
        if (!UIManage().getViewData("MainGame")) hostStart();
        answerInit(answer);
        wait(0.5);
        EXPECT_EQ(hidden, 0);
        EXPECT_EQ(calls("loadRewardedVideoAd"), 0);
        EXPECT_EQ(page(cell(3)), 0) << "the field is not filled";
    }
}

TEST_F(MainGameTest, TheHostAnswerStartsTheScreenATenthOfASecondLaterWithItsRecord) {
    hostStart();
    EXPECT_EQ(calls("initSdk"), 1);
    nlohmann::json copy = ProfileGame::freshRecord();
    copy["goldCoinNum"] = 777;
    copy["guide"] = 3;
    copy["saveTime"] = clock->now() + 1;
    answerInit({{"result", true}, {"message", copy.dump()}});
    frame();
    EXPECT_EQ(hidden, 0);
    wait(0.15);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(calls("loadRewardedVideoAd"), 1);
    EXPECT_EQ(calls("loadAInterstitial"), 1);
    EXPECT_EQ(calls("SendSDKC2f"), 7);
    EXPECT_EQ(game().GetGoldCoinNum(), 777);
    EXPECT_EQ(page(cell(3)), 1);
}

TEST_F(MainGameTest, ExchangeReportsApplyTheFirstFieldPresentAndKeepComing) {
    hostStart();
    answerInit({{"result", true}, {"message", ""}});
    wait(0.15);
    game().UpdateRedEnvelopesNum(10);
    const int64_t coins = game().GetGoldCoinNum();
    const int64_t accelerators = game().GetNumInWarehouseListByTypeAndId(
        Enum::Warehouse::Accelerator, ProfileGame::GetAcceleratorId());
    auto report = [](nlohmann::json r) {
        r["action"] = "ExchangeCash";
        sdk().OnSDKCallBack(r.dump());
    };
    report({{"exchangeCount", 4}, {"coinCount", 100}});
    EXPECT_EQ(game().GetRedEnvelopesNum(), 6);
    EXPECT_EQ(game().GetGoldCoinNum(), coins);
    report({{"coinCount", 100}, {"quickCount", 2}});
    EXPECT_EQ(game().GetGoldCoinNum(), coins + 100);
    report({{"quickCount", 2}});
    EXPECT_EQ(game().GetNumInWarehouseListByTypeAndId(Enum::Warehouse::Accelerator,
                                                      ProfileGame::GetAcceleratorId()),
              accelerators + 2);
    report({{"coinCount", "lots"}});
    EXPECT_EQ(game().GetGoldCoinNum(), coins + 100);

    // A report nested 100,000 deep crashed in the log line of the refusal.
    LogCapture log;
    sdk().OnSDKCallBack(R"({"action":"ExchangeCash","exchangeCount":)" + std::string(100000, '[') +
                        std::string(100000, ']') + "}");
    EXPECT_TRUE(log.contains("is nested deeper than 64 levels, dropped"));
    EXPECT_EQ(game().GetRedEnvelopesNum(), 6);
    EXPECT_TRUE(sdk().isWaiting(SdkManager::ACTIONS::ExchangeCash));
}

TEST_F(MainGameTest, TheRainCloudAcceleratesRestsAndCountsItsViews) {
    const double end = clock->now() + 1500;
    game().UpdatePlaceDataById(80002, PlaceType::GrowUp, end);
    MainGame& screen = openMain();
    auto* cloud = screen.getChild<GComponent>("n19");
    tap(*cloud);
    BaseWindow* offer = popup("Tanchuang");
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getChild<GTextField>("txt_title")->text(), "所有土地加速20分钟");
    EXPECT_EQ(offer->getChild<GTextField>("n7")->text(), "每天晚上0点重置视频次数(剩余10次)");
    tap(*offer->getChild("n2"));
    wait(0.5);
    answerVideo(1);  // refused: nothing but the word that nothing was paid
    EXPECT_TRUE(screen.cloudClickable());
    EXPECT_EQ(game().UsePlantAdNumByType(PlantAdType::Cloud), 0);
    EXPECT_EQ(tips, std::vector<std::string>{"视频没有看完，这次没有奖励"});
    tips.clear();

    tap(*cloud);
    tap(*popup("Tanchuang")->getChild("n2"));
    wait(0.5);
    answerVideo(0);
    EXPECT_EQ(game().UsePlantAdNumByType(PlantAdType::Cloud), 1);
    EXPECT_DOUBLE_EQ(plot(2).endTime, end - 1200);
    EXPECT_FALSE(screen.cloudClickable());
    EXPECT_EQ(page(*cloud), 1);
    EXPECT_EQ(text(*cloud, "n2"), "0分30秒");
    EXPECT_TRUE(tips.empty());
    tap(*cloud);
    EXPECT_EQ(tips, std::vector<std::string>{"云朵正在慢慢长大"});
    wait(1);
    EXPECT_EQ(tips.back(), "所有地块获得20分钟加速");
    wait(30);
    EXPECT_TRUE(screen.cloudClickable());
    EXPECT_EQ(page(*cloud), 0);

    // No views left: used up, whether resting or not.
    while (game().IsHavePlantAdNum(PlantAdType::Cloud)) game().UpdatePlantAdNum(PlantAdType::Cloud);
    tap(*cloud);
    EXPECT_EQ(tips.back(), "次数已用完");
    EXPECT_EQ(popup("Tanchuang"), nullptr);
}

TEST_F(MainGameTest, TheQuestPanelSlidesInAndOutOnlyWhenAtRest) {
    MainGame& screen = openMain();
    GObject& quests = *screen.getChild("n12");
    GObject& panel = *screen.getChild("n18");
    const float hiddenY = panel.y();
    tap(quests);
    screen.hideQuestPanel();  // while it slides in: nothing
    wait(0.1);
    tap(quests);  // while it slides in: nothing
    wait(0.5);
    EXPECT_TRUE(screen.receiveGoldCoinsState());
    EXPECT_FLOAT_EQ(panel.y(), 180);
    tap(quests);  // shown: nothing
    EXPECT_FLOAT_EQ(panel.y(), 180);
    tap(*dynamic_cast<GComponent&>(panel).getChild("n2"));  // the panel's close button
    wait(0.5);
    EXPECT_FALSE(screen.receiveGoldCoinsState());
    EXPECT_FLOAT_EQ(panel.y(), hiddenY);

    // Back slides the shown panel out as its close button does; then it goes to the host.
    tap(quests);
    wait(0.5);
    UIManage().pressBack();
    wait(0.5);
    EXPECT_FALSE(screen.receiveGoldCoinsState());
    EXPECT_FLOAT_EQ(panel.y(), hiddenY);
    EXPECT_EQ(calls("onBackPressed"), 0);
    UIManage().pressBack();
    EXPECT_EQ(calls("onBackPressed"), 1);
}

// Without the host SDK no host shows its windows: the desktop says where the feature lives.
TEST_F(MainGameTest, HostButtonsOpenHostWindowsAndTheDesktopSaysWhereTheyLive) {
    MainGame& screen = openMain();
    const std::pair<const char*, const char*> buttons[] = {
        {"n11", "每日福利"}, {"n13", "加速器"}, {"n14", "排行榜"}, {"n15", "邀请好友"}};
    for (const auto& [button, title] : buttons) {
        tips.clear();
        tap(*screen.getChild(button));
        EXPECT_EQ(tips, std::vector<std::string>{std::string(title) + "在宿主应用中打开"})
            << button;
    }
    EXPECT_EQ(calls("OpenWindow"), 4);

    tips.clear();
    gameConfig()["USESDK"] = true;
    tap(*screen.getChild("n11"));
    EXPECT_TRUE(tips.empty()) << "a host shows the window itself";
}

TEST_F(MainGameTest, TheBoxNeedsViewsLeft) {
    MainGame& screen = openMain();

    while (game().IsHavePlantAdNum(PlantAdType::Box)) game().UpdatePlantAdNum(PlantAdType::Box);
    tap(*screen.getChild("n5"));
    EXPECT_EQ(tips, std::vector<std::string>{"次数已用完"});
    EXPECT_EQ(window<BaseWindow>("Activity", "BoxMain"), nullptr);
}

// The button's look ("c1": 0 on, 1 off) follows the stored switch, also as the screen is built.
TEST_F(MainGameTest, TheMusicSwitchFlipsTheStoredSwitchAndItsLook) {
    Preferences& prefs = Service<Preferences>::get();
    prefs.setBool(ProfileSound::kSoundSwitchKey, false);
    MainGame& screen = openMain();
    auto& button = *screen.getChild<GComponent>("n4");
    EXPECT_EQ(page(button), 1);
    tap(button);
    EXPECT_TRUE(prefs.getBool(ProfileSound::kSoundSwitchKey, false));
    EXPECT_EQ(page(button), 0);
    tap(button);
    EXPECT_FALSE(prefs.getBool(ProfileSound::kSoundSwitchKey, true));
    EXPECT_EQ(page(button), 1);
}

// The grapes pay 1050 coins: the badge's amount, measured in the real font, stays inside its
// box, and the box inside the badge's bubble.
TEST_F(MainGameTest, TheHarvestBadgeFitsAFourDigitAmount) {
    game().UpdateUnlockPlot(80009);
    game().UpdatePlaceDataById(80009, PlaceType::Mature, clock->now() - 1);
    MainGame& screen = openMain();
    tap(*cell(9).getChild("n2"));
    auto& amount = *screen.getChild<GComponent>("n17")->getChild<GTextField>("n9");
    ASSERT_EQ(amount.text(), "1050");
    test::HeadlessScreen headless(640, 1136);
    ASSERT_TRUE(headless.canvas);
    const SizeF measured = headless.canvas->measureText(amount.text(), amount.style(), 0);
    EXPECT_LE(measured.w, amount.width());
    EXPECT_LE(amount.x() + amount.width(), 190) << "the bubble's rounded end";
}

TEST_F(MainGameTest, TheHarvestBadgeSitsOverThePlotAndThePictureFliesToTheWarehouse) {
    MainGame& screen = openMain();
    auto* badge = screen.getChild<GComponent>("n17");
    GObject& picture = *screen.getChild("n16");
    GObject& warehouse = *screen.getChild("n6");
    auto harvest = [&](int position) {
        game().UpdatePlaceDataById(80000 + position, PlaceType::Mature, clock->now() - 1);
        cell(position).updateView(cell(position).cellArgs());
        tap(*cell(position).getChild("n2"));
    };
    const PointF target{warehouse.x() + warehouse.width() / 2,
                        warehouse.y() + warehouse.height() / 2};

    harvest(2);
    const PointF p = screen.globalToLocal(cell(2).localToGlobal({0, 0}));
    const float w = cell(2).width(), h = cell(2).height();
    EXPECT_FLOAT_EQ(badge->x(), p.x + w / 2 - badge->width() / 2);
    EXPECT_FLOAT_EQ(badge->y(), p.y + h / 2 - badge->height());
    EXPECT_EQ(text(*badge, "n8"), "1");
    EXPECT_EQ(text(*badge, "n9"), "55");
    EXPECT_TRUE(picture.visible());
    EXPECT_EQ(screen.getChildIndex(&picture), screen.numChildren() - 1);

    // A second harvest half-way restarts the flight from its plot; it still ends at the
    // warehouse, and the first flight's end does not hide the picture on the way.
    wait(0.5);
    harvest(1);
    const PointF q = screen.globalToLocal(cell(1).localToGlobal({0, 0}));
    EXPECT_NEAR(picture.x(), q.x + cell(1).width() / 2, 20);
    wait(0.6);
    EXPECT_TRUE(picture.visible());
    wait(0.5);
    EXPECT_FALSE(picture.visible());
    EXPECT_FLOAT_EQ(picture.x(), target.x);
    EXPECT_FLOAT_EQ(picture.y(), target.y);
    wait(1);
    EXPECT_FLOAT_EQ(badge->x(), screen.width() + 100) << "parked out of sight after its show";
}

// Below a notch the main screen is moved down and shortened: its bottom row moves up with the
// bottom edge and stays whole on the screen, clear of the field.
TEST_F(MainGameTest, WithANotchTheBottomRowStaysOnTheScreen) {
    setDisplayMetrics(DisplayMetrics::fromDesignSize({}, 44));
    GComponent& screen = openMain();
    ASSERT_EQ(screen.position(), (PointF{0, 44}));
    ASSERT_EQ(screen.size(), (SizeF{640, 1092}));
    const float fieldBottom = screen.getChild("n9")->localToGlobal({0, 556}).y;
    for (const char* name : {"n6", "lab_n6", "n5", "lab_n5", "n10", "n12", "n11", "n13"}) {
        SCOPED_TRACE(name);
        const GObject& child = *screen.getChild(name);
        const PointF top = child.localToGlobal({0, 0});
        const PointF bottom = child.localToGlobal({child.width(), child.height()});
        EXPECT_GE(top.y, fieldBottom);
        EXPECT_GE(top.x, 0);
        EXPECT_LE(bottom.x, 640);
        EXPECT_LE(bottom.y, 1136);
    }
    // As far from the bottom of the screen as without a notch.
    EXPECT_EQ(screen.getChild("n10")->localToGlobal({0, 0}).y, 994);
}

}  // namespace
}  // namespace acre::test
