// The backpack on the real Backpack package: the three tabs over the warehouse, the empty
// page, the cells' pictures and counts, and the tab kept while the window lives.
#include "SideFixture.h"
#include "ui/Controller.h"
#include "ui/GList.h"
#include "ui/GLoader.h"
#include "ui/GTextField.h"
#include "view/backpack/BackpackMain.h"
#include "view/backpack/BackpackMainCell.h"

namespace acre::test {
namespace {

class BackpackMainTest : public SideFixture {
  protected:
    BackpackMain* openBackpack() { return show<BackpackMain>("Backpack", "BackpackMain"); }
    // Each shown entry as "picture x count", or "empty" on the empty page.
    static std::vector<std::string> shown(BackpackMain* bag) {
        if (bag->getController("c2")->selectedIndex() == 1) return {"empty"};
        auto* list = bag->getChild<GList>("n9");
        std::vector<std::string> out;
        for (int i = 0; i < list->numItems(); ++i) {
            auto* cell = dynamic_cast<BackpackMainCell*>(list->itemAt(i));
            if (!cell) return {"cell " + std::to_string(i) + " is no BackpackMainCell"};
            out.push_back(cell->getChild<GLoader>("n10")->url() + " x" +
                          cell->getChild<GTextField>("n11")->text());
        }
        return out;
    }
    static int tabPage(BackpackMain* bag) { return bag->getController("c1")->selectedIndex(); }
};

TEST_F(BackpackMainTest, ANewPlayerHasNoFruitTwoSeedsOfThreeAndFiveAccelerators) {
    BackpackMain* bag = openBackpack();
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(shown(bag), std::vector<std::string>{"empty"});
    EXPECT_EQ(tabPage(bag), 0);

    tap(bag->getChild("n5"));
    EXPECT_EQ(tabPage(bag), 1);
    EXPECT_EQ(shown(bag),
              (std::vector<std::string>{game().GetWarehouseSeedPicture(80001) + " x3",
                                        game().GetWarehouseSeedPicture(80002) + " x3"}));
    EXPECT_NE(game().GetWarehouseSeedPicture(80001), game().GetWarehouseSeedPicture(80002));

    tap(bag->getChild("n6"));
    EXPECT_EQ(tabPage(bag), 2);
    EXPECT_EQ(shown(bag), std::vector<std::string>{"ui://Common/4002 x5"});

    tap(bag->getChild("n4"));
    EXPECT_EQ(shown(bag), std::vector<std::string>{"empty"});
}

TEST_F(BackpackMainTest, FruitShowsItsHarvestPictureAndAnEntryAtZeroIsGone) {
    game().UpdateWarehouseList(Enum::Warehouse::Fruit, 80002, 4);
    game().UpdateWarehouseList(Enum::Warehouse::Seed, 80001, -3);
    BackpackMain* bag = openBackpack();
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(shown(bag), std::vector<std::string>{game().GetWarehouseFruitPicture(80002) + " x4"});
    EXPECT_NE(game().GetWarehouseFruitPicture(80002), game().GetWarehouseSeedPicture(80002));
    tap(bag->getChild("n5"));
    EXPECT_EQ(shown(bag), std::vector<std::string>{game().GetWarehouseSeedPicture(80002) + " x3"});
}

// A tap on an entry names the item and says what it is for, in each tab.
TEST_F(BackpackMainTest, ATapOnAnEntrySaysWhatTheItemIsAndWhatItIsFor) {
    std::vector<std::string> tips;
    game().setShowTips([&tips](const std::string& text) { tips.push_back(text); });
    game().UpdateWarehouseList(Enum::Warehouse::Fruit, 80002, 1);
    BackpackMain* bag = openBackpack();
    ASSERT_NE(bag, nullptr);
    auto* list = bag->getChild<GList>("n9");
    tap(list->itemAt(0));
    tap(bag->getChild("n5"));
    tap(list->itemAt(0));
    tap(bag->getChild("n6"));
    tap(list->itemAt(0));
    EXPECT_EQ(tips,
              (std::vector<std::string>{"胡萝卜果实：收获越多，订单越快完成",
                                        "白菜种子：点白菜地免费种下", "加速剂：让作物快长20分钟"}));
}

// A seed grows only on its own plot: the tip names it, and while it is closed, its price.
TEST_F(BackpackMainTest, ASeedsTipSaysWhereItGrowsAndWhatOpensAClosedPlot) {
    std::vector<std::string> tips;
    game().setShowTips([&tips](const std::string& text) { tips.push_back(text); });
    game().UpdateWarehouseList(Enum::Warehouse::Seed, 80001, -3);
    game().UpdateWarehouseList(Enum::Warehouse::Seed, 80002, -3);
    // A plot open from the start, one bought, one for sale, one locked behind it.
    for (int64_t place : {80002, 80003, 80004, 80009})
        game().UpdateWarehouseList(Enum::Warehouse::Seed, place, 1);
    game().UpdateUnlockPlot(80003);
    BackpackMain* bag = openBackpack();
    ASSERT_NE(bag, nullptr);
    tap(bag->getChild("n5"));
    auto* list = bag->getChild<GList>("n9");
    ASSERT_EQ(list->numItems(), 4);
    for (int i = 0; i < 4; ++i) tap(list->itemAt(i));
    EXPECT_EQ(tips, (std::vector<std::string>{"胡萝卜种子：点胡萝卜地免费种下",
                                              "玉米种子：点玉米地免费种下",
                                              "番茄种子：种在番茄地，解锁它要800金币",
                                              "葡萄种子：种在葡萄园，解锁它要16000金币"}));
}

TEST_F(BackpackMainTest, TheTabStaysWhileTheWindowLivesAndANewWindowStartsOnFruit) {
    BackpackMain* bag = openBackpack();
    ASSERT_NE(bag, nullptr);
    tap(bag->getChild("n6"));
    UIManage().openWinView(entry("Backpack", "BackpackMain"));  // shown again, same window
    seconds(0.5);
    EXPECT_EQ(UIManage().getWinView(entry("Backpack", "BackpackMain")), bag);
    EXPECT_EQ(bag->currentKind(), Enum::Warehouse::Accelerator);
    EXPECT_EQ(tabPage(bag), 2);

    tap(bag->getChild("n1"));
    seconds(1);
    ASSERT_FALSE(isOpen("BackpackMain"));
    bag = openBackpack();
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->currentKind(), Enum::Warehouse::Fruit);
    EXPECT_EQ(shown(bag), std::vector<std::string>{"empty"});
}

}  // namespace
}  // namespace acre::test
