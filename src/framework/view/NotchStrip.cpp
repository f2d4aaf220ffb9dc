/*
 * Tiles one picture over the component's box, starting at the top left corner.
 */
#include "framework/view/NotchStrip.h"

#include <cmath>

namespace acre {

void NotchStrip::draw(Canvas& canvas, const Affine& world, float alpha) {
    const std::optional<SizeF> tile = canvas.imageSize(image_);
    // A tile size of 0 would keep the loops below from ending, as it is their step.
    if (!tile || tile->w <= 0 || tile->h <= 0 || width() <= 0 || height() <= 0) return;
    // The last column and row may overhang: a tile 100 wide on a strip 250 wide is drawn at 0, 100
    // and 200, and the clip cuts off the last 50.
    canvas.pushClip(world.box(width(), height()));
    for (float y = 0; y < height(); y += tile->h) {
        for (float x = 0; x < width(); x += tile->w) {
            canvas.drawImage(image_, (world * Affine::translate(x, y)).box(tile->w, tile->h),
                             alpha);
        }
    }
    canvas.popClip();
}

std::optional<StageBand> NotchStrip::solidBand(const Canvas& canvas, const Affine& parent) const {
    return pictureBand(canvas, parent, image_);  // tiled, it covers its box as one picture would
}

}  // namespace acre
