// The order panel inside the main screen and the order window, on orders of the test's own:
// the slots an order fills, the redraw of one fruit at a harvest, the move to the next order
// when one completes, the window's rows and their button, and the end of the chain.
#include "CommonViewFixture.h"
#include "model/cfg2profile/auto/Cfg2Profile_Farm_Duty.h"
#include "ui/Controller.h"
#include "ui/GButton.h"
#include "ui/GList.h"
#include "ui/GLoader.h"
#include "ui/GProgressBar.h"
#include "view/main/DingdanNow.h"
#include "view/main/DingdanNowCell.h"
#include "view/main/MainDingdan.h"

namespace acre::test {
namespace {

constexpr int64_t kCabbage = 10001, kCarrot = 10002;

class OrderViewsTest : public CommonViewFixture {
  protected:
    void SetUp() override {
        CommonViewFixture::SetUp();
        writeTable("Farm_Duty", Cfg2Profile_Farm_Duty::tableColumns(),
                   {{30001, {"两样菜", 1, "10001|10002", "2|3", 3}},
                    {30002, {"五样菜", 2, "10001|10002|10003|10004|10005", "1|1|1|1|1", 15}}});
        startGame();
        mainGame = UIManage().topWindow("MainGame");
        ASSERT_NE(mainGame, nullptr);
        panel = dynamic_cast<MainDingdan*>(at(mainGame, "n1"));
        ASSERT_NE(panel, nullptr);
        panel->updateView();  // as the main screen does at its start
    }
    // Fruit harvested into the warehouse, then the order checked, as a harvest does.
    void harvest(int64_t plantId, int64_t count = 1) {
        for (int64_t i = 0; i < count; ++i) {
            game().UpdateWarehouseList(Enum::Warehouse::Fruit,
                                       *game().GetPlaceIdChangeByPlantId(plantId), 1);
            game().CheckInfluenceDuty(plantId);
        }
    }
    std::string slot(int i, const std::string& child) {
        return text(panel, "img_item" + std::to_string(i) + "/" + child);
    }
    std::vector<bool> slotsShown() {
        std::vector<bool> shown;
        for (int i = 1; i <= 4; ++i)
            shown.push_back(visible(at(panel, "img_item" + std::to_string(i))));
        return shown;
    }
    std::string reward() { return dynamic_cast<GButton*>(at(panel, "btn_dingdan"))->title(); }

    GComponent* mainGame = nullptr;
    MainDingdan* panel = nullptr;
};

TEST_F(OrderViewsTest, PanelShowsTheFruitsOfTheOrderAndItsRewardInYuan) {
    EXPECT_EQ(text(panel, "txt_dingdan"), "两样菜");
    EXPECT_EQ(slotsShown(), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(slot(1, "txt_item1"), "0/2");
    EXPECT_EQ(slot(2, "txt_item1"), "0/3");
    auto* bar = dynamic_cast<GProgressBar*>(at(panel, "img_item2/bar_1"));
    EXPECT_EQ(bar->max(), 3.f);
    EXPECT_EQ(bar->value(), 0.f);
    EXPECT_EQ(dynamic_cast<GLoader*>(at(panel, "img_item1/img_item1"))->url(),
              game().GetWarehouseFruitPicture(*game().GetPlaceIdChangeByPlantId(kCabbage)));
    // 3 tenths are paid, so 0.3 yuan is promised.
    EXPECT_EQ(reward(), "获得0.3元");
}

TEST_F(OrderViewsTest, HarvestRedrawsOnlyTheSlotsOfThatPlantUntilTheOrderCompletes) {
    // A carrot lies in the warehouse unannounced: only a harvest of carrots redraws its slot.
    game().UpdateWarehouseList(Enum::Warehouse::Fruit, *game().GetPlaceIdChangeByPlantId(kCarrot),
                               1);
    harvest(kCabbage);
    EXPECT_EQ(slot(1, "txt_item1"), "1/2");
    EXPECT_EQ(slot(2, "txt_item1"), "0/3");
    harvest(kCarrot);
    EXPECT_EQ(slot(2, "txt_item1"), "2/3");

    const int64_t tenths = game().GetRedEnvelopesNum();
    harvest(kCabbage);
    harvest(kCarrot);  // completes the order
    EXPECT_EQ(game().GetRedEnvelopesNum() - tenths, 3);
    EXPECT_EQ(game().GetDutyID(), 30002);
    EXPECT_EQ(text(panel, "txt_dingdan"), "五样菜");
    EXPECT_EQ(slotsShown(), (std::vector<bool>{true, true, true, true}));  // 4 of 5 fruits
    // The fruit of the last order stays in the warehouse and counts for the next.
    EXPECT_EQ(slot(1, "txt_item1"), "2/1");
    EXPECT_EQ(slot(2, "txt_item1"), "3/1");
    EXPECT_EQ(slot(3, "txt_item1"), "0/1");
    EXPECT_EQ(reward(), "获得1.5元");
}

TEST_F(OrderViewsTest, OrderWindowListsEveryFruitWithItsProgress) {
    harvest(kCabbage, 2);
    harvest(kCarrot, 3);  // on to the five-fruit order
    auto* window = open<DingdanNow>("Main", "DingdanNow");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(text(window, "n4"), "当前订单 : 2级");
    EXPECT_EQ(text(window, "n6"), "1.5");
    auto* list = dynamic_cast<GList*>(at(window, "n7"));
    ASSERT_EQ(list->numItems(), 5);
    const std::pair<int, int> pages[] = {
        {0, DingdanNowCell::Enough}, {1, DingdanNowCell::Enough}, {4, DingdanNowCell::NotEnough}};
    for (const auto& [index, page] : pages) {
        list->scrollToView(index);
        frame();
        auto* cell = dynamic_cast<DingdanNowCell*>(list->itemAt(index));
        ASSERT_NE(cell, nullptr) << index;
        EXPECT_EQ(cell->getController("c1")->selectedIndex(), page) << index;
        const int64_t plant = kCabbage + index;
        EXPECT_EQ(text(cell, "n1"), game().PlantNameById(plant));
        EXPECT_EQ(dynamic_cast<GProgressBar*>(at(cell, "n2"))->max(), 1.f);
    }
}

TEST_F(OrderViewsTest, RowButtonSaysEnoughOrSendsThePlayerBackToTheField) {
    harvest(kCabbage, 2);
    auto* window = open<DingdanNow>("Main", "DingdanNow");
    ASSERT_NE(window, nullptr);
    auto* list = dynamic_cast<GList*>(at(window, "n7"));
    ASSERT_EQ(list->numItems(), 2);
    tap(at(dynamic_cast<GComponent*>(list->itemAt(0)), "n3"));  // cabbage: 2 of 2
    auto* tip = UIManage().topWindow("Piaozi");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(text(tip, "n0"), "订单需要的" + game().PlantNameById(kCabbage) + "已经够了");
    EXPECT_TRUE(isOpen("DingdanNow"));
    tap(at(dynamic_cast<GComponent*>(list->itemAt(1)), "n3"));  // carrot: 0 of 3
    run(0.5);
    EXPECT_FALSE(isOpen("DingdanNow"));
    for (const char* close : {"n3", "n5"}) {
        tap(at(open("Main", "DingdanNow"), close));
        run(0.5);
        EXPECT_FALSE(isOpen("DingdanNow")) << close;
    }
}

TEST_F(OrderViewsTest, AFinishedChainShowsNoOrder) {
    harvest(kCabbage, 2);
    harvest(kCarrot, 3);
    for (int64_t plant = kCabbage + 2; plant <= kCabbage + 4; ++plant) harvest(plant);
    ASSERT_TRUE(game().isDutyChainFinished());
    EXPECT_EQ(text(panel, "txt_dingdan"), MainDingdan::chainDoneText());
    EXPECT_EQ(slotsShown(), (std::vector<bool>{false, false, false, false}));
    EXPECT_FALSE(visible(at(panel, "btn_dingdan")));
    auto* window = open<DingdanNow>("Main", "DingdanNow");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(text(window, "n4"), MainDingdan::chainDoneText());
    EXPECT_EQ(dynamic_cast<GList*>(at(window, "n7"))->numItems(), 0);
}

}  // namespace
}  // namespace acre::test
