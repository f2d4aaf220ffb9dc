// The tutorial layer over the real main screen of the shipped packages: where it highlights,
// which bubble it shows, how taps on and off the highlighted button move the step, the
// debounce, and the end of the tutorial.
#include "model/profile/ProfileGame.h"
#include "ui/Controller.h"
#include "ui/GLoader.h"
#include "view/ScreenFixture.h"
#include "view/guide/GuideLayer.h"
#include "view/guide/GuideTanchuang.h"

namespace acre::test {
namespace {

class GuideLayerTest : public ScreenFixture {
  protected:
    GuideLayerTest() { GuideLayer::resetLastTouch(); }

    // The main screen opens the layer at its start while the tutorial runs.
    GuideLayer* openLayer() {
        mainScreen();
        GuideLayer* layer = window<GuideLayer>("Guide", "GuideLayer");
        wait(0.5);  // the cell's pop-in of the button is over
        return layer;
    }
    GComponent& firstCell() {
        return *UIManage()
                    .getViewData("MainGame")
                    ->getChild<GComponent>("n9")
                    ->getChild<GLoader>("di_1")
                    ->component();
    }
    GObject& tip() { return *firstCell().getChild("n2"); }
    static PointF globalTopLeft(const GObject& o) { return o.localToGlobal({0, 0}); }
    // Taps the tip button once the debounce of the step before has passed.
    void tapTip() {
        wait(1.1);
        tap(tip());
        frame();
    }
};

TEST_F(GuideLayerTest, FreshRecordHighlightsTheFirstPlotWithTheSowingBubble) {
    GuideLayer* layer = openLayer();
    ASSERT_NE(layer, nullptr);
    const GObject& button = tip();
    // The debounce frame and the spotlight that rings the mask's hole lie on the button.
    for (const char* name : {"window", "spot"}) {
        const GObject* over = layer->getChild(name);
        EXPECT_EQ(globalTopLeft(*over).x, globalTopLeft(button).x) << name;
        EXPECT_EQ(globalTopLeft(*over).y, globalTopLeft(button).y) << name;
        EXPECT_EQ(over->width(), button.width()) << name;
        EXPECT_EQ(over->height(), button.height()) << name;
    }
    EXPECT_FALSE(layer->getChild("window")->visible()) << "no touch yet: nothing to debounce";
    EXPECT_TRUE(layer->getChild("spot")->visible());

    EXPECT_TRUE(layer->getChild("n6")->visible());
    EXPECT_FALSE(layer->getChild("n7")->visible());
    // Bubble above the button, centred on its left edge; the hand at its bottom middle.
    const PointF p = globalTopLeft(button);
    const GObject* bubble = layer->getChild("n6");
    EXPECT_FLOAT_EQ(globalTopLeft(*bubble).x, p.x - bubble->width() / 2);
    EXPECT_FLOAT_EQ(globalTopLeft(*bubble).y, p.y - bubble->height());
    EXPECT_FLOAT_EQ(globalTopLeft(*layer->getChild("handPoint")).x, p.x + button.width() / 2);
    EXPECT_FLOAT_EQ(globalTopLeft(*layer->getChild("handPoint")).y, p.y + button.height());
    for (const char* mask : {"n0", "n1", "n2", "n3"})
        EXPECT_FLOAT_EQ(layer->getChild(mask)->alpha(), GuideLayer::kMaskAlpha) << mask;
}

TEST_F(GuideLayerTest, TheMaskLeavesExactlyTheButtonOpen) {
    GuideLayer* layer = openLayer();
    ASSERT_NE(layer, nullptr);
    const GObject& button = tip();
    const PointF p = globalTopLeft(button);
    const PointF inside{p.x + button.width() / 2, p.y + button.height() / 2};
    const GObject* hit = root->pick(inside);
    while (hit && hit != &button) hit = hit->parent();
    EXPECT_EQ(hit, &button) << "the tap must reach the plot's tip button, through the spotlight";
    for (PointF outside : {PointF{p.x - 2, inside.y}, PointF{p.x + button.width() + 2, inside.y},
                           PointF{inside.x, p.y - 2}, PointF{inside.x, p.y + button.height() + 2},
                           PointF{5, 5}, PointF{630, 1130}}) {
        GObject* masked = root->pick(outside);
        ASSERT_NE(masked, nullptr);
        EXPECT_EQ(masked->parent(), layer) << outside.x << "," << outside.y;
    }
}

struct RestartCase {
    int64_t step;
    int page;
};
class GuideRestart : public GuideLayerTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(GuideRestart, OpensAtTheSavedStepWithItsBubble) {
    game().farm().profile.guide.set(GetParam().step);
    game().UpdateGameData();  // what the main screen loads at its start
    GuideLayer* layer = openLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->getChild("n6")->visible());
    auto* bubble = layer->getChild<GComponent>("n7");
    EXPECT_TRUE(bubble->visible());
    EXPECT_EQ(bubble->getController("c1")->selectedIndex(), GetParam().page);
}
INSTANTIATE_TEST_SUITE_P(Steps, GuideRestart,
                         ::testing::Values(RestartCase{1, 0}, RestartCase{2, 1}));

TEST_F(GuideLayerTest, ATouchOutsideIsNoStepButCountsForTheDebounce) {
    GuideLayer* layer = openLayer();
    ASSERT_NE(layer, nullptr);
    tap(PointF{600, 100});
    frame();
    EXPECT_EQ(game().GetCurGuide(), 0);
    EXPECT_TRUE(layer->getChild("n6")->visible());
    // A redraw within the same clock second as that touch raises the frame.
    layer->updateView({});
    EXPECT_TRUE(layer->getChild("window")->visible());
}

TEST_F(GuideLayerTest, RightAfterAStepTheFrameBlocksTheButtonForTheThreshold) {
    GuideLayer* layer = openLayer();
    ASSERT_NE(layer, nullptr);
    tap(tip());
    frame();  // the redraw of the new step
    ASSERT_EQ(game().GetCurGuide(), 1);
    GObject* frameObj = layer->getChild("window");
    EXPECT_TRUE(frameObj->visible());
    tap(tip());
    EXPECT_EQ(game().GetCurGuide(), 1) << "a second tap within the threshold is not counted";
    EXPECT_EQ(root->pick(tip().localToGlobal({10, 10})), frameObj);
    wait(GuideLayer::kClickThreshold + 0.05);
    EXPECT_FALSE(frameObj->visible());
    tap(tip());
    frame();
    EXPECT_EQ(game().GetCurGuide(), 2);
}

TEST_F(GuideLayerTest, ThreeCountedTapsEndTheTutorialForGood) {
    GuideLayer* layer = openLayer();
    ASSERT_NE(layer, nullptr);
    // Each counted tap also reaches the plot, which sows, speeds up and harvests.
    using Enum::PlaceType;
    constexpr int64_t firstPlace = 80001;
    const PlaceType after[] = {PlaceType::GrowUp, PlaceType::Mature, PlaceType::Free};
    for (int step = 1; step <= 3; ++step) {
        tapTip();
        EXPECT_EQ(game().GetCurGuide(), step);
        EXPECT_EQ(game().GetPlaceDataById(firstPlace).state, after[step - 1]) << step;
    }
    EXPECT_EQ(game().GetNumInWarehouseListByTypeAndId(Enum::Warehouse::Fruit, firstPlace), 1);
    // The first order is done; its popup waits for the harvested fruit to land (a 1 s flight).
    EXPECT_EQ(UIManage().getViewData("GuideTanchuang"), nullptr);
    wait(1.1);
    EXPECT_NE(UIManage().getViewData("GuideTanchuang"), nullptr);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(UIManage().getViewData("GuideLayer"), nullptr);
    EXPECT_FALSE(game().IsHaveGuide());
    EXPECT_EQ(ProfileGame::readInt(
                  nlohmann::json::parse(Service<Preferences>::get().getString("GameData", "{}")),
                  "guide"),
              3);
    // Later taps on the plot do not move the counter.
    tap(tip());
    EXPECT_EQ(game().GetCurGuide(), 3);
}

// Back is one more way to close the tutorial popup (its close button); under the mask itself
// Back does nothing: the window below stays and the host is not asked.
TEST_F(GuideLayerTest, TheTutorialPopupClosesFromEitherButtonAndBackAndTheMaskHoldsBack) {
    openLayer();
    for (const char* button : {"btn_1", "btn_cha", "back"}) {
        UIManage().openWinView(ModuleConfig::get().find("Guide", "GuideTanchuang"));
        auto* popup = window<GuideTanchuang>("Guide", "GuideTanchuang");
        ASSERT_NE(popup, nullptr);
        if (button == std::string("back"))
            UIManage().pressBack();
        else
            tap(*popup->getChild(button));
        wait(0.5);
        EXPECT_EQ(UIManage().getViewData("GuideTanchuang"), nullptr) << button;
    }
    UIManage().pressBack();
    wait(0.5);
    EXPECT_NE(UIManage().getViewData("GuideLayer"), nullptr);
    EXPECT_EQ(std::count(host->calls.begin(), host->calls.end(), "onBackPressed"), 0);
}

}  // namespace
}  // namespace acre::test
