#include <gtest/gtest.h>

#include "framework/Display.h"
#include "platform/Log.h"

namespace acre {
namespace {

TEST(Display, ScreenFitKeepsOneDesignSideAndGrowsTheOther) {
    struct Case {
        int frameWidth, frameHeight;
        DesignSize expected;
    };
    const Case cases[] = {
        {1080, 1920, {640, 1138}},  // scaleX 1.6875 < scaleY 1.690...: taller
        {1536, 2048, {852, 1136}},  // scaleX 2.4 > scaleY 1.80...: wider
        {640, 1136, {640, 1136}},   // exact
        {1280, 2272, {640, 1136}},  // exact at twice the size: no stray rounding up
        {750, 1334, {640, 1139}},  {1136, 640, {2017, 1136}},  // landscape window
    };
    LogCapture log;
    for (const auto& c : cases)
        EXPECT_EQ(fitDesignSize(c.frameWidth, c.frameHeight), c.expected)
            << c.frameWidth << "x" << c.frameHeight;
    EXPECT_TRUE(log.contains("frame 1080 x 1920 -> design 640 x 1138"));
    EXPECT_EQ(fitDesignSize(0, 1136), DesignSize{});
    EXPECT_TRUE(log.contains("has no area"));
}

TEST(Display, MetricsFollowTheFittedSize) {
    const DisplayMetrics m = DisplayMetrics::fromDesignSize({640, 1138}, 44);
    EXPECT_EQ(m.width, 640);
    EXPECT_EQ(m.height, 1138);
    EXPECT_EQ(m.cy, 569);
    EXPECT_EQ(m.c_left, -320);
    EXPECT_EQ(m.c_bottom, -569);
    EXPECT_EQ(m.top, 1138);
    EXPECT_EQ(m.size, (DisplaySize{640, 1138}));
    EXPECT_EQ(m.right_top, (DisplayPoint{640, 1138}));
    EXPECT_EQ(m.left_center, (DisplayPoint{0, 569}));
    EXPECT_EQ(m.top_center, (DisplayPoint{320, 1138}));
    EXPECT_EQ(m.top_bottom, (DisplayPoint{320, 0}));  // the bottom centre
    EXPECT_EQ(m.NotchHeight, 44);

    setDisplayMetrics(m);
    EXPECT_EQ(display().height, 1138);
    setDisplayMetrics(DisplayMetrics::fromDesignSize({}, 0));
    EXPECT_EQ(static_cast<int>(UIVIEWTYPE::GUIDELAYER), kLayerCount - 1);
}

}  // namespace
}  // namespace acre
