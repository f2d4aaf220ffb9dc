#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "HeadlessScreen.h"
#include "support/TempDir.h"
#include "engine/FrameLoop.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Service.h"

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
    for (const auto& line : log.lines()) warnings += line.find("without a ManualClock") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace acre
