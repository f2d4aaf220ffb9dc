/*
 * Drives the window manager through a small scene and checks which windows exist, where they sit,
 * whether they show, and how many windows hold each package. A window is opened through its
 * registry entry: if the package still has to load, the entry stays in Loading under the modal
 * wait until a frame has run, then turns Open. Closing gives the package counts back, and closing
 * many windows is spread over frames. The tests therefore step frames by hand, and the number of
 * frames between a call and its check is part of what they test.
 */
#include "FrameworkTest.h"

namespace acre::test {
namespace {

// Entries store their layer as a plain number, hence the casts; layer() is given the enum value
// itself.
constexpr int kBg = static_cast<int>(UIVIEWTYPE::BGLAYER);
constexpr int kWin = static_cast<int>(UIVIEWTYPE::WINLAYER);
constexpr int kTop = static_cast<int>(UIVIEWTYPE::TOPLAYER);

class UIManagerTest : public FrameworkTest {
  protected:
    // The frame lets MainGame finish opening, so every test starts with that window open and the
    // window counts below include it.
    void SetUp() override {
        makeScene();
        frame();
    }
    UIManager& ui() { return UIManager::get(); }
    // Opens and runs one frame, which completes an open that had to wait for its package. Tests
    // that look at the state in between call openWinView directly.
    void open(ConfigVO* e, ViewArgs args = {}) {
        ui().openWinView(e, std::move(args));
        frame();
    }
    // Keeps the order of openWindows(), and the tests compare that order too: MainGame comes
    // before windows opened later.
    std::vector<std::string> openNames() {
        std::vector<std::string> names;
        for (BaseWindow* w : ui().openWindows()) names.push_back(w->configVO()->resName);
        return names;
    }
};

TEST_F(UIManagerTest, MainGameOpensFirstThroughTheModalWait) {
    EXPECT_EQ(openNames(), std::vector<std::string>{"MainGame"});
    EXPECT_EQ(ui().state(mainGame), UIManager::Open);
    EXPECT_EQ(ModalWait::get().count(), 0);
    EXPECT_FALSE(root->modalWaitShown());
}

TEST_F(UIManagerTest, LoadingAPackageWaitsAFrameUnderTheModalWait) {
    // Nothing has opened the package Late before, so the first open cannot finish within the call.
    ConfigVO& late = add({.URL = "ui://lt000001l0",
                          .layerTag = kWin,
                          .pkgName = "Late",
                          .resName = "LateWin",
                          .single = true,
                          .packageNames = {"Late"},
                          .window = true});
    ui().openWinView(&late);
    EXPECT_EQ(ui().state(&late), UIManager::Loading);
    EXPECT_TRUE(root->modalWaitShown());
    EXPECT_EQ(ui().getWinView(&late), nullptr);
    // A second open while loading makes a second window, as for a new one.
    ui().openWinView(&late);
    frame();
    EXPECT_EQ(ui().state(&late), UIManager::Open);
    EXPECT_FALSE(root->modalWaitShown());
    // The entry is single, yet both pending opens give a window, because neither found an existing
    // one to reuse. Each of the two holds the package, hence the count of 2.
    EXPECT_EQ(layer(UIVIEWTYPE::WINLAYER).numChildren(), 2);
    EXPECT_EQ(ui().packageCount("Late"), 2);

    // Once counted (even back at 0) and still loaded, a window is made within the call.
    ui().closeAllWinView();
    // Three windows are open here, MainGame and the two of Late, and they close one at a time, so
    // a single frame would not be enough.
    frames(4);
    EXPECT_EQ(ui().packageCount("Late"), 0);
    ui().openWinView(&late);
    EXPECT_NE(ui().getWinView(&late), nullptr);
    EXPECT_EQ(ModalWait::get().count(), 0);
}

TEST_F(UIManagerTest, SingleWindowOpenedAgainWhileHidden) {
    ConfigVO& dialog = window("Dialog", "d0", kWin);
    ConfigVO& tip = window("Tip", "t0", kWin);
    // Kept in a variable because arguments count as the same by record, not by content: the
    // reopening below has to pass this very record.
    const ViewArgs first = ViewArgs::of(std::string("first"));
    open(&dialog, first);
    open(&tip);
    auto* w = win(dialog);
    ASSERT_NE(w, nullptr);
    // The first opening already delivers one update, so 1 is the starting point for the counts
    // below.
    ASSERT_EQ(w->updates.size(), 1u);
    w->setVisible(false);

    ui().openWinView(&dialog, first);
    GComponent& l = layer(UIVIEWTYPE::WINLAYER);
    EXPECT_TRUE(w->visible());
    // Reopening lifts the window to the top and brings the modal layer along directly beneath it:
    // with three children, Dialog ends at index 2, the modal layer at 1 and Tip at 0.
    EXPECT_EQ(l.getChildIndex(w), l.numChildren() - 1);
    EXPECT_EQ(l.getChildIndex(modal()), l.numChildren() - 2);
    EXPECT_EQ(w->updates.size(), 1u);  // the same arguments: no update
    EXPECT_EQ(win(dialog), w);

    const ViewArgs second = ViewArgs::of(std::string("first"));  // equal text, another record
    ui().openWinView(&dialog, second);
    ASSERT_EQ(w->updates.size(), 2u);
    EXPECT_EQ(w->updates.back(), second);
    EXPECT_EQ(w->args(), first);    // the stored value stays the one it was made with
    EXPECT_EQ(l.numChildren(), 3);  // two windows and the modal layer
}

TEST_F(UIManagerTest, HiddenOtherHidesAndRestores) {
    ConfigVO& dialog = window("Dialog", "d0", kWin);
    ConfigVO& tip = window("Tip", "t0", kTop);
    ConfigVO& full = window("Full", "f0", kWin, false);
    // Both flags are set on the registered entry itself and have to be there before it is opened.
    full.fullScreen = true;
    full.hiddenOther = true;
    open(&dialog);
    open(&tip);
    open(&full);
    EXPECT_FALSE(win(dialog)->visible());
    EXPECT_FALSE(win(tip)->visible());
    EXPECT_FALSE(win(*mainGame)->visible());
    EXPECT_TRUE(win(full)->visible());
    // Dialog, Tip and MainGame: hiding reaches across layers, and the list of what was hidden is
    // kept on the entry that hid it.
    EXPECT_EQ(full.hiddenViews.size(), 3u);

    // One hidden window closes meanwhile; the others come back when the full screen goes.
    ui().closeWinView(&tip);
    ui().closeWinView(&full);
    frame();
    EXPECT_TRUE(win(dialog)->visible());
    EXPECT_TRUE(win(*mainGame)->visible());
    EXPECT_EQ(win(tip), nullptr);
    EXPECT_TRUE(full.hiddenViews.empty());
    EXPECT_EQ(openNames(), (std::vector<std::string>{"MainGame", "Dialog"}));
}

// A hidden window taken off the stage but still alive stays hidden: shown again, it would
// appear wherever it is added next, uninvited.
TEST_F(UIManagerTest, HiddenWindowTakenOffTheStageIsNotShownAgain) {
    ConfigVO& dialog = window("Dialog", "d0", kWin);
    ConfigVO& full = window("Full", "f0", kWin, false);
    full.fullScreen = true;
    full.hiddenOther = true;
    open(&dialog);
    open(&full);
    ASSERT_FALSE(win(dialog)->visible());
    // The unique_ptr now owns the window, so it stays alive outside the layer and its visibility
    // can still be read after Full has closed.
    std::unique_ptr<GObject> kept = layer(UIVIEWTYPE::WINLAYER).detachChild(win(dialog));
    ASSERT_FALSE(kept->onStage());

    ui().closeWinView(&full);
    frame();
    EXPECT_FALSE(kept->visible());
    EXPECT_TRUE(win(*mainGame)->visible());
}

TEST_F(UIManagerTest, BackgroundWindowsCloseTheOthers) {
    ConfigVO& bg1 = window("Bg1", "k1", kBg, false);
    ConfigVO& bg2 = window("Bg2", "k2", kBg, false);
    open(&bg1);
    open(&bg2);
    GComponent& l = layer(UIVIEWTYPE::BGLAYER);
    ASSERT_EQ(l.numChildren(), 1);
    EXPECT_EQ(l.getChildAt(0), win(bg2));
    EXPECT_FALSE(ui().isWinOpenning("Bg1"));
    EXPECT_TRUE(ui().isWinOpenning("Bg2"));
    EXPECT_FALSE(modal()->visible());  // the background layer never takes the modal layer

    // A background window opened again hides the other background windows instead.
    auto other = UIPackage::createObject("Common", "Bg1");
    // Taken before the move empties the unique_ptr; it stays valid because the layer owns the
    // object from then on.
    GObject* raw = other.get();
    l.addChildAt(std::move(other), 0);
    ui().openWinView(&bg2);
    EXPECT_FALSE(raw->visible());
    EXPECT_TRUE(win(bg2)->visible());
}

TEST_F(UIManagerTest, CloseAllOneWindowAFrameThenTheCallback) {
    ConfigVO& dialog = window("Dialog", "d0", kWin);
    ConfigVO& tip = window("Tip", "t0", kTop);
    open(&dialog);
    open(&tip);
    ASSERT_EQ(ui().openWindows().size(), 3u);
    int called = 0;
    // One window closes within the call and one in each frame after it, so the count goes 3, 2, 1,
    // 0. The callback comes a frame after the last close, not together with it.
    ui().closeAllWinView([&] { ++called; });
    EXPECT_EQ(ui().openWindows().size(), 2u);
    frame();
    EXPECT_EQ(ui().openWindows().size(), 1u);
    frame();
    EXPECT_EQ(ui().openWindows().size(), 0u);
    EXPECT_EQ(called, 0);
    frame();
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(modal()->visible());
    // Further frames must not run the callback a second time.
    frames(3);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(ui().packageCount("Common"), 0);
    EXPECT_EQ(ui().packageCount("Main"), 0);
}

TEST_F(UIManagerTest, CloseAllReachesEveryInstanceOfAnEntry) {
    ConfigVO& tip = window("Piaozi", "pz", kTop, false, true);
    // Without single, the second open makes another window instead of reusing the first, so one
    // entry has two instances to close.
    tip.single = false;
    open(&tip);
    open(&tip);
    ASSERT_EQ(layer(UIVIEWTYPE::TOPLAYER).numChildren(), 2);
    bool done = false;
    ui().closeAllWinView([&] { done = true; });
    // With MainGame there are three windows: one closes in the call, two in the next two frames,
    // and the third frame runs the callback.
    frames(3);
    EXPECT_TRUE(done);
    EXPECT_TRUE(ui().openWindows().empty());
    frames(30);  // the close animations end
    EXPECT_EQ(layer(UIVIEWTYPE::TOPLAYER).numChildren(), 0);
    EXPECT_EQ(ui().packageCount("Common"), 0);
}

TEST_F(UIManagerTest, CloseOtherKeepsOneWindow) {
    ConfigVO& dialog = window("Dialog", "d0", kWin);
    ConfigVO& tip = window("Tip", "t0", kTop);
    open(&dialog);
    open(&tip);
    // MainGame gets no exception: it closes along with Tip, and only the window passed in stays.
    ui().closeOtherView(&dialog);
    frames(3);
    EXPECT_EQ(openNames(), std::vector<std::string>{"Dialog"});
    EXPECT_TRUE(modal()->visible());
    // Tip was in the top layer; with it gone, the modal layer has to be in the layer of Dialog,
    // the window that is left.
    EXPECT_EQ(modal()->parent(), &layer(UIVIEWTYPE::WINLAYER));
}

TEST_F(UIManagerTest, PackageCountsNeverGoBelowZero) {
    ConfigVO& dialog = window("Dialog", "d0", kWin);
    // Set before opening, since that is when each listed package is counted: Main goes from 1 to 2
    // and Common from 0 to 1.
    dialog.packageNames = {"Common", "Main"};
    EXPECT_EQ(ui().packageCount("Main"), 1);  // MainGame
    open(&dialog);
    EXPECT_EQ(ui().packageCount("Main"), 2);
    EXPECT_EQ(ui().packageCount("Common"), 1);
    ui().closeWinView(&dialog);
    EXPECT_EQ(ui().packageCount("Common"), 0);
    // Windows of the entry that the manager never opened close too, without a close path
    // back to it: the counts stay where they are (Main held by MainGame), never below 0.
    for (int i = 0; i < 2; ++i) {
        // Such a window was never counted. Subtracting for it anyway would take Common to -1 and
        // Main to 0 in the first pass, although MainGame still needs Main.
        layer(UIVIEWTYPE::WINLAYER).addChild(UIPackage::createObject("Common", "Dialog"));
        ui().closeWinView(&dialog);
        EXPECT_EQ(ui().packageCount("Common"), 0);
        EXPECT_EQ(ui().packageCount("Main"), 1);
    }
}

TEST_F(UIManagerTest, LookupsByName) {
    ConfigVO& dialog = window("Dialog", "d0", kWin);
    // Dialog is registered but not open, and Nothing is not registered at all; both lookups have
    // to give null.
    EXPECT_EQ(ui().getViewData("Dialog"), nullptr);
    EXPECT_EQ(ui().getViewData("Nothing"), nullptr);
    EXPECT_FALSE(ui().isWinOpenning("Dialog"));
    open(&dialog);
    EXPECT_EQ(ui().getViewData("Dialog"), win(dialog));
    EXPECT_TRUE(ui().isWinOpenning("Dialog"));
    EXPECT_EQ(ui().topWindow("Dialog"), win(dialog));
    EXPECT_EQ(ui().topWindow("Nothing"), nullptr);
    EXPECT_EQ(openNames(), (std::vector<std::string>{"MainGame", "Dialog"}));
}

TEST_F(UIManagerTest, ReopenedDuringItsCloseAnimationStaysTracked) {
    ConfigVO& dialog = window("Dialog", "d0", kWin, true, true);
    open(&dialog);
    // The old window is still alive while its close animation runs, so for a while one entry has
    // two windows.
    BaseWindow* old = win(dialog);
    ui().closeWinView(&dialog);
    ui().openWinView(&dialog);
    BaseWindow* fresh = ui().getWinView(&dialog);
    ASSERT_NE(fresh, old);
    frames(30);  // the old one's close animation ends and it leaves the stage
    // The end of the old window's close must not reset the entry, which by now belongs to the
    // fresh window. The package count of 1 shows that the old hold was given back and the new one
    // kept.
    EXPECT_EQ(ui().state(&dialog), UIManager::Open);
    EXPECT_TRUE(ui().isWinOpenning("Dialog"));
    EXPECT_EQ(ui().getWinView(&dialog), fresh);
    EXPECT_EQ(ui().packageCount("Common"), 1);
}

TEST_F(UIManagerTest, ItemThatIsNotAWindowIsGivenBack) {
    ConfigVO bad{.URL = "ui://cm000001p1",
                 .layerTag = kWin,
                 .pkgName = "Common",
                 .resName = "Nowhere",
                 .packageNames = {"Common"}};
    ModuleConfig::get().add(bad);
    // The open uses the entry found in the registry, not the local variable it was added from.
    ConfigVO* entry = ModuleConfig::get().find("Common", "Nowhere");
    open(entry);
    // An open that yields no window has to undo all it took: the entry must not stay in Loading,
    // the package must not stay counted for a window that does not exist, and the modal wait must
    // be back at 0.
    EXPECT_EQ(ui().state(entry), UIManager::Closed);
    EXPECT_EQ(ui().packageCount("Common"), 0);
    EXPECT_EQ(ModalWait::get().count(), 0);
}

}  // namespace
}  // namespace acre::test
