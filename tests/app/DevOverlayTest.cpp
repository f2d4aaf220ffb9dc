// The developer's overlay: what its lines say, and that it draws only while shown.
#include <gtest/gtest.h>

#include "app/DevOverlay.h"
#include "support/RecordingCanvas.h"

namespace acre {
namespace {

TEST(DevOverlay, SaysFrameTimeFramesDrawnObjectsWindowsAndAtlasFillWhileShown) {
    const DevOverlay::Figures figures{0.0166, 77, 512, 3, 0.345};
    EXPECT_EQ(DevOverlay::lines(figures),
              (std::vector<std::string>{"frame 16.6 ms", "drawn 77", "objects 512", "windows 3",
                                        "atlas 34%"}));
    DevOverlay overlay;
    test::RecordingCanvas canvas;
    overlay.draw(canvas, figures);
    EXPECT_TRUE(canvas.calls().empty());
    const uint64_t before = Redraw::generation();
    overlay.toggle();
    EXPECT_NE(Redraw::generation(), before);  // shown at once on a still screen
    overlay.draw(canvas, figures);
    size_t texts = 0;
    for (const auto& call : canvas.calls()) texts += call.op == "text";
    EXPECT_EQ(texts, 5u);
    overlay.toggle();
    EXPECT_FALSE(overlay.shown());
}

}  // namespace
}  // namespace acre
