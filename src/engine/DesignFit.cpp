/*
 * Sizes the design surface from the frame in 64-bit whole numbers, then maps that surface onto a
 * real one with a single scale and centring offsets.
 */
#include "engine/DesignFit.h"

#include <algorithm>
#include <cstdint>

namespace acre {

SizeF fitDesignSize(int frameWidth, int frameHeight) {
    if (frameWidth <= 0 || frameHeight <= 0) return {kDesignWidth, kDesignHeight};
    const int64_t w = frameWidth, h = frameHeight;
    // scaleX < scaleY  <=>  w / 640 < h / 1136  <=>  w * 1136 < h * 640
    if (w * kDesignHeight < h * kDesignWidth) {
        // A 750 × 1624 frame gives 1039360 / 750 = 1385.8, so 1386 units.
        const int64_t height = (h * kDesignWidth + w - 1) / w;  // ceil(h / (w / 640))
        return {float(kDesignWidth), float(height)};
    }
    const int64_t width = (w * kDesignHeight + h - 1) / h;  // ceil(w / (h / 1136))
    return {float(width), float(kDesignHeight)};
}

ViewMapping ViewMapping::fit(SizeF design, float width, float height) {
    if (design.w <= 0 || design.h <= 0 || width <= 0 || height <= 0) return {};
    // The smaller ratio fits both axes; the space left over is halved into the offsets.
    const float scale = std::min(width / design.w, height / design.h);
    return {scale, (width - design.w * scale) / 2, (height - design.h * scale) / 2};
}

}  // namespace acre
