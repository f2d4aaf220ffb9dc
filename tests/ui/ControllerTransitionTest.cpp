/*
 * Drives controllers and transitions on panels put under the test's root. A page change is judged
 * by what it does to geared objects and to listeners. A transition is started with play, then
 * moved on by stepping frames, and its targets' properties are read between the steps, so the
 * expected values follow from the time that has passed.
 */
#include "UiTest.h"
#include "ui/Controller.h"
#include "ui/GGraph.h"
#include "ui/Transition.h"

namespace acre::test {
namespace {

class ControllerTransitionTest : public UiTest {
  protected:
    // A panel on the stage whose child n1 has a transition "t" moving it to (50, 60).
    Transition& moveN1(double duration) {
        auto& panel = root->addChild<GComponent>();
        panel.addChild<GGraph>().setName("n1");
        Transition::Item move;
        move.target = "n1";
        move.duration = duration;
        move.to = {50.f, 60.f};
        return panel.addTransition(std::make_unique<Transition>(panel, "t", std::vector{move}));
    }
    // Valid only after moveN1, and while its panel is the root's first child.
    GObject& n1() { return *static_cast<GComponent*>(root->getChildAt(0))->getChild("n1"); }
};

TEST_F(ControllerTransitionTest, GearsFollowThePageAndListenersCanBeSilenced) {
    auto& panel = root->addChild<GComponent>();
    auto& c1 = panel.addController(
        std::make_unique<Controller>("c1", std::vector<std::string>{"a", "b", "c"}));
    auto& onB = panel.addChild<GGraph>();
    auto& mover = panel.addChild<GGraph>();
    mover.setPosition(5, 5);
    c1.addDisplayGear(onB, {1});
    c1.addPositionGear(mover, {{1, {100, 200}}}, {5, 5});
    int changes = 0;
    c1.addChangeListener([&](Controller& c) {
        ++changes;
        // Holds because the one change that reaches this listener is the first, from page a.
        EXPECT_EQ(c.previousIndex(), 0);
    });

    EXPECT_FALSE(onB.shown());
    EXPECT_TRUE(onB.visible()) << "the gear does not touch the object's own flag";
    c1.setSelectedPage("b");
    EXPECT_TRUE(onB.shown());
    EXPECT_EQ(mover.position(), (PointF{100, 200}));
    EXPECT_EQ(c1.selectedIndex(), 1);
    EXPECT_EQ(c1.selectedPage(), "b");
    EXPECT_EQ(changes, 1);

    // The false silences the listener, not the gears: changes stays at 1 while both objects follow
    // to page 2.
    c1.setSelectedIndex(2, false);
    EXPECT_FALSE(onB.shown());
    EXPECT_EQ(mover.position(), (PointF{5, 5})) << "pages without a point use the default";
    EXPECT_EQ(changes, 1);

    c1.setSelectedIndex(7);  // logged, ignored
    c1.setSelectedPage("zz");
    EXPECT_EQ(c1.selectedIndex(), 2);
}

TEST_F(ControllerTransitionTest, TransitionAnimatesItsItemsAndCallsBackAtTheEnd) {
    auto& panel = root->addChild<GComponent>();
    auto& n1 = panel.addChild<GGraph>();
    n1.setName("n1");
    auto& n2 = panel.addChild<GGraph>();
    n2.setName("n2");
    std::vector<Transition::Item> items(3);
    items[0].target = "n1";
    items[0].prop = Transition::Prop::XY;
    items[0].duration = 1.0;
    items[0].ease = EaseType::Linear;
    items[0].from = Transition::Value{0.f, 0.f};
    items[0].to = {100.f, std::nullopt};  // y keeps its value
    items[1].target = "n2";
    items[1].prop = Transition::Prop::Alpha;
    // Starts halfway and ends together with items[0], 0.5 + 0.5 = 1.0, so the total below is 1.0
    // and not 1.5.
    items[1].time = 0.5;
    items[1].duration = 0.5;
    items[1].ease = EaseType::Linear;
    items[1].to = {0.f, std::nullopt};
    items[2].target = "n2";
    items[2].prop = Transition::Prop::Visible;
    // Has no duration: it switches at 1.0, so n2 stays visible all through its fade.
    items[2].time = 1.0;
    items[2].visible = false;
    auto& t0 = panel.addTransition(std::make_unique<Transition>(panel, "t0", items));
    EXPECT_DOUBLE_EQ(t0.totalDuration(), 1.0);

    int ended = 0;
    t0.play([&] {
        ++ended;
        EXPECT_FALSE(t0.isPlaying()) << "already stopped inside its own callback";
    });
    EXPECT_TRUE(t0.isPlaying());
    EXPECT_FLOAT_EQ(n1.x(), 0);
    // A quarter of the linear second gives x = 25; the fade has not begun yet.
    frame(0.25);
    EXPECT_NEAR(n1.x(), 25, 1e-3);
    EXPECT_FLOAT_EQ(n2.alpha(), 1);
    // At 0.75 in all, x is 75 and the fade is 0.25 into its 0.5, so alpha is half.
    frame(0.5);
    EXPECT_NEAR(n1.x(), 75, 1e-3);
    EXPECT_NEAR(n2.alpha(), 0.5, 1e-3);
    EXPECT_TRUE(n2.visible());
    EXPECT_EQ(ended, 0);
    // Reaches 1.25, past the end: the values must land on their targets and not overshoot.
    frame(0.5);
    EXPECT_FLOAT_EQ(n1.x(), 100);
    EXPECT_FLOAT_EQ(n2.alpha(), 0);
    EXPECT_FALSE(n2.visible());
    EXPECT_FALSE(t0.isPlaying());
    EXPECT_EQ(ended, 1);
    frames(10);
    EXPECT_EQ(ended, 1);
}

TEST_F(ControllerTransitionTest, StopJumpsToTheEndAndCallsBackOnlyWhenAsked) {
    Transition& t = moveN1(2);
    int ended = 0;
    t.play([&] { ++ended; });
    frame(0.1);
    // Only 0.1 of the 2 seconds has run, yet the target goes to its end point; the callback is
    // dropped.
    t.stop();
    EXPECT_EQ(n1().position(), (PointF{50, 60}));
    EXPECT_EQ(ended, 0);
    t.play([&] { ++ended; });
    // Stopped this way, the callback does run. The first play's was dropped, so ended is 1, not 2.
    t.stop(false, true);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(t.isPlaying());
}

TEST_F(ControllerTransitionTest, TransitionOfADestroyedComponentNeverCallsBack) {
    Transition& t = moveN1(1);
    bool ended = false;
    t.play([&] { ended = true; });
    root->removeChildren();
    frame();  // destroyed at the end of this frame
    // Two seconds, past the one that the move would have taken, so a tween still running would
    // have called back by now.
    frames(120);
    EXPECT_FALSE(ended);
    // The tween itself has to be gone from the shared manager, not just its callback.
    EXPECT_EQ(Service<TweenManager>::get().runningCount(), 0u);
}

}  // namespace
}  // namespace acre::test
