#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <utility>

#include "HeadlessScreen.h"
#include "engine/FrameLoop.h"
#include "engine/Redraw.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Service.h"
#include "support/TempDir.h"

namespace acre {
namespace {

class FrameLoopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(screen.renderer);
        loop = std::make_unique<FrameLoop>(*screen.renderer, *screen.canvas);
        loop->setUpdate([this](double dt) {
            ++updates;
            totalDt += dt;
            lastDt = dt;
        });
        loop->setDraw([this](Canvas&) { ++draws; });
    }
    void TearDown() override { Service<Clock>::reset(); }

    test::HeadlessScreen screen;
    ManualClock& clock = Service<Clock>::install(std::make_unique<ManualClock>(1000.25));
    std::unique_ptr<FrameLoop> loop;
    int updates = 0, draws = 0;
    double totalDt = 0, lastDt = 0;
};

TEST_F(FrameLoopTest, SteppingAdvancesTheClockByWhatEachFrameIsGiven) {
    loop->step(3);
    EXPECT_EQ(updates, 3);
    EXPECT_DOUBLE_EQ(lastDt, 1.0 / 60);
    EXPECT_DOUBLE_EQ(clock.now(), 1000.25 + 3.0 / 60);
    loop->stepBy(0.5);
    EXPECT_DOUBLE_EQ(lastDt, 0.5);
    EXPECT_DOUBLE_EQ(clock.now(), 1000.25 + 3.0 / 60 + 0.5);
    EXPECT_EQ(loop->frameCount(), 4u);
    const double before = clock.now();
    loop->advance(-5);  // nothing, and the clock stays
    loop->advance(0);
    EXPECT_EQ(loop->frameCount(), 4u);
    EXPECT_DOUBLE_EQ(clock.now(), before);
}

TEST_F(FrameLoopTest, AdvancingAnHourEndsExactlyAnHourLaterWithoutDrawing) {
    loop->advance(3600.01);  // 216000 whole frames and a short one
    EXPECT_EQ(updates, 216001);
    EXPECT_DOUBLE_EQ(clock.now(), 1000.25 + 3600.01);
    EXPECT_NEAR(lastDt, 0.01, 1e-9);
    EXPECT_NEAR(totalDt, 3600.01, 1e-6);
    EXPECT_EQ(draws, 0);  // headless: frames are drawn only when a screenshot asks

    test::TempDir dir;
    EXPECT_TRUE(loop->screenshot((dir / "shot.png").string()));
    EXPECT_EQ(draws, 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "shot.png"));
}

TEST_F(FrameLoopTest, NoExceptionLeavesAFrame) {
    LogCapture log;
    int pointers = 0;
    loop->setUpdate([&](double) {
        ++updates;
        if (updates == 1) throw std::runtime_error("boom in update");
        if (updates == 2) throw 42;
    });
    loop->setDraw([](Canvas&) { throw std::runtime_error("boom in draw"); });
    loop->setPointerHandler([&](const PointerEvent&) {
        ++pointers;
        throw std::logic_error("boom in input");
    });
    loop->step(3);
    EXPECT_EQ(updates, 3);
    test::TempDir dir;
    EXPECT_TRUE(loop->screenshot((dir / "shot.png").string()));
    loop->dispatch(PointerEvent{});
    EXPECT_EQ(pointers, 1);
    EXPECT_TRUE(log.contains("update failed: boom in update"));
    EXPECT_TRUE(log.contains("update failed with an unknown exception"));
    EXPECT_TRUE(log.contains("draw failed: boom in draw"));
    EXPECT_TRUE(log.contains("pointer input failed: boom in input"));
}

TEST_F(FrameLoopTest, SteppingWithoutAManualClockWarnsOnce) {
    Service<Clock>::reset();
    LogCapture log;
    loop->step(2);
    EXPECT_EQ(updates, 2);
    int warnings = 0;
    for (const auto& line : log.lines())
        warnings += line.find("without a ManualClock") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(FrameLoopTest, SdlEventsReachTheUiInDesignUnitsAndQuitEndsTheRun) {
    std::vector<PointerEvent> pointers;
    int backs = 0;
    loop->setPointerHandler([&](const PointerEvent& e) { pointers.push_back(e); });
    loop->setKeyHandler([&](const KeyEvent& e) { backs += e.key == KeyEvent::Key::Back; });
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 100;  // the 320-point window shows the design at half size
    down.button.y = 200;
    SDL_PushEvent(&down);
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&escape);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);

    loop->run();  // one real-time frame takes all three and stops
    EXPECT_TRUE(loop->quitting());
    EXPECT_EQ(updates, 1);
    ASSERT_EQ(pointers.size(), 1u);
    EXPECT_FLOAT_EQ(pointers[0].x, 200);
    EXPECT_FLOAT_EQ(pointers[0].y, 400);
    EXPECT_EQ(backs, 1);
}

// --clock T in a window: the manual clock moves with real time from T, so timers, fades and
// countdowns run as they would under the wall clock.
TEST_F(FrameLoopTest, ARealTimeRunMovesTheManualClockWithRealTime) {
    loop->setUpdate([this](double) {
        if (++updates == 3) loop->quit();
    });
    const SystemClock real;
    const double before = real.now();
    loop->run();
    const double elapsed = real.now() - before;
    EXPECT_EQ(updates, 3);
    EXPECT_GT(clock.now(), 1000.25 + 1.0 / 60);  // two frame waits at least
    EXPECT_LE(clock.now(), 1000.25 + elapsed + 1e-6);
}

// A window (here on SDL's offscreen driver) is drawn in a frame only when something raised
// Redraw since the frame drawn last, stepping or not; screenshots are always drawn.
TEST(FrameLoopWindow, AWindowIsDrawnOnlyWhenSomethingChanged) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    auto renderer = Renderer::create({false, 320, 568, "window"});
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    ASSERT_TRUE(renderer);
    EXPECT_FALSE(renderer->headless());
    SdlCanvas canvas(*renderer);
    FrameLoop loop(*renderer, canvas);
    int draws = 0;
    bool changeWhileDrawing = false;
    loop.setDraw([&](Canvas&) {
        ++draws;
        // A text measured to its size while drawn changes the picture once more.
        if (std::exchange(changeWhileDrawing, false)) Redraw::request();
    });
    loop.step(3);
    EXPECT_EQ(draws, 1);  // the first frame, then nothing changed
    Redraw::request();
    loop.step(3);
    EXPECT_EQ(draws, 2);
    changeWhileDrawing = true;
    Redraw::request();
    loop.step(3);
    EXPECT_EQ(draws, 4);
    loop.setUpdate([](double) { Redraw::request(); });  // an animation: every frame
    loop.step(3);
    EXPECT_EQ(draws, 7);
    loop.setUpdate({});
    loop.step(2);
    EXPECT_EQ(draws, 7);
    SDL_Event shown{};
    shown.type = SDL_WINDOWEVENT;
    shown.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&shown);
    loop.step(2);
    EXPECT_EQ(draws, 8);
    EXPECT_EQ(loop.drawnCount(), 8u);
    EXPECT_EQ(loop.frameCount(), 16u);
    // What waits for the next frame runs after it, drawn or not.
    int calls = 0;
    loop.afterNextFrame([&] { ++calls; });
    loop.step(2);
    EXPECT_EQ(calls, 1);
    test::TempDir dir;
    EXPECT_TRUE(loop.screenshot((dir.path() / "still.png").string()));
    EXPECT_EQ(draws, 9);
}

}  // namespace
}  // namespace acre
