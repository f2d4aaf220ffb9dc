// The start-up screen fit: the design surface is 640 × 1136 units, made taller or wider so that
// it has the frame's aspect ratio and fills the frame without borders and without cutting.
#pragma once

#include "engine/Canvas.h"

namespace acre {

inline constexpr int kDesignWidth = 640;
inline constexpr int kDesignHeight = 1136;

// With scaleX = frameWidth / 640 and scaleY = frameHeight / 1136: when scaleX < scaleY the
// height becomes ceil(frameHeight / scaleX), otherwise the width becomes ceil(frameWidth /
// scaleY). Computed in whole numbers so that an exact fit never rounds up by one. A frame with
// a side of zero or less gives the plain 640 × 1136.
SizeF fitDesignSize(int frameWidth, int frameHeight);

// How design units land on a surface: surface = design × scale + offset, one scale for both
// axes, centred, so the picture is never distorted.
struct ViewMapping {
    float scale = 1, offsetX = 0, offsetY = 0;

    // The largest uniform scale that fits `design` into a surface of `width` × `height`.
    static ViewMapping fit(SizeF design, float width, float height);
    float toSurfaceX(float x) const { return x * scale + offsetX; }
    float toSurfaceY(float y) const { return y * scale + offsetY; }
    float toDesignX(float x) const { return (x - offsetX) / scale; }
    float toDesignY(float y) const { return (y - offsetY) / scale; }
};

}  // namespace acre
