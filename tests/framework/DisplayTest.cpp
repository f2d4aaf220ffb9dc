/*
 * Checks the edges, centres and corners derived from a fitted design size, and that
 * setDisplayMetrics replaces what display() returns.
 */
#include <gtest/gtest.h>

#include "framework/Display.h"
#include "platform/Log.h"

namespace acre {
namespace {

TEST(Display, MetricsFollowTheFittedSize) {
    const DisplayMetrics m = DisplayMetrics::fromDesignSize({640, 1138}, 44);
    EXPECT_EQ(m.width, 640);
    EXPECT_EQ(m.height, 1138);
    EXPECT_EQ(m.cy, 569);
    // Measured from the centre with y growing upwards: 640 / 2 gives a left edge at -320, 1138 / 2
    // a bottom edge at -569.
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
    // The metrics outlive the test, so the ones set above are replaced before it ends.
    setDisplayMetrics(DisplayMetrics::fromDesignSize({}, 0));
    EXPECT_EQ(static_cast<int>(UIVIEWTYPE::GUIDELAYER), kLayerCount - 1);
}

}  // namespace
}  // namespace acre
