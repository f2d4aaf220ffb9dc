#include <gtest/gtest.h>

#include "engine/DesignFit.h"

namespace acre {
namespace {

TEST(DesignFit, FitsTheDesignSizeToTheFrameAspect) {
    struct Case {
        int w, h;
        float dw, dh;
    };
    const Case cases[] = {
        {640, 1136, 640, 1136},  // exact: nothing rounds up
        {320, 568, 640, 1136},
        {1080, 1920, 640, 1138},  // scaleX 1.6875 < scaleY 1.690...: taller
        {1536, 2048, 852, 1136},  // scaleX 2.4 > scaleY 1.80...: wider
        {1920, 1080, 2020, 1136},
        {1280, 2272, 640, 1136},  // exact at twice the size
        {750, 1334, 640, 1139},
        {0, 0, 640, 1136},  // no frame yet
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fitDesignSize(c.w, c.h), (SizeF{c.dw, c.dh})) << c.w << "x" << c.h;
    }
}

TEST(DesignFit, MappingKeepsTheAspectAndCentres) {
    const ViewMapping m = ViewMapping::fit({640, 1136}, 800, 1136);
    EXPECT_FLOAT_EQ(m.scale, 1);
    EXPECT_FLOAT_EQ(m.offsetX, 80);
    EXPECT_FLOAT_EQ(m.offsetY, 0);
    EXPECT_FLOAT_EQ(m.toDesignX(m.toSurfaceX(123.5f)), 123.5f);
}

}  // namespace
}  // namespace acre
