/*
 * Checks helpers built on the stage, the tweens and the services: the counted wait overlay,
 * delayed calls, a progress bar's title, Base64, tween and action shorthands, and the playing of a
 * video. Tests that need a stage use the framework fixture and move time on with frame() and
 * frames(), while the geometry tests are plain arithmetic on sizes. For video, a fake player takes
 * the place of the service, records what it is asked to do and keeps the event callback. The test
 * can then send events in an order of its choosing and see that the video still closes once.
 */
#include "FrameworkTest.h"
#include "engine/VideoPlayer.h"
#include "framework/ComponentExtras.h"
#include "framework/Crypto.h"
#include "framework/cca.h"
#include "framework/tween/TweenLite.h"
#include "framework/video/VideoPlayerUtil.h"
#include "platform/Log.h"
#include "ui/GTextField.h"

namespace acre::test {
namespace {

class FrameworkExtrasTest : public FrameworkTest {};

TEST_F(FrameworkExtrasTest, CountedModalWait) {
    closeModalWait();  // at 0: nothing
    EXPECT_EQ(ModalWait::get().count(), 0);
    EXPECT_FALSE(root->modalWaitShown());

    // Each show needs a close of its own: the count goes 2, 1, 0 and the overlay hides at 0. Had
    // the close at 0 above taken the count to -1, the first close here would already hide it.
    showModalWait();
    showModalWait();
    EXPECT_TRUE(root->modalWaitShown());
    closeModalWait();
    EXPECT_TRUE(root->modalWaitShown());
    EXPECT_EQ(ModalWait::get().count(), 1);
    closeModalWait();
    EXPECT_FALSE(root->modalWaitShown());

    showModalWait();
    showModalWait();
    // With true the whole count is dropped at once, from 2 to 0. The plain close after it stands
    // for a caller that closes late, and must not push the count below 0.
    closeModalWait(true);
    EXPECT_FALSE(root->modalWaitShown());
    EXPECT_EQ(ModalWait::get().count(), 0);
    closeModalWait();
    EXPECT_EQ(ModalWait::get().count(), 0);
}

TEST_F(FrameworkExtrasTest, PerformWithDelayOnceAndNotAfterLeavingTheStage) {
    auto& holder = root->addChild<GComponent>();
    int calls = 0;
    performWithDelay(
        holder, [&] { ++calls; }, 0.5);
    // Twenty frames fall short of the 0.5 s and forty go past it. The sixty after that show that
    // the call is not repeated.
    frames(20);
    EXPECT_EQ(calls, 0);
    frames(20);
    EXPECT_EQ(calls, 1);
    frames(60);
    EXPECT_EQ(calls, 1);

    performWithDelay(
        holder, [&] { ++calls; }, 0.1);
    // The delay hangs on the holder, so a holder that leaves before the 0.1 s are over takes the
    // pending call with it.
    holder.removeFromParent();
    frames(30);
    EXPECT_EQ(calls, 1);
}

TEST_F(FrameworkExtrasTest, ProgressBarTitle) {
    ASSERT_NE(UIPackage::addPackage("ui/Common"), nullptr);
    auto made = UIPackage::createObject("Common", "Bar");
    auto* bar = dynamic_cast<GProgressBar*>(made.get());
    ASSERT_NE(bar, nullptr);
    auto* title = bar->getChild<GTextField>("title");
    ASSERT_NE(title, nullptr);
    ShowTitle(*bar, false);
    EXPECT_FALSE(title->visible());
    ShowTitle(*bar, true);
    EXPECT_TRUE(title->visible());
    ShowTitleLab(*bar, "开始下载资源(1/2)");
    EXPECT_EQ(title->text(), "开始下载资源(1/2)");
}

TEST_F(FrameworkExtrasTest, Base64) {
    // Plain texts of 1, 2 and 3 bytes cover two, one and no padding signs. The last case contains
    // a zero byte and is built with an explicit length of 2, as a plain literal would end at that
    // byte.
    const struct {
        std::string plain, coded;
    } cases[] = {{"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
                 {"foo", "Zm9v"}, {"游戏", "5ri45oiP"}, {std::string("\0\xff", 2), "AP8="}};
    for (const auto& c : cases) {
        EXPECT_EQ(Crypto::encodeBase64(c.plain), c.coded);
        EXPECT_EQ(Crypto::decodeBase64(c.coded), c.plain) << c.coded;
    }
    // A line break inside the coded text is passed over.
    EXPECT_EQ(Crypto::decodeBase64("Zm9v\nYmFy"), "foobar");
    LogCapture log;
    // A length that is not a multiple of four and a character outside the alphabet both give
    // nullopt, which stays distinct from the empty string that an empty input decodes to.
    EXPECT_EQ(Crypto::decodeBase64("Zm9"), std::nullopt);
    EXPECT_EQ(Crypto::decodeBase64("Zm9*"), std::nullopt);
    EXPECT_TRUE(log.contains("decodeBase64"));
}

TEST_F(FrameworkExtrasTest, TweenLiteGroupsAndFirstTweenCallbacks) {
    auto& obj = root->addChild<GComponent>();
    int completed = 0;
    TweenLite::Vars vars;
    vars.x = 100;
    vars.alpha = 0.5f;
    vars.ease = EaseType::Linear;
    vars.delay = 0.2;
    vars.onComplete = [&] { ++completed; };
    TweenLite::to(obj, 1.0, vars);
    auto& tweens = Service<TweenManager>::get();
    // One tween for the position and one for alpha, both from a single call.
    EXPECT_EQ(tweens.runningCount(), 2u);
    Tween* x = TweenLite::getTween(obj, TweenProp::X);
    Tween* alpha = TweenLite::getTween(obj, TweenProp::Alpha);
    ASSERT_NE(x, nullptr);
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(x->ease(), EaseType::Linear);
    EXPECT_DOUBLE_EQ(alpha->delay(), 0.2);
    // The callbacks belong to the position tween: ending the alpha tween calls nothing.
    tweens.kill(obj, true, TweenProp::Alpha);
    EXPECT_EQ(completed, 0);
    // Killing with true jumps to the end: x becomes 100 and onComplete runs, although no frame has
    // passed and the 0.2 s delay is not over.
    tweens.kill(obj, true, TweenProp::X);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(obj.x(), 100);

    TweenLite::Vars pair;
    pair.scaleX = 2;
    pair.scaleY = 3;
    pair.y = 10;
    TweenLite::to(obj, 0.5, pair);
    EXPECT_TRUE(TweenLite::isTweening(obj, TweenProp::Y));
    EXPECT_TRUE(TweenLite::isTweening(obj, TweenProp::Scale));
    // scaleX and scaleY given together become one tween of Scale, so a query for ScaleX alone
    // finds nothing.
    EXPECT_FALSE(TweenLite::isTweening(obj, TweenProp::ScaleX));
    TweenLite::kill(obj, true);
    EXPECT_FALSE(TweenLite::isTweening(obj));
    EXPECT_FLOAT_EQ(obj.scaleY(), 3);
}

TEST_F(FrameworkExtrasTest, ccaActions) {
    auto& obj = root->addChild<GComponent>();
    int called = 0;
    // The steps run one after the other and take 0.2 s in all, which the twenty frames outlast.
    // removeSelf comes last, and the check is made on root because obj has left it by then.
    Action::run(obj, Action::sequence({cca::moveTo(0.1, 50, 60), cca::delay(0.1),
                                       cca::callFunc([&] { ++called; }), cca::removeSelf()}));
    frames(20);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(root->numChildren(), 0);
}

TEST_F(FrameworkExtrasTest, VideoWithoutPlayerClosesOnTheNextFrame) {
    int closed = 0;
    LogCapture log;
    EXPECT_EQ(VideoPlayerUtil::play(
                  "video/intro.mp4", [&] { ++closed; }, true),
              nullptr);
    // Even without a player the callback does not run inside play() but on the next frame, so a
    // caller gets its return value first.
    EXPECT_EQ(closed, 0);
    frame();
    EXPECT_EQ(closed, 1);
    frames(3);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(log.contains("no video player"));
}

// A player on a 1080 x 1920 screen that plays anything and lets the test send its events.
class FakePlayer : public VideoPlayer {
  public:
    bool available() const override { return true; }
    SizeF frameSize() const override { return {1080, 1920}; }
    // Sends no event by itself. The callback is kept even after remove(), so the test can also
    // send events that arrive too late.
    bool play(const std::string& path, const Layout& l, std::function<void(Event)> e) override {
        played = path;
        layout = l;
        onEvent = std::move(e);
        return true;
    }
    void setSkipButton(const std::string& image, const DrawBox& box) override {
        skipImage = image;
        skip = box;
    }
    void stop() override {}
    void pause() override {}
    void remove() override { ++removed; }
    // Depends on the recorded path and not on remove(), so it stays true until the test clears the
    // path.
    bool shown() const override { return !played.empty(); }
    Event lastEnd() const override { return Event::Stopped; }

    std::string played;
    Layout layout;
    std::function<void(Event)> onEvent;
    std::string skipImage;
    // Empty until setSkipButton is called, which lets the test see that the button is not placed
    // before the video plays.
    std::optional<DrawBox> skip;
    int removed = 0;
};

TEST_F(FrameworkExtrasTest, VideoEndsOnceWhateverEndsIt) {
    auto& player = Service<VideoPlayer>::install(std::make_unique<FakePlayer>());
    // Any file that exists will do, since the fake player does not open it; the path without a
    // file further down does not even reach the player.
    const std::string file =
        std::string(ACRE_SOURCE_DIR) + "/tests/framework/packages/Main/package.json";
    int closed = 0;
    EXPECT_EQ(VideoPlayerUtil::play(
                  file, [&] { ++closed; }, false),
              &player);
    EXPECT_EQ(player.played, file);
    EXPECT_TRUE(player.layout.backing);
    EXPECT_FALSE(player.skip);  // placed when it plays
    player.onEvent(VideoPlayer::Event::Playing);
    ASSERT_TRUE(player.skip);
    EXPECT_EQ(player.skipImage, "image/Loading/skip.png");
    player.onEvent(VideoPlayer::Event::Paused);  // the app left
    player.onEvent(VideoPlayer::Event::Stopped);
    player.onEvent(VideoPlayer::Event::Completed);
    EXPECT_EQ(closed, 0);  // removed and closed on the next frame
    frame();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(player.removed, 1);
    // Events after the close are ignored: neither the closed count nor the removed count may move
    // again.
    player.onEvent(VideoPlayer::Event::Playing);
    player.onEvent(VideoPlayer::Event::Completed);
    frames(2);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(player.removed, 1);

    // Cleared so that the check below can tell that play() was not called for the missing file.
    player.played.clear();
    EXPECT_EQ(VideoPlayerUtil::play(
                  "no/such.mp4", [&] { ++closed; }, false),
              nullptr);
    EXPECT_TRUE(player.played.empty());
    EXPECT_EQ(closed, 1);
    frame();
    EXPECT_EQ(closed, 2);
    // Takes the fake player out of the service again, because another test counts on there being
    // none.
    Service<VideoPlayer>::reset();
}

TEST(VideoGeometry, SizeOriginAndSkipButton) {
    // Without fullscreen the video is as large as the frame. With it, one side is kept and the
    // other grows until the ratio is 640 : 1136: 720 x 1600 becomes 901.4 x 1600, and 1536 x 2048
    // becomes 1536 x 2726.4.
    const struct {
        SizeF frame;
        bool fullscreen;
        SizeF video;
    } cases[] = {
        {{1080, 1920}, false, {1080, 1920}},
        {{1536, 2048}, true, {1536, 1536 * 1136 / 640.0f}},  // wider than 640:1136: taller
        {{1080, 1920}, true, {1920 * 640 / 1136.0f, 1920}},  // a little narrower: wider
        {{720, 1600}, true, {1600 * 640 / 1136.0f, 1600}},   // narrower: wider
    };
    for (const auto& c : cases) {
        const SizeF v = VideoPlayerUtil::videoSize(c.frame, c.fullscreen);
        EXPECT_FLOAT_EQ(v.w, c.video.w);
        EXPECT_FLOAT_EQ(v.h, c.video.h);
    }
    // Half of what is left over, rounded up: (1920 - 1917) / 2 = 1.5 gives 2, and (720 - 901.5) /
    // 2 = -90.75 gives -90.
    EXPECT_EQ(VideoPlayerUtil::videoOrigin({1080, 1920}, {1080, 1917}), (PointF{0, 2}));
    EXPECT_EQ(VideoPlayerUtil::videoOrigin({720, 1600}, {901.5f, 1600}), (PointF{-90, 0}));
    EXPECT_EQ(VideoPlayerUtil::toDesign({1080, 1917}, 1.6875f, 1.6875f), (SizeF{640, 1136}));

    // Two pixels to a design unit: 91 x 52 becomes 182 x 104 and the margin of 35 becomes 70. Here
    // y includes the button's own height, whereas the y of skipBox is the margin alone.
    const DrawBox skip = VideoPlayerUtil::skipButton({1280, 2272}, {640, 1136});
    EXPECT_FLOAT_EQ(skip.w, 182);
    EXPECT_FLOAT_EQ(skip.h, 104);
    EXPECT_FLOAT_EQ(skip.x, 1280 - 182 - 70);
    EXPECT_FLOAT_EQ(skip.y, 104 + 70);
}

// The player's box on the design surface (the stage the screen fit makes of each frame):
// letterboxed it is the stage itself; covering it is the 640 : 1136 box over the frame, cut
// evenly on the long side.
TEST(VideoGeometry, CoverAndLetterboxBoxes) {
    const struct {
        SizeF frame, stage;
        bool fullscreen;
        DrawBox box;
    } cases[] = {
        {{640, 1136}, {640, 1136}, false, {0, 0, 640, 1136}},
        {{640, 1136}, {640, 1136}, true, {0, 0, 640, 1136}},
        {{1080, 1920}, {640, 1138}, false, {0, 0, 640, 1138}},
        // 1080 x 1920 is a little narrower than 640 : 1136: 1081.7 wide, centred at 0 (the
        // corner is rounded up), 641.002 design units rounded up.
        {{1080, 1920}, {640, 1138}, true, {0, 0, 642, 1138}},
        // A tall phone (9 : 20): 901.4 wide, 90 pixels (80 units) over each side.
        {{720, 1600}, {640, 1423}, true, {-80, 0, 802, 1423}},
        {{720, 1600}, {640, 1423}, false, {0, 0, 640, 1423}},
        // A tablet (3 : 4): 2726.4 high, cut at the top and the bottom.
        {{1536, 2048}, {852, 1136}, true, {0, -188.26f, 852, 1513}},
        {{1536, 2048}, {852, 1136}, false, {0, 0, 852, 1136}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.frame.w << "x" << c.frame.h << " fullscreen " << c.fullscreen);
        // Sizes are rounded up to whole units: on the tall phone 901.4 / 1.125 = 801.3 gives 802,
        // and on the tablet 2726.4 / 1.8028 = 1512.3 gives 1513. The corner is not: -90 / 1.125 is
        // -80, but the tablet keeps -188.26.
        const VideoPlayer::Layout l = VideoPlayerUtil::layout(c.frame, c.stage, c.fullscreen);
        EXPECT_NEAR(l.box.x, c.box.x, 0.01);
        EXPECT_NEAR(l.box.y, c.box.y, 0.01);
        EXPECT_NEAR(l.box.w, c.box.w, 0.01);
        EXPECT_NEAR(l.box.h, c.box.h, 0.01);
        EXPECT_EQ(l.backing, !c.fullscreen);
    }
}

// The skip button is 91 x 52 design units, 35 from the right and the top, at any scale.
TEST(VideoGeometry, SkipButtonBoxOnTheStage) {
    for (const auto& [frame, stage] : {std::pair<SizeF, SizeF>{{640, 1136}, {640, 1136}},
                                       {{1280, 2272}, {640, 1136}},
                                       {{1080, 1920}, {640, 1138}}}) {
        const DrawBox box = VideoPlayerUtil::skipBox(frame, stage);
        // The three stages are all 640 wide, so this is 640 - 91 - 35 = 514 each time, whatever
        // the frame measures in pixels.
        EXPECT_NEAR(box.x, stage.w - 91 - 35, 0.01);
        EXPECT_NEAR(box.w, 91, 0.01);
        EXPECT_NEAR(box.h, 52 * (frame.h / stage.h) / (frame.w / stage.w), 0.05);
        EXPECT_NEAR(box.y, 35 * (frame.w / stage.w) / (frame.h / stage.h), 0.05);
    }
}

}  // namespace
}  // namespace acre::test
