// The plot cells over the real main screen: the look of each plot, how a refresh and the
// countdown end growing, the tutorial's hold on illness, and every tap road with its popup
// texts and what the record holds afterwards.
#include "framework/manager/EventManager.h"
#include "model/signal/SignalGamePlay.h"
#include "ui/GButton.h"
#include "ui/GLoader.h"
#include "view/guide/GuideLayer.h"
#include "view/main/FarmFixture.h"
#include "view/main/MainGame.h"
#include "view/main/MainTips.h"

namespace acre::test {
namespace {

using Enum::PlaceType;
using Enum::PlantAdType;
using Enum::Warehouse;

constexpr int64_t kPlace1 = 80001, kPlace2 = 80002, kPlace3 = 80003;
constexpr int64_t kAccelerator = 4002;

class MainLandCellTest : public FarmFixture {
  protected:
    void setCoins(int64_t coins) { game().UpdateGoldCoinNum(coins - game().GetGoldCoinNum()); }
    void emptyWarehouse() {
        for (Warehouse s : {Warehouse::Fruit, Warehouse::Seed, Warehouse::Accelerator})
            while (!game().GetWarehouseListByType(s).empty()) {
                const WarehouseItem last = game().GetWarehouseListByType(s).back();
                game().UpdateWarehouseList(s, last.id, -last.num);
            }
    }
    void useAllViews(PlantAdType kind) {
        while (game().IsHavePlantAdNum(kind)) game().UpdatePlantAdNum(kind);
    }
    void tapTip(int position) { tap(*cell(position).getChild("n2")); }
    static std::string title(GComponent& popup, const char* child) {
        if (auto* b = dynamic_cast<GButton*>(popup.getChild(child))) return b->title();
        return popup.getChild<GTextField>(child)->text();
    }
    static bool shown(GComponent& popup, const char* child) {
        return popup.getChild(child)->shown();
    }
    // Taps a button of the open popup and lets it close.
    void press(const std::string& item, const char* button) {
        BaseWindow* p = popup(item);
        ASSERT_NE(p, nullptr) << item;
        tap(*p->getChild(button));
        wait(0.5);
    }
};

TEST_F(MainLandCellTest, FreshFieldShowsOpenPlotsTheNextForSaleAndTheRestLocked) {
    openMain();
    EXPECT_EQ(page(cell(1)), 2);
    EXPECT_EQ(page(cell(2)), 2);
    EXPECT_EQ(page(cell(3)), 1);
    EXPECT_EQ(text(cell(3), "n7"), "300");
    EXPECT_EQ(text(cell(3), "n8"), "解锁玉米");
    for (int i = 4; i <= 9; ++i) EXPECT_EQ(page(cell(i)), 0) << i;
}

TEST_F(MainLandCellTest, BuyingWithExactlyThePriceOpensThePlotAndPutsTheNextOnSale) {
    setCoins(300);
    openMain();
    tap(*cell(3).getChild("n5"));
    EXPECT_EQ(game().GetGoldCoinNum(), 0);
    EXPECT_TRUE(game().CheckUnlockPlaceById(kPlace3));
    EXPECT_EQ(page(cell(3)), 2);
    EXPECT_EQ(page(cell(4)), 1);
    EXPECT_EQ(text(cell(4), "n7"), "800");
}

TEST_F(MainLandCellTest, BuyingWithTooFewCoinsOffersQuestsAndChangesNothing) {
    setCoins(299);
    openMain();
    tap(*cell(3).getChild("n5"));
    BaseWindow* offer = popup("Tanchuang");
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(page(*offer), 2);
    EXPECT_EQ(title(*offer, "txt_title"), "金币不足，完成任务");
    EXPECT_EQ(title(*offer, "n4"), "做任务得金币");
    EXPECT_EQ(text(*offer, "n7"), "解锁要300金币，你现在有299金币") << "the price and the balance";
    press("Tanchuang", "n4");
    EXPECT_EQ(game().GetGoldCoinNum(), 299);
    EXPECT_FALSE(game().CheckUnlockPlaceById(kPlace3));
    EXPECT_EQ(page(cell(3)), 1);
}

TEST_F(MainLandCellTest, TheLastSeedSowsWithoutPopupAndLeavesTheWarehouse) {
    emptyWarehouse();
    game().UpdateWarehouseList(Warehouse::Seed, kPlace1, 1);
    openMain();
    tapTip(1);
    EXPECT_EQ(popup("Tanchuang"), nullptr);
    EXPECT_EQ(plot(1).state, PlaceType::GrowUp);
    EXPECT_DOUBLE_EQ(plot(1).endTime, clock->now() + game().GetTimeNumByGrowUp(10001));
    EXPECT_TRUE(game().GetWarehouseListByType(Warehouse::Seed).empty());
    EXPECT_EQ(game().GetSomeoneQuestCount(ProfileGame::kQuestSow), 1);
    EXPECT_EQ(page(cell(1)), 3);
    EXPECT_TRUE(cell(1).counting());
    EXPECT_EQ(text(cell(1), "txt_time"), "10分0秒");
}

// Without the video the buy button stands alone in the middle, with its coin, and the tip
// gives the sowing's facts; the next plant's popup (with the video) lays the two out again.
TEST_F(MainLandCellTest, SowingPopupWithoutVideoShowsOnlyTheBuyButtonAndTheFacts) {
    emptyWarehouse();
    openMain();
    tapTip(1);
    BaseWindow* offer = popup("Tanchuang");
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(page(*offer), 1);
    EXPECT_EQ(title(*offer, "txt_title"), "生产白菜");
    EXPECT_FALSE(shown(*offer, "n2"));
    EXPECT_EQ(text(*offer, "n7"), "生长10分钟，收获30金币");
    EXPECT_EQ(title(*offer, "n3"), "10  购买");
    GObject& buy = offer->child<GObject>("n3");
    GObject& coin = offer->child<GObject>("n9");
    const float alone = buy.y();
    EXPECT_TRUE(shown(*offer, "n9"));
    EXPECT_LT(alone, 480);  // moved up into the video button's half
    EXPECT_GT(coin.y(), alone);
    EXPECT_LT(coin.y() + coin.height(), alone + buy.height());

    press("Tanchuang", "n1");
    setCoins(300);
    tap(*cell(3).getChild("n5"));
    tapTip(3);
    BaseWindow* again = popup("Tanchuang");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(shown(*again, "n2"));
    EXPECT_EQ(again->child<GObject>("n3").y(), 480);
}

TEST_F(MainLandCellTest, BuyingASowingPaysOrSaysTooFewCoins) {
    emptyWarehouse();
    struct Case {
        int64_t coins;
        bool sown;
    };
    for (const Case c : {Case{9, false}, Case{10, true}}) {
        SCOPED_TRACE(c.coins);
        setCoins(c.coins);
        if (!UIManage().getViewData("MainGame")) openMain();
        tips.clear();
        tapTip(1);
        press("Tanchuang", "n3");
        EXPECT_EQ(plot(1).state, c.sown ? PlaceType::GrowUp : PlaceType::Free);
        EXPECT_EQ(game().GetGoldCoinNum(), c.sown ? 0 : c.coins);
        EXPECT_EQ(tips, c.sown ? std::vector<std::string>{}
                               : std::vector<std::string>{"种下要10金币，你现在有9金币"});
    }
}

TEST_F(MainLandCellTest, FreeSowingIsOfferedWhileViewsLastAndGrantedOnlyForAWatchedVideo) {
    setCoins(300);
    emptyWarehouse();
    openMain();
    tap(*cell(3).getChild("n5"));
    tapTip(3);
    BaseWindow* offer = popup("Tanchuang");
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(title(*offer, "n2"), "免费生产");
    EXPECT_EQ(title(*offer, "n7"), "生长45分钟，收获110金币\n每天晚上0点重置视频次数(剩余30次)");
    EXPECT_EQ(title(*offer, "n3"), "40  购买");
    press("Tanchuang", "n2");
    answerVideo(1);  // refused: nothing granted, nothing counted
    EXPECT_EQ(plot(3).state, PlaceType::Free);
    EXPECT_EQ(game().UsePlantAdNumByType(PlantAdType::FreeSeeds), 0);
    tapTip(3);
    press("Tanchuang", "n2");
    answerVideo(0);
    EXPECT_EQ(plot(3).state, PlaceType::GrowUp);
    EXPECT_EQ(game().UsePlantAdNumByType(PlantAdType::FreeSeeds), 1);

    // With the day's views used up the free button is withheld and the tip says 0 are left.
    game().UpdatePlaceDataById(kPlace3, PlaceType::Free, 0);
    useAllViews(PlantAdType::FreeSeeds);
    cell(3).updateView(cell(3).cellArgs());
    tapTip(3);
    offer = popup("Tanchuang");
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(shown(*offer, "n2"));
    EXPECT_EQ(title(*offer, "n7"), "生长45分钟，收获110金币\n每天晚上0点重置视频次数(剩余0次)");
}

TEST_F(MainLandCellTest, AWarehouseAcceleratorIsUsedWithoutPopupEvenWithNoViewsLeft) {
    useAllViews(PlantAdType::Accelerator);
    game().UpdatePlaceDataById(kPlace2, PlaceType::GrowUp, clock->now() + 1500);
    const int64_t accelerators =
        game().GetNumInWarehouseListByTypeAndId(Warehouse::Accelerator, kAccelerator);
    openMain();
    tapTip(2);
    EXPECT_EQ(popup("Tanchuang"), nullptr);
    EXPECT_EQ(game().GetNumInWarehouseListByTypeAndId(Warehouse::Accelerator, kAccelerator),
              accelerators - 1);
    // 300 s left: still growing, the countdown restarted with the shorter time.
    EXPECT_EQ(plot(2).state, PlaceType::GrowUp);
    EXPECT_EQ(text(cell(2), "txt_time"), "5分0秒");
}

TEST_F(MainLandCellTest, TheVideoAcceleratorLeavesTwoAndAcceleratesOrNothingHappens) {
    emptyWarehouse();
    const double end = clock->now() + 1500;
    game().UpdatePlaceDataById(kPlace2, PlaceType::GrowUp, end);
    openMain();
    tapTip(2);
    BaseWindow* offer = popup("Tanchuang");
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(page(*offer), 0);
    EXPECT_EQ(title(*offer, "txt_title"), "20分钟加速剂");
    EXPECT_EQ(title(*offer, "n2"), "免费获得加速剂");
    EXPECT_EQ(title(*offer, "n7"), "每天晚上0点重置视频次数(剩余30次)");
    press("Tanchuang", "n2");
    answerVideo(0);
    EXPECT_EQ(game().GetNumInWarehouseListByTypeAndId(Warehouse::Accelerator, kAccelerator), 2);
    EXPECT_EQ(game().UsePlantAdNumByType(PlantAdType::Accelerator), 1);
    EXPECT_DOUBLE_EQ(plot(2).endTime, end - 1200);

    // No accelerators and no views: the tap changes nothing and says why.
    emptyWarehouse();
    useAllViews(PlantAdType::Accelerator);
    tips.clear();
    tapTip(2);
    EXPECT_EQ(popup("Tanchuang"), nullptr);
    EXPECT_DOUBLE_EQ(plot(2).endTime, end - 1200);
    EXPECT_EQ(tips, std::vector<std::string>{"今天的加速剂用完了，明天再来"});
}

// A growing plot's bubble is the accelerator whenever it has one to give (the warehouse or a
// video), greyed when neither has, never the sowing seedling it showed before.
TEST_F(MainLandCellTest, AGrowingPlotShowsTheAcceleratorGreyedWhenNoneIsLeft) {
    emptyWarehouse();
    useAllViews(PlantAdType::Accelerator);
    openMain();
    auto icon = [&] { return cell(2).getChild<GComponent>("n2")->getChild<GLoader>("n3")->url(); };
    EXPECT_EQ(icon(), game().GetPlantSeedPicture(kPlace2)) << "free: the seed";
    game().UpdatePlaceDataById(kPlace2, PlaceType::GrowUp, clock->now() + 1500);
    cell(2).updateView(cell(2).cellArgs());
    EXPECT_EQ(icon(), MainTips::kAcceleratorUnavailable);
    game().UpdateWarehouseList(Warehouse::Accelerator, kAccelerator, 1);
    cell(2).updateView(cell(2).cellArgs());
    EXPECT_EQ(icon(), ProfileGame::GetAcceleratorPicture());
}

// The whole plot answers a tap as its bubble (or, for sale, its sign) does; a locked one stays
// quiet, and a tap on the bubble itself acts once.
TEST_F(MainLandCellTest, ATapAnywhereOnThePlotActsAsItsBubble) {
    setCoins(1000);
    openMain();
    const auto body = [&](int position) {
        MainLandCell& c = cell(position);
        const PointF centre = c.localToGlobal({c.width() / 2, c.height() * 0.7f});
        root->dispatch(PointerEvent{PointerEvent::Type::Down, centre.x, centre.y});
        root->dispatch(PointerEvent{PointerEvent::Type::Up, centre.x, centre.y});
        frame();
    };
    const int64_t seeds = game().GetNumInWarehouseListByTypeAndId(Warehouse::Seed, kPlace2);
    body(2);  // free: sown from a seed
    EXPECT_EQ(plot(2).state, PlaceType::GrowUp);
    EXPECT_EQ(game().GetNumInWarehouseListByTypeAndId(Warehouse::Seed, kPlace2), seeds - 1);
    const int64_t accelerators =
        game().GetNumInWarehouseListByTypeAndId(Warehouse::Accelerator, kAccelerator);
    wait(0.5);
    body(2);  // growing: one accelerator
    EXPECT_EQ(game().GetNumInWarehouseListByTypeAndId(Warehouse::Accelerator, kAccelerator),
              accelerators - 1);
    tapTip(2);  // the bubble itself: one more, not two
    EXPECT_EQ(game().GetNumInWarehouseListByTypeAndId(Warehouse::Accelerator, kAccelerator),
              accelerators - 2);
    body(3);  // for sale: bought
    EXPECT_TRUE(game().CheckUnlockPlaceById(kPlace3));
    EXPECT_EQ(game().GetGoldCoinNum(), 700);
    body(5);  // locked
    EXPECT_EQ(page(cell(5)), 0);
    EXPECT_EQ(popup("Tanchuang"), nullptr);
}

TEST_F(MainLandCellTest, AnAccelerationThatRipensLeavesNoCountdownBehind) {
    game().UpdatePlaceDataById(kPlace1, PlaceType::GrowUp, clock->now() + 600);
    openMain();
    EXPECT_TRUE(cell(1).counting());
    tapTip(1);  // an accelerator from the warehouse: ripe at once
    EXPECT_EQ(plot(1).state, PlaceType::Mature);
    EXPECT_FALSE(cell(1).counting());
    EXPECT_FALSE(cell(1).getChild("txt_time")->visible());
    tapTip(1);  // harvest
    wait(700);  // past the old end time
    EXPECT_EQ(plot(1).state, PlaceType::Free);
    EXPECT_EQ(page(cell(1)), 2);
}

TEST_F(MainLandCellTest, TheCountdownEndRipensOrMakesIllByTheRoll) {
    for (const int64_t roll : {1, 20}) {
        SCOPED_TRACE(roll);
        random->value = roll;
        game().UpdatePlaceDataById(kPlace2, PlaceType::GrowUp, clock->now() + 3);
        if (!UIManage().getViewData("MainGame")) openMain();
        cell(2).updateView(cell(2).cellArgs());
        EXPECT_TRUE(cell(2).getChild("txt_time")->visible());
        wait(4);
        const PlaceType expected = roll == 20 ? PlaceType::FallIll : PlaceType::Mature;
        EXPECT_EQ(plot(2).state, expected);
        EXPECT_FALSE(cell(2).counting());
        EXPECT_FALSE(cell(2).getChild("txt_time")->visible());
        EXPECT_EQ(
            cell(2).getChild<GComponent>("n2")->getChild<GLoader>("n3")->url(),
            roll == 20 ? ProfileGame::GetInsecticidePicture() : ProfileGame::GetGoldCoinPicture());
    }
}

TEST_F(MainLandCellTest, AnEndOfExactlyNowRipensAtOnceAndLeavesNoCountdown) {
    const double end = clock->now();
    game().UpdatePlaceDataById(kPlace2, PlaceType::GrowUp, end);
    openMain();
    EXPECT_EQ(plot(2), (ProfileGame::PlaceData{PlaceType::Mature, end}));
    EXPECT_FALSE(cell(2).counting());
}

TEST_F(MainLandCellTest, AnEndPassedWhileClosedIsRolledOnceAndThenKept) {
    random->value = 20;
    const double ended = clock->now() - 100;
    game().UpdatePlaceDataById(kPlace2, PlaceType::GrowUp, ended);
    openMain();
    EXPECT_EQ(plot(2), (ProfileGame::PlaceData{PlaceType::FallIll, ended}));
    random->value = 1;
    cell(2).updateView(cell(2).cellArgs());
    EXPECT_EQ(plot(2).state, PlaceType::FallIll);
}

TEST_F(MainLandCellTest, DuringTheTutorialNothingCountsRipensByTimeOrFallsIll) {
    // The layer's debounce remembers touches across layers (and tests).
    GuideLayer::resetLastTouch();
    setGuide(1);
    random->value = 20;
    game().UpdatePlaceDataById(kPlace1, PlaceType::GrowUp, clock->now() - 10);
    game().UpdatePlaceDataById(kPlace2, PlaceType::GrowUp, clock->now() + 600);
    openMain();
    EXPECT_EQ(plot(1).state, PlaceType::GrowUp);
    EXPECT_FALSE(cell(1).getChild("txt_time")->visible());
    EXPECT_FALSE(cell(2).counting());
    EXPECT_FALSE(cell(2).getChild("txt_time")->visible());
    // The tutorial layer leaves only the first plot's tip open: its acceleration ripens healthy.
    tapTip(1);
    EXPECT_EQ(plot(1).state, PlaceType::Mature);
}

// The watched video pays in its callback: the plot recovers before "恢复生长" shows, and
// closing that popup with its close button keeps the cure.
TEST_F(MainLandCellTest, SprayingRestoresTheMomentTheVideoIsWatched) {
    const double ended = clock->now() - 50;
    game().UpdatePlaceDataById(kPlace2, PlaceType::FallIll, ended);
    openMain();
    tapTip(2);
    BaseWindow* offer = popup("Tanchuang");
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(title(*offer, "txt_title"), "杀虫");
    EXPECT_EQ(title(*offer, "n2"), "免费杀虫");
    EXPECT_EQ(title(*offer, "n7"), "作物生病了，杀虫后才能收获");
    press("Tanchuang", "n2");
    answerVideo(1);  // refused: nothing paid, no popup
    EXPECT_EQ(popup("Tanchuang2"), nullptr);
    EXPECT_EQ(plot(2).state, PlaceType::FallIll);

    for (const char* button : {"n1", "n4"}) {
        SCOPED_TRACE(button);
        game().UpdatePlaceDataById(kPlace2, PlaceType::FallIll, ended);
        tapTip(2);
        press("Tanchuang", "n2");
        answerVideo(0);
        EXPECT_EQ(plot(2), (ProfileGame::PlaceData{PlaceType::Mature, ended}));
        BaseWindow* done = popup("Tanchuang2");
        ASSERT_NE(done, nullptr);
        EXPECT_EQ(title(*done, "txt_title"), "恢复生长");
        EXPECT_EQ(title(*done, "n7"), "作物已恢复，可以收获了");
        EXPECT_EQ(title(*done, "n4"), "我知道了");
        press("Tanchuang2", button);
        EXPECT_EQ(plot(2), (ProfileGame::PlaceData{PlaceType::Mature, ended}));
    }
    EXPECT_EQ(game().UsePlantAdNumByType(PlantAdType::Accelerator), 0);
}

// What the harvest pays and feeds is the action's (PlayerActionsTest); the cell flies the
// picture from where it is and shows the plot free again.
TEST_F(MainLandCellTest, HarvestFliesThePictureFromThePlotAndShowsItFree) {
    emptyWarehouse();
    const double ended = clock->now() - 5;
    game().UpdatePlaceDataById(kPlace1, PlaceType::Mature, ended);
    openMain();
    int flights = 0;
    HarvestFlight flight;
    EventManager::get().addSlot2Signal(SignalGamePlay::get().MatureFlyAni,
                                       Slot::keyedTyped<HarvestFlight>(&flights,
                                                                       [&](const HarvestFlight& f) {
                                                                           ++flights;
                                                                           flight = f;
                                                                       }),
                                       &flights);
    tapTip(1);
    EXPECT_EQ(flights, 1);
    EXPECT_EQ(flight.corner, cell(1).localToGlobal({0, 0}));
    EXPECT_EQ(flight.size, cell(1).size());
    EXPECT_EQ(flight.placeId, kPlace1);
    EXPECT_EQ(plot(1), (ProfileGame::PlaceData{PlaceType::Free, ended}));
    EXPECT_EQ(page(cell(1)), 2);
    EventManager::get().removeAllSlot(&flights);
}

// The first order has its own popup; every later one completed by a harvest says what it paid.
TEST_F(MainLandCellTest, ACompletedOrderAfterTheFirstSaysWhatItPaid) {
    emptyWarehouse();
    game().UpdateDutyID(20002);  // three cabbages, pays 1 tenth
    game().UpdateWarehouseList(Warehouse::Fruit, kPlace1, 2);
    game().UpdatePlaceDataById(kPlace1, PlaceType::Mature, clock->now() - 5);
    game().UpdatePlaceDataById(kPlace2, PlaceType::Mature, clock->now() - 5);
    openMain();
    tips.clear();
    tapTip(2);  // a carrot: the order does not move
    EXPECT_TRUE(tips.empty());
    tapTip(1);
    EXPECT_EQ(game().GetDutyID(), 20003);
    EXPECT_EQ(tips, std::vector<std::string>{"订单完成 +0.1元"});
}

// A stored balance beyond 2^53 (a broken or hostile copy) is held at 2^53: a harvest and the
// order it completes add to it without wrapping, and the panels show it as it is.
class HugeBalanceTest : public MainLandCellTest,
                        public ::testing::WithParamInterface<const char*> {};

TEST_P(HugeBalanceTest, HarvestKeepsBothBalancesAt2Pow53) {
    nlohmann::json record = nlohmann::json::parse(game().encodeRecord());
    record["goldCoinNum"] = "BIG";
    record["redEnvelopes"] = "BIG";
    std::string stored = record.dump();
    for (size_t at; (at = stored.find("\"BIG\"")) != std::string::npos;)
        stored.replace(at, 5, GetParam());
    Service<Preferences>::get().setString(ProfileGame::kGameDataKey, stored);
    game().InitGameData("");
    game().UpdatePlaceDataById(kPlace1, PlaceType::Mature, clock->now() - 5);
    const int64_t order = game().GetDutyID();  // the first order asks for one cabbage
    openMain();
    tapTip(1);
    EXPECT_EQ(game().GetDutyID(), order + 1);  // the order's reward was paid
    constexpr int64_t kMax = int64_t(1) << 53;
    EXPECT_EQ(game().GetGoldCoinNum(), kMax);
    EXPECT_EQ(game().GetRedEnvelopesNum(), kMax);
    auto& panels = *UIManage().getViewData("MainGame");
    EXPECT_EQ(text(*panels.getChild<GComponent>("n3"), "n3"), "9007199254740992");
    EXPECT_EQ(text(*panels.getChild<GComponent>("n2"), "n3"), "900719925474099.2元");
}

INSTANTIATE_TEST_SUITE_P(StoredValues, HugeBalanceTest,
                         ::testing::Values("9223372036854775807", "1e308", "18446744073709551615"));

}  // namespace
}  // namespace acre::test
