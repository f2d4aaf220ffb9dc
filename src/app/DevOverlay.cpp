/*
 * Formats the frame's figures as short text lines and paints them over a translucent box in the
 * top left corner. The text is built anew on each draw while the overlay is shown.
 */
#include "app/DevOverlay.h"

#include <fmt/format.h>

#include "engine/Canvas.h"

namespace acre {

// Seconds become milliseconds and the fill share a percentage: 0.0167 s reads "frame 16.7 ms".
std::vector<std::string> DevOverlay::lines(const Figures& figures) {
    return {fmt::format("frame {:.1f} ms", figures.frameSeconds * 1000),
            fmt::format("drawn {}", figures.framesDrawn),
            fmt::format("objects {}", figures.liveObjects),
            fmt::format("windows {}", figures.openWindows),
            fmt::format("atlas {:.0f}%", figures.atlasFill * 100)};
}

void DevOverlay::draw(Canvas& canvas, const Figures& figures) const {
    if (!shown_) return;
    constexpr float kLine = 26, kWidth = 220, kMargin = 8;
    const std::vector<std::string> text = lines(figures);
    // The box grows with the line count: five lines of 26 plus two margins of 8 make it 146 high.
    canvas.fillRect({0, 0, kWidth, kLine * float(text.size()) + 2 * kMargin}, {0, 0, 0, 255}, 0.6f);
    TextStyle style;
    style.size = 20;
    style.color = {255, 255, 255, 255};
    for (size_t i = 0; i < text.size(); ++i)
        canvas.drawText(text[i], style,
                        {kMargin, kMargin + kLine * float(i), kWidth - 2 * kMargin, kLine}, 1);
}

}  // namespace acre
