/*
 * Small object trees are built under the fixture's root, or detached from it, and then driven from
 * outside by picking points, tapping, pressing, resizing, or drawing into a recording canvas.
 * Results are read back as pointers, stage coordinates, log lines and recorded draw calls. Two
 * rules run through many of the tests: the order of adding decides what lies on top, and an object
 * taken out of the tree stays alive until the next frame() call. Lifetime checks therefore compare
 * the live object count before and after a frame rather than straight after a removal.
 */
#include <gmock/gmock.h>

#include "UiTest.h"
#include "platform/Log.h"
#include "support/RecordingCanvas.h"
#include "ui/GButton.h"
#include "ui/GGraph.h"
#include "ui/GImage.h"
#include "ui/GList.h"
#include "ui/GTextField.h"

namespace acre::test {
namespace {

// A component that records its stage hooks.
class Watched : public GComponent {
  public:
    // The log is borrowed, not owned, so the vector must outlive the object, including the time
    // between removal and the end of the frame.
    explicit Watched(std::vector<std::string>* log) : log_(log) {}
    // The name is read when the hook runs, so a test has to call setName before the object enters
    // the stage for the entry to be recognisable.
    void onAddToStage() override { log_->push_back("add " + name()); }
    void onRemoveFromeStage() override { log_->push_back("remove " + name()); }

  private:
    std::vector<std::string>* log_;
};

// The parent owns the new graph and the caller only gets a reference. Boxes made later in the same
// parent lie above earlier ones, which the hit tests and the modal wait test depend on.
GGraph& box(GComponent& parent, const std::string& name, float x, float y, float w, float h) {
    auto& g = parent.addChild<GGraph>();
    g.setName(name);
    g.setPosition(x, y);
    g.setSize(w, h);
    return g;
}

using ObjectTreeTest = UiTest;

// Checks pick() with one tree whose flags are changed step by step. The expected result is the
// deepest hit object, not the container that holds it.
TEST_F(ObjectTreeTest, HitTestFindsTheTopmostTouchableShownObjectThroughNesting) {
    auto& panel = root->addChild<GComponent>();
    panel.setPosition(100, 100);
    panel.setSize(300, 300);
    auto& back = box(panel, "back", 0, 0, 300, 300);
    auto& inner = panel.addChild<GComponent>();
    // The inner component is given a position but no size. Its child must still be found, so
    // finding a child does not rest on a size set for its container here.
    inner.setPosition(50, 50);
    // The stage range is the sum of the offsets: 100 from the panel, 50 from inner and 10 from the
    // box make 160, and the width of 40 ends at 200.
    auto& deep = box(inner, "deep", 10, 10, 40, 40);    // stage 160..200
    auto& cover = box(panel, "cover", 0, 0, 100, 100);  // above deep, stage 100..200

    struct Case {
        const char* what;
        std::function<void()> change;
        float x, y;
        GObject* expected;
    };
    // The cases share one tree and build on each other, so their order matters. Once cover has
    // been made untouchable it stays so, which is why later cases see deep or back at the same
    // point. A case that tests one flag first restores the other, so that only one reason for
    // skipping is in play.
    const std::vector<Case> cases = {
        {"topmost wins", [] {}, 170, 170, &cover},
        {"hidden cover is skipped", [&] { cover.setVisible(false); }, 170, 170, &deep},
        {"untouchable cover is skipped", [&] { cover.setVisible(true), cover.setTouchable(false); },
         170, 170, &deep},
        {"outside the deep box falls to the back", [] {}, 250, 250, &back},
        {"a hidden container hides its children", [&] { inner.setVisible(false); }, 170, 170,
         &back},
        {"an untouchable container hides its children",
         [&] { inner.setVisible(true), inner.setTouchable(false); }, 170, 170, &back},
        {"outside everything", [] {}, 50, 50, nullptr},
    };
    for (const auto& c : cases) {
        c.change();
        EXPECT_EQ(root->pick({c.x, c.y}), c.expected) << c.what;
    }
}

// The chosen points would give a different answer if the transform were ignored, so each pick
// proves that the point is carried back into local space before it is compared with the box.
TEST_F(ObjectTreeTest, HitTestAndCoordinatesFollowScaleAndRotation) {
    auto& holder = root->addChild<GComponent>();
    holder.setPosition(100, 100);
    holder.setSize(100, 100);
    holder.setPivot(0.5f, 0.5f);
    holder.setRotation(90);                     // about (150, 150) on the stage
    auto& g = box(holder, "g", 0, 0, 100, 20);  // a band along the top, turned to the right edge
    // Relative to the centre, the band lies 50 to 30 above it. A quarter turn moves that to 30 to
    // 50 on the right, so on the stage it covers x 180 to 200 and y 100 to 200.
    EXPECT_EQ(root->pick({190, 150}), &g);
    // This point lies in the band as it was before the turn (y 100 to 120). Null also shows that
    // the holder itself is not hit, although its own area covers the point.
    EXPECT_EQ(root->pick({150, 110}), nullptr);
    // The local corner is (-50, -50) from the centre. Turned by 90 degrees it becomes (50, -50),
    // which added to (150, 150) gives (200, 100).
    const PointF corner = g.localToGlobal({0, 0});
    EXPECT_NEAR(corner.x, 200, 1e-3);
    EXPECT_NEAR(corner.y, 100, 1e-3);
    // The way back must undo the rotation and both offsets. The tolerance absorbs the rounding of
    // sine and cosine in floats.
    const PointF back = g.globalToLocal(corner);
    EXPECT_NEAR(back.x, 0, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);

    holder.setRotation(0);
    holder.setScale(2, 2);  // about its centre: covers 50..250
    // At double scale the band covers y 50 to 90, and this point maps to local (5, 5).
    EXPECT_EQ(root->pick({60, 60}), &g);
    EXPECT_EQ(root->pick({60, 100}), nullptr);  // local y 25, below the band
}

// The screen is not attached to the root, so the layout must follow setSize directly, without a
// stage or a frame.
TEST_F(ObjectTreeTest, ChildrenTiedToTheBottomMoveWithItWhenTheHeightChanges) {
    GComponent screen;
    screen.setSize(640, 1136);
    GGraph& top = box(screen, "top", 0, 10, 640, 80);
    GGraph& row = box(screen, "row", 20, 994, 96, 116);
    // The tie is set after the box has been placed, and from then on its y follows changes in the
    // parent's height. The top box has no tie and serves as the control.
    row.setTiedToBottom(true);
    screen.setSize(640, 1092);  // shortened below a notch
    EXPECT_EQ(top.position(), (PointF{0, 10}));
    // The height shrinks by 44, so y goes from 994 to 950. The gap under the row stays the same:
    // 1136 - 1110 and 1092 - 1066 are both 26.
    EXPECT_EQ(row.position(), (PointF{20, 950}));
    screen.setSize(320, 1092);  // a change of width alone moves nothing
    EXPECT_EQ(row.position(), (PointF{20, 950}));
    screen.setSize(640, 1136);
    // Growing by the same 44 must lead back to the exact starting position, so repeated resizing
    // does not let the row drift.
    EXPECT_EQ(row.position(), (PointF{20, 994}));
}

// Names are joined from index 0 upwards, so the last letter is the topmost child.
TEST_F(ObjectTreeTest, ChildOrderAddAtMoveToTopAndIndex) {
    auto& a = box(*root, "a", 0, 0, 1, 1);
    auto& b = box(*root, "b", 0, 0, 1, 1);
    // Inserting at 0 puts the new child below the two existing ones. The cast recovers the
    // concrete type, as this overload hands back a more general reference.
    auto& c = static_cast<GGraph&>(root->addChildAt(std::make_unique<GGraph>(), 0));
    c.setName("c");
    auto names = [&] {
        std::string s;
        for (int i = 0; i < root->numChildren(); ++i) s += root->getChildAt(i)->name();
        return s;
    };
    EXPECT_EQ(names(), "cab");
    root->moveToTop(&c);
    EXPECT_EQ(names(), "abc");
    // The index is the place the child ends up at. Moving c from 2 to 1 pushes b up to 2, which
    // the next index check confirms.
    root->setChildIndex(&c, 1);
    EXPECT_EQ(names(), "acb");
    EXPECT_EQ(root->getChildIndex(&b), 2);
    EXPECT_EQ(root->getChildIndex(nullptr), -1);
    // The reference to a stays usable after this because no frame runs before it is added again.
    root->removeChild(&a);
    EXPECT_EQ(names(), "cb");
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_TRUE(root->addChildAt(&a, 99));  // taken back from the removed list, index clamped
    EXPECT_EQ(names(), "cba");
}

// Two lookups with the same result but different noise: one for optional children, one for
// children that ought to exist.
TEST_F(ObjectTreeTest, FindChildIsQuietAndGetChildLogsWhatWasMissing) {
    auto& panel = root->addChild<GComponent>();
    panel.setName("Panel");
    box(panel, "n1", 0, 0, 1, 1);
    // Capture starts after the tree is built, so the emptiness check below sees only what
    // findChild wrote. That check has to come before the first getChild that fails.
    LogCapture log;
    EXPECT_EQ(panel.findChild("n9"), nullptr);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_NE(panel.getChild("n1"), nullptr);
    EXPECT_EQ(panel.getChild("n9"), nullptr);
    EXPECT_TRUE(log.contains("not found: n9 in Panel"));
    EXPECT_EQ(panel.getChild<GButton>("n1"), nullptr);  // there, but not a button
    EXPECT_TRUE(log.contains("n1 in Panel is not of the kind"));
}

// child() returns a reference, so callers can chain calls without a null test. The test covers a
// name that does not exist and a name that belongs to another type.
TEST_F(ObjectTreeTest, ChildNeverGivesNullButAStandInForWhatIsMissing) {
    auto& panel = root->addChild<GComponent>();
    panel.setName("Panel");
    auto& title = panel.addChild<GTextField>();
    title.setName("txt_title");
    LogCapture log;
    panel.child<GTextField>("txt_title").setText("收获");
    EXPECT_EQ(title.text(), "收获");

    GTextField& missing = panel.child<GTextField>("txt_gone");
    missing.setText("nobody sees this");
    EXPECT_TRUE(log.contains("not found: txt_gone in Panel"));
    EXPECT_EQ(&panel.child<GTextField>("txt_gone"), &missing);  // one stand-in per name
    EXPECT_EQ(missing.parent(), nullptr);
    EXPECT_FALSE(missing.onStage());

    GButton& mistyped = panel.child<GButton>("txt_title");  // there, but not a button
    mistyped.setTitle("x");
    EXPECT_TRUE(log.contains("txt_title in Panel is not of the kind"));
    EXPECT_EQ(title.text(), "收获");
}

TEST_F(ObjectTreeTest, RemovedObjectsLiveUntilTheEndOfTheFrameUnlessAddedAgain) {
    // Other objects such as the root are already counted, so only differences from this baseline
    // are meaningful.
    const size_t before = GObject::liveCount();
    auto& a = root->addChild<GComponent>();
    auto& b = root->addChild<GComponent>();
    box(a, "inside", 0, 0, 1, 1);
    // Weak handles are taken because the references to a and b say nothing about lifetime. A
    // handle turns false once its object is destroyed.
    const auto weakA = a.weak();
    const auto weakB = b.weak();
    EXPECT_EQ(GObject::liveCount(), before + 3);
    a.removeFromParent();
    b.removeFromParent();
    EXPECT_TRUE(weakA) << "still alive during the frame";
    // Adding by raw pointer takes ownership back from the removed objects. It has to happen before
    // frame(), which would otherwise destroy b along with a.
    EXPECT_TRUE(root->addChild(weakB.get()));  // re-added: kept
    frame();
    EXPECT_FALSE(weakA);
    EXPECT_TRUE(weakB);
    // Of the three new objects only b is left: a went at the end of the frame and took its child
    // "inside" with it.
    EXPECT_EQ(GObject::liveCount(), before + 1);
    root->removeChildren();
    frame();
    EXPECT_EQ(GObject::liveCount(), before);
}

// The tree is assembled off the stage first, so that entering it happens in one step for the whole
// branch and the order of the hooks can be seen.
TEST_F(ObjectTreeTest, StageHooksRunOnEveryEntryAndLeaveAndEndTimers) {
    std::vector<std::string> log;
    auto holder = std::make_unique<GComponent>();
    auto& outer = holder->addChild<Watched>(&log);
    outer.setName("outer");
    auto& inner = outer.addChild<Watched>(&log);
    inner.setName("inner");
    int ticks = 0;
    // A timer may be registered before its object is on the stage. It is bound to the object's
    // token, through which it is ended later.
    Service<Scheduler>::get().every(inner.token(), 0.1, [&] { ++ticks; });
    EXPECT_TRUE(log.empty()) << "not on the stage yet";

    // Ownership moves into the root on the next line and empties the unique_ptr, so the raw
    // pointer is taken first.
    GComponent* h = holder.get();
    root->addChild(std::move(holder));
    // Entry goes from parent to child and leaving goes from child to parent. The holder is a plain
    // component and adds no entry of its own.
    EXPECT_EQ(log, (std::vector<std::string>{"add outer", "add inner"}));
    frame(0.1);
    EXPECT_EQ(ticks, 1);

    h->removeChild(&outer);
    EXPECT_EQ(log,
              (std::vector<std::string>{"add outer", "add inner", "remove inner", "remove outer"}));
    // Checked before the next frame, while inner is still alive and its token can be read. It
    // shows that leaving the stage ends the timer, not the later destruction.
    EXPECT_EQ(Service<Scheduler>::get().pendingFor(inner.token()), 0u);
    frame(0.1);
    EXPECT_EQ(ticks, 1) << "timers end when their object leaves the stage";
}

// Covers the three ways a press can end: a click on the target and its ancestor, a click stopped
// at the target, and no click.
TEST_F(ObjectTreeTest, ClickBubblesFromTheTargetAndStopsWhenAsked) {
    auto& button = root->addChild<GButton>();
    button.setSize(100, 50);
    // The icon covers 10 to 30 in both directions, so the tap at (15, 15) lands on it and not on
    // the bare button.
    auto& icon = box(button, "icon", 10, 10, 20, 20);
    std::vector<std::string> got;
    icon.addClickListener([&](EventContext& e) {
        got.push_back("icon");
        EXPECT_EQ(e.target, &icon);
    });
    button.addClickListener([&](EventContext& e) {
        got.push_back("button");
        // The sender is the object whose listener is running, so it changes on the way up, while
        // the target is checked at the icon.
        EXPECT_EQ(e.sender, &button);
    });
    tap(15, 15);
    EXPECT_EQ(got, (std::vector<std::string>{"icon", "button"}));

    got.clear();
    // Without this the first listener would run as well and "icon" would be recorded twice. The
    // button's listener stays in place, so its absence from the result is due to stopPropagation
    // alone.
    icon.removeClickListeners();
    icon.addClickListener([&](EventContext& e) { got.push_back("icon"), e.stopPropagation(); });
    tap(15, 15);
    EXPECT_EQ(got, (std::vector<std::string>{"icon"}));

    // Press on one object and release outside it: no click.
    got.clear();
    press(15, 15);
    release(300, 300);
    EXPECT_TRUE(got.empty());
}

// Removing an ancestor in the middle of a click must neither destroy the running handler's objects
// nor cut the click short.
TEST_F(ObjectTreeTest, AWindowClosedFromItsOwnButtonStaysAliveUntilTheHandlerReturns) {
    const size_t before = GObject::liveCount();
    auto& window = root->addChild<GComponent>();
    window.setSize(200, 200);
    auto& close = window.addChild<GButton>();
    close.setSize(50, 50);
    int windowClicks = 0;
    window.addClickListener([&](EventContext&) { ++windowClicks; });
    close.addClickListener([&](EventContext&) {
        // Only the window is detached from the root. The button keeps its parent, so the inner
        // tree stays whole for the rest of the handler.
        window.removeFromParent();
        // The handler still uses both after the close.
        EXPECT_EQ(close.parent(), &window);
        close.setTitle("closed");
    });
    tap(10, 10);
    EXPECT_EQ(windowClicks, 1) << "the click finishes its way up";
    // The child list changes at once. Destruction is what waits, and the live count falls back to
    // the baseline only after the frame.
    EXPECT_EQ(root->numChildren(), 0);
    frame();
    EXPECT_EQ(GObject::liveCount(), before);
}

TEST_F(ObjectTreeTest, BindingSlotOnClickGetsThisOjbAndTheEvent) {
    auto& owner = root->addChild<GComponent>();
    auto& cell = owner.addChild<GComponent>();
    cell.setSize(40, 40);
    // The cell has no children to be hit, so it is made opaque to take the tap itself. The
    // rotation test shows that a plain component lets such a point through.
    cell.setOpaque(true);
    GObject* seenOwner = nullptr;
    GObject* seenTarget = nullptr;
    // The owner is held as a weak handle, so the cell does not keep it alive. The slot receives
    // the object behind it as its first argument, separate from the event's target.
    cell.thisOjb = owner.weak();
    cell.onClick = [&](GObject* thisOjb, EventContext& e) {
        seenOwner = thisOjb;
        seenTarget = e.target;
    };
    tap(20, 20);
    EXPECT_EQ(seenOwner, &owner);
    EXPECT_EQ(seenTarget, &cell);
}

TEST_F(ObjectTreeTest, ButtonShowsItsPressedLookWhileHeld) {
    auto& b = root->addChild<GButton>();
    b.setSize(100, 40);
    // The touch is split into press and release because a full tap would be over before the held
    // state could be read.
    press(10, 10);
    EXPECT_TRUE(b.pressed());
    release(10, 10);
    EXPECT_FALSE(b.pressed());
}

// Three listeners end in different ways: the first is removed by tag, the second stays, and the
// third goes with its owner. Two taps give counts of 1, 2 and 1.
TEST_F(ObjectTreeTest, TouchEndListenersHearEveryTouchAndGoByTag) {
    int a = 0, b = 0;
    root->addTouchEndListener(1, [&](EventContext& e) {
        ++a;
        EXPECT_FLOAT_EQ(e.position.x, 5);
    });
    root->addTouchEndListener(2, [&](EventContext&) { ++b; });
    int owned = 0;
    auto& layer = root->addChild<GComponent>();
    // The last argument ties the listener to the layer, so the root has to drop it when that
    // object goes away.
    root->addTouchEndListener(
        3, [&](EventContext&) { ++owned; }, &layer);
    tap(5, 5);  // on nothing at all
    root->removeTouchEndListener(1);
    layer.removeFromParent();
    frame();  // the owner is destroyed without removing its listener
    tap(5, 5);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(owned, 1);
}

// The wait must stay above children added after it, which breaks the usual rule that the newest
// child is on top.
TEST_F(ObjectTreeTest, ModalWaitCoversEverythingAndStaysOnTop) {
    auto& under = box(*root, "under", 0, 0, 640, 1136);
    root->showModalWait();
    box(*root, "later", 0, 0, 10, 10);  // added while the wait shows: stays below it
    EXPECT_TRUE(root->modalWaitShown());
    // All three objects cover this point: the wait, "later" and "under". The name and index checks
    // together show that the wait is the one hit.
    GObject* hit = root->pick({5, 5});
    ASSERT_NE(hit, nullptr);
    EXPECT_NE(hit->name(), "later");
    EXPECT_EQ(root->getChildIndex(hit), root->numChildren() - 1);
    root->closeModalWait();
    EXPECT_FALSE(root->modalWaitShown());
    // This point is outside the 10 by 10 box "later", so with the wait gone the hit falls through
    // to the big one.
    EXPECT_EQ(root->pick({50, 50}), &under);
}

// One visible box in a scaled, translucent panel must give exactly one draw call with final stage
// values. A second call would mean that the hidden box or the panel itself was drawn.
TEST_F(ObjectTreeTest, DrawingComposesPositionScaleAndAlphaDownTheTree) {
    auto& panel = root->addChild<GComponent>();
    panel.setPosition(100, 50);
    panel.setAlpha(0.5f);
    panel.setScale(2, 2);
    auto& g = box(panel, "g", 10, 10, 20, 30);
    g.setAlpha(0.5f);
    auto& hidden = box(panel, "h", 0, 0, 5, 5);
    hidden.setVisible(false);
    RecordingCanvas canvas;
    root->draw(canvas);
    ASSERT_EQ(canvas.calls().size(), 1u);
    const auto& call = canvas.calls()[0];
    // The child's offset is scaled before the panel's position is added: 100 + 2 * 10 = 120 and 50
    // + 2 * 10 = 70. The size doubles from 20 by 30 to 40 by 60.
    EXPECT_FLOAT_EQ(call.box.x, 120);
    EXPECT_FLOAT_EQ(call.box.y, 70);
    EXPECT_FLOAT_EQ(call.box.w, 40);
    EXPECT_FLOAT_EQ(call.box.h, 60);
    // Alpha multiplies down the tree, 0.5 * 0.5.
    EXPECT_FLOAT_EQ(call.alpha, 0.25f);
}

// A full-screen window's solid background hid the main screen, which was drawn (and its
// pictures kept) under it every frame.
// The band above full-screen windows on a phone with a notch, drawn over everything.
class CoveringTest : public ObjectTreeTest {
  protected:
    // Must be called after the scene layer has been added, so that the strip lies above it. It
    // fills the full width from y 0 to 40.
    void notchStrip(const std::string& image) {
        auto& strip = root->addChild<GImage>();
        strip.setImage(image);
        strip.setSize(640, 40);
    }
};

TEST_F(CoveringTest, WhatAFullScreenSolidPictureHidesIsNotDrawn) {
    struct Case {
        const char* what;
        std::function<void(GImage& cover, GComponent& window, GComponent& layer)> change;
        bool hides;                 // the main screen under the window's layer
        // Falls back to the value of hides when a case leaves it out. The solid notch strip case
        // sets it apart, since the strip helps to cover the main screen but not the popup inside
        // the layer.
        bool hidesInLayer = hides;  // the popup under the window in its layer
    };
    // Each change starts from a fresh tree in which a solid picture fills the stage, and alters
    // one condition. The cases do not build on each other, unlike those of the hit test.
    const Case cases[] = {
        {"solid and covering", [](GImage&, GComponent&, GComponent&) {}, true},
        {"not known to be solid",
         [](GImage& cover, GComponent&, GComponent&) { cover.setImage("see-through.png"); }, false},
        {"translucent", [](GImage& cover, GComponent&, GComponent&) { cover.setAlpha(0.99f); },
         false},
        {"in a translucent window",
         [](GImage&, GComponent& window, GComponent&) { window.setAlpha(0.5f); }, false},
        {"in a fading layer", [](GImage&, GComponent&, GComponent& layer) { layer.setAlpha(0.5f); },
         false},
        {"below a notch",
         [](GImage&, GComponent& window, GComponent&) { window.setPosition(0, 40); }, false},
        // The strip is above the layer, not in it: within the layer the window covers no more
        // than its own band.
        {"below a notch, under a solid notch strip",
         [this](GImage&, GComponent& window, GComponent&) {
             // The window now starts at y 40 and the strip ends there. Neither covers the stage
             // alone, but together they leave no row free.
             window.setPosition(0, 40);
             notchStrip("solid.png");
         },
         true, false},
        {"below a notch, under a see-through notch strip",
         [this](GImage&, GComponent& window, GComponent&) {
             window.setPosition(0, 40);
             notchStrip("see-through.png");
         },
         false},
        {"below a gap under a solid notch strip",
         [this](GImage&, GComponent& window, GComponent&) {
             // One unit lower, the row from 40 to 41 is covered by neither, and that is enough to
             // keep the main screen drawn.
             window.setPosition(0, 41);
             notchStrip("solid.png");
         },
         false},
        {"larger than the stage, offset",
         [](GImage& cover, GComponent& window, GComponent&) {
             // The cover spans -10 to 690 across and -10 to 1190 down, so it still encloses the
             // 640 by 1136 stage.
             window.setPosition(-10, -10);
             window.setSize(700, 1200);
             cover.setSize(700, 1200);
         },
         true},
        {"hidden", [](GImage& cover, GComponent&, GComponent&) { cover.setVisible(false); }, false},
        // Its corners reach the stage's, but it is a thin band along the diagonal.
        {"turned",
         [](GImage& cover, GComponent&, GComponent&) {
             // At this angle the band's extent is about 687 by 1220, larger than the stage. A test
             // that looked only at the bounding box would wrongly count it as covering.
             cover.setSize(1400, 10);
             cover.setRotation(60.6f);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Also clears away a notch strip left by the case before, which would otherwise cover part
        // of the stage in this one.
        root->removeChildren();
        auto& under = root->addChild<GImage>();  // the main screen
        under.setImage("main.png");
        under.setSize(640, 1136);
        auto& layer = root->addChild<GComponent>();  // the scene's layers are stage-sized
        layer.setSize(640, 1136);
        // At y 0 to 300 the popup sticks out above a window moved down to 40, so it has to be
        // drawn in that case even where the main screen is hidden.
        auto& inLayerBelow = layer.addChild<GImage>();  // a window under the full-screen one
        inLayerBelow.setImage("popup.png");
        inLayerBelow.setSize(300, 300);
        auto& window = layer.addChild<GComponent>();
        window.setSize(640, 1136);
        auto& cover = window.addChild<GImage>();
        cover.setImage("solid.png");
        cover.setSize(640, 1136);
        auto& above = window.addChild<GImage>();  // the full-screen window's own content
        above.setImage("wheel.png");
        above.setSize(100, 100);
        // Runs once the whole tree stands, so that a strip it adds comes last and lies on top.
        c.change(cover, window, layer);

        RecordingCanvas canvas;
        // Whether a picture is solid is learned from the canvas. Names not listed here count as
        // see-through.
        canvas.opaque = {"solid.png"};
        root->draw(canvas);
        EXPECT_EQ(canvas.find("main.png") == nullptr, c.hides);
        EXPECT_EQ(canvas.find("popup.png") == nullptr, c.hidesInLayer);
        // Content above the cover must be drawn in each case: hiding works downwards only.
        EXPECT_NE(canvas.find("wheel.png"), nullptr);
        // Uses the cover's current image, as one case swaps it. The cover itself may be missing
        // from the recording only when it is invisible.
        EXPECT_EQ(canvas.find(cover.image()) != nullptr, cover.visible());
    }
}

// Its clip keeps a list's item from hiding what lies outside the list.
TEST_F(CoveringTest, AListItemHidesNothing) {
    auto& under = root->addChild<GImage>();
    under.setImage("main.png");
    under.setSize(640, 1136);
    auto& list = root->addChild<GList>();
    list.setSize(640, 200);
    auto& item = list.addChild<GImage>();
    item.setImage("solid.png");
    // The item is solid and stage-sized, so by its own size it would hide the main screen. The
    // list shows only its first 200 rows, and the screen below them must still be drawn.
    item.setSize(640, 1136);
    RecordingCanvas canvas;
    canvas.opaque = {"solid.png"};
    root->draw(canvas);
    EXPECT_NE(canvas.find("main.png"), nullptr);
}

}  // namespace
}  // namespace acre::test
