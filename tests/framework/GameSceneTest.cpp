/*
 * Checks how a scene places its one shared modal layer beneath the top modal window, shows a
 * blurred picture behind it, finds windows and lays out the notch strip. The tests open registry
 * entries through UIManager, run a frame so that the window really appears, and then look at where
 * modal() sits among the layers. Drawing tests hand the root to a canvas that records what it is
 * asked to draw, or to a headless renderer when one exists. Opening and closing take effect by way
 * of frames, so the tree is inspected after a frame has run.
 */
#include <set>

#include "FrameworkTest.h"
#include "engine/HeadlessScreen.h"
#include "framework/view/ModalBlurBg.h"
#include "ui/GImage.h"

namespace acre::test {
namespace {

constexpr int kWin = static_cast<int>(UIVIEWTYPE::WINLAYER);
constexpr int kPopup = static_cast<int>(UIVIEWTYPE::POPUPLAYER);
constexpr int kGuide = static_cast<int>(UIVIEWTYPE::GUIDELAYER);

// Counts blurred captures and the pictures drawn; everything else is ignored.
class CaptureCanvas : public Canvas {
  public:
    SizeF designSize() const override { return {640, 1136}; }
    void drawImage(const std::string& image, const DrawBox&, float) override {
        images.push_back(image);
    }
    // Whatever its name, a picture measures 64 x 64, the size from which the notch test works out
    // its tile count.
    std::optional<SizeF> imageSize(const std::string&) override { return SizeF{64, 64}; }
    void fillRect(const DrawBox&, Color, float) override {}
    void drawText(const std::string&, const TextStyle&, const DrawBox&, float) override {}
    SizeF measureText(const std::string&, const TextStyle&, float) override { return {}; }
    void pushClip(const DrawBox&) override {}
    void popClip() override {}
    // The returned key comes back through drawImage as a picture name, which lets a test count how
    // often the blurred picture was drawn.
    std::string captureBlurred(float) override {
        ++captures;
        return key;
    }
    // Nothing counts as solid unless a test puts its name into `opaque`.
    bool knownOpaque(const std::string& image) const override { return opaque.contains(image); }
    std::string key = "@blur/test";  // empty: the capture fails
    int captures = 0;
    std::vector<std::string> images;
    std::set<std::string> opaque;
};

class GameSceneTest : public FrameworkTest {
  protected:
    void SetUp() override {
        // The two entries are only registered here; a test opens them itself with open().
        dialog = &window("Dialog", "d0", kWin);
        popup = &window("Popup", "q0", kPopup);
        makeScene();
        frame();  // MainGame
    }
    void open(ConfigVO* e) {
        UIManager::get().openWinView(e);
        frame();
    }
    // The modal layer sits directly beneath `w` in w's layer.
    void expectModalBelow(GObject* w) {
        // A failed ASSERT leaves this helper but not the calling test, which goes on with its next
        // line.
        ASSERT_NE(w, nullptr);
        GComponent* l = w->parent();
        ASSERT_EQ(modal()->parent(), l);
        EXPECT_TRUE(modal()->visible());
        EXPECT_EQ(l->getChildIndex(modal()), l->getChildIndex(w) - 1);
    }

    // These point into the registry while tests add further entries, so ModuleConfig must not move
    // an entry once it is added.
    ConfigVO* dialog = nullptr;
    ConfigVO* popup = nullptr;
};

TEST_F(GameSceneTest, LayersInOrderAndModalLayerHiddenAtTheBottom) {
    EXPECT_EQ(scene->name(), "GameScene");
    const char* names[] = {"BGLAYER",    "FACELAYER", "WINLAYER",
                           "POPUPLAYER", "TOPLAYER",  "GUIDELAYER"};
    for (int i = 0; i < kLayerCount; ++i) EXPECT_EQ(scene->getLayer(i).name(), names[i]);
    // A number outside the six layers falls back to the window layer, whether too large or
    // negative.
    EXPECT_EQ(&scene->getLayer(42), &scene->getLayer(kWin));
    EXPECT_EQ(&scene->getLayer(-1), &scene->getLayer(kWin));
    EXPECT_EQ(scene->getChildAt(0), modal());
    EXPECT_FALSE(modal()->visible());
    EXPECT_EQ(scene->findChild("notch"), nullptr);
    // MainGame is full-screen and not modal: it never takes the modal layer.
    EXPECT_NE(win(*mainGame), nullptr);
    EXPECT_FALSE(modal()->visible());
}

TEST_F(GameSceneTest, ModalLayerMovesToThePopupAndBack) {
    open(dialog);
    expectModalBelow(win(*dialog));
    open(popup);
    expectModalBelow(win(*popup));
    // An index of -1 means "not a child": the layer was moved to the popup layer, not left behind
    // or doubled.
    EXPECT_EQ(layer(UIVIEWTYPE::WINLAYER).getChildIndex(modal()), -1);

    UIManager::get().closeWinView(popup);
    frame();  // the modal layer is re-placed on the frame after the close
    expectModalBelow(win(*dialog));
}

TEST_F(GameSceneTest, HiddenModalWindowIsSkipped) {
    ConfigVO& second = window("Tip", "t0", kWin);
    open(dialog);
    open(&second);
    expectModalBelow(win(second));
    win(second)->setVisible(false);
    // Hiding a window is followed here by an explicit re-placement; the top modal window that is
    // still visible then gets the layer, and with none left it hides.
    scene->adjustModalLayer();
    expectModalBelow(win(*dialog));
    win(*dialog)->setVisible(false);
    scene->adjustModalLayer();
    EXPECT_FALSE(modal()->visible());
}

TEST_F(GameSceneTest, GuideLayerGetsTheModalLayerOnlyWhenAdded) {
    ConfigVO& guide = window("GuideWin", "g0", kGuide);
    open(dialog);
    open(&guide);
    expectModalBelow(win(guide));
    // Opening the guide window brought the layer to it, but a later re-placement passes over the
    // guide layer, so the dialog gets it back although the guide window is still open.
    scene->adjustModalLayer();
    expectModalBelow(win(*dialog));
    // With only the guide window left modal, the layer hides instead of going back to it.
    UIManager::get().closeWinView(dialog);
    frame();
    EXPECT_FALSE(modal()->visible());
    EXPECT_NE(modal()->parent(), &layer(UIVIEWTYPE::GUIDELAYER));
}

TEST_F(GameSceneTest, BlurredBackgroundComesAndGoesWithTheModalLayer) {
    // The flag belongs to the registry entry and is set before the window opens.
    dialog->blurBg = true;
    open(dialog);
    ASSERT_NE(scene->modalBlurBg(), nullptr);
    EXPECT_EQ(scene->modalBlurBg()->parent(), modal());
    EXPECT_EQ(modal()->getChildIndex(scene->modalBlurBg()), 0);  // behind the dim

    CaptureCanvas canvas;
    root->draw(canvas);
    root->draw(canvas);
    EXPECT_EQ(canvas.captures, 1);  // taken once, then kept
    EXPECT_EQ(std::count(canvas.images.begin(), canvas.images.end(), "@blur/test"), 2);

    UIManager::get().closeWinView(dialog);
    frame();
    EXPECT_FALSE(modal()->visible());
    EXPECT_EQ(scene->modalBlurBg(), nullptr);
}

TEST_F(GameSceneTest, FailedCaptureIsNotRetried) {
    dialog->blurBg = true;
    open(dialog);
    CaptureCanvas canvas;
    // An empty key stands for a failed capture. The second draw must not try again, no picture
    // with an empty name may be drawn, and the modal layer stays up without its blur.
    canvas.key.clear();
    root->draw(canvas);
    root->draw(canvas);
    EXPECT_EQ(canvas.captures, 1);
    EXPECT_TRUE(std::none_of(canvas.images.begin(), canvas.images.end(),
                             [](const std::string& i) { return i.empty(); }));
    EXPECT_TRUE(modal()->visible());
}

TEST_F(GameSceneTest, BlurOnTheRealCanvasSoftensWhatIsBelow) {
    HeadlessScreen screen(640, 1136);
    if (!screen.canvas) GTEST_SKIP() << "no headless renderer here";
    // MainGame's n6 is a 100 x 100 square at the top left; just inside its edge the blurred
    // picture mixes it with the dark around it.
    auto edge = [&](bool blur) {
        dialog->blurBg = blur;
        open(dialog);
        screen.canvas->beginFrame();
        root->draw(*screen.canvas);
        // Column 97 is three short of the square's right edge at 100, near enough for the blur to
        // mix in the dark beyond it.
        const SDL_Color c = screen.pixelAt(97, 50);
        UIManager::get().closeWinView(dialog);
        // The dialog must be fully gone before the lambda runs again, or the second run would
        // start with the first one's window and modal layer.
        frames(2);
        return c;
    };
    const SDL_Color sharp = edge(false);
    const SDL_Color soft = edge(true);
    EXPECT_LT(soft.b, sharp.b) << int(sharp.b) << " " << int(soft.b);
    // A blank black picture would pass the comparison above; some blue must be left.
    EXPECT_GT(soft.b, 0);
}

TEST_F(GameSceneTest, NonModalAndFullScreenWindowsNeverGetTheModalLayer) {
    ConfigVO& plain = window("Tip", "t0", kWin, false);
    ConfigVO& full = window("Full", "f0", kWin, true);
    // `full` refers to the registered entry itself, so the change counts when the window is opened
    // later.
    full.fullScreen = true;
    open(&plain);
    open(&full);
    EXPECT_FALSE(modal()->visible());
    // The layer still hangs directly on the scene, where it started: neither window moved it.
    EXPECT_EQ(modal()->parent(), scene);
}

TEST_F(GameSceneTest, ClickOnTheModalLayerClosesAnOutsideCancelWindow) {
    dialog->outsideTouchCancel = true;
    open(dialog);
    // Centred in 640 x 1136, the dialog covers x 120 to 520 and y 418 to 718, so the tap lands on
    // the modal layer.
    tap(20, 20);  // outside the centred 400 x 300 dialog
    EXPECT_EQ(win(*dialog), nullptr);
    EXPECT_EQ(UIManager::get().state(dialog), UIManager::Closed);

    dialog->outsideTouchCancel = false;
    open(dialog);
    tap(20, 20);
    EXPECT_NE(win(*dialog), nullptr);
}

TEST_F(GameSceneTest, GetWindowSearchesTheEntrysLayerFirst) {
    open(dialog);
    BaseWindow* w = win(*dialog);
    // A layer passed in limits the search to that layer, so the popup layer gives null. Without
    // one the search starts at the entry's layerTag and goes on to other layers after a miss.
    EXPECT_EQ(scene->getWindow(dialog, kWin), w);
    EXPECT_EQ(scene->getWindow(dialog, kPopup), nullptr);
    // An entry whose window went to another layer is still found.
    dialog->layerTag = kPopup;
    EXPECT_EQ(scene->getWindow(dialog), w);
}

// Does not build on GameSceneTest, whose SetUp makes the scene at once: here the notch height has
// to be set before makeScene().
class NotchSceneTest : public FrameworkTest {};

TEST_F(NotchSceneTest, NotchStripAndFullScreenPlacementBelowIt) {
    setDisplayMetrics(DisplayMetrics::fromDesignSize({}, 40));
    makeScene();
    frame();
    GObject* strip = scene->findChild("notch");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->position(), (PointF{0, 0}));
    EXPECT_EQ(strip->size(), (SizeF{640, 40}));
    BaseWindow* main = UIManager::get().getWinView(mainGame);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->position(), (PointF{0, 40}));
    // The window gives up the strip's height: 1136 - 40 = 1096.
    EXPECT_EQ(main->size(), (SizeF{640, 1096}));

    CaptureCanvas canvas;
    root->draw(canvas);
    // 640 x 40 tiled with 64 x 64 pictures: ten across, one down.
    EXPECT_EQ(std::count(canvas.images.begin(), canvas.images.end(), GameScene::kNotchImage), 10);
}

// On a phone with a notch a full-screen window leaves the band above it to the notch strip:
// together they hide the main screen, when both are solid.
TEST_F(NotchSceneTest, AFullScreenWindowAndASolidNotchStripHideTheMainScreen) {
    setDisplayMetrics(DisplayMetrics::fromDesignSize({}, 40));
    makeScene();
    frame();
    BaseWindow* main = UIManager::get().getWinView(mainGame);
    ASSERT_NE(main, nullptr);
    // At the window's origin this picture starts at y = 40, under the cover in both passes.
    // Whether it is drawn thus depends on the main screen being hidden as a whole, not on the
    // picture's own place.
    auto& field = main->addChild<GImage>();
    field.setImage("field.png");
    field.setSize(100, 100);
    auto& cover = layer(UIVIEWTYPE::POPUPLAYER).addChild<GImage>();
    cover.setImage("solid.png");
    cover.setPosition(0, 40);
    cover.setSize(640, 1096);
    for (const bool solidStrip : {true, false}) {
        SCOPED_TRACE(solidStrip ? "solid strip" : "see-through strip");
        CaptureCanvas canvas;
        canvas.opaque = {"solid.png"};
        if (solidStrip) canvas.opaque.insert(GameScene::kNotchImage);
        root->draw(canvas);
        const bool drawn = std::count(canvas.images.begin(), canvas.images.end(), "field.png");
        // A solid strip over y 0 to 40 and the cover over 40 to 1136 leave no gap, so the main
        // screen is skipped; a see-through strip leaves the top 40 rows open and it is drawn.
        EXPECT_EQ(drawn, !solidStrip);
    }
}

}  // namespace
}  // namespace acre::test
