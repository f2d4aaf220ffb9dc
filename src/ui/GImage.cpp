/*
 * Paints the picture over its box, which takes the picture's own size at a draw that finds both
 * sides zero and the size known.
 */
#include "ui/GImage.h"

namespace acre {

void GImage::draw(Canvas& canvas, const Affine& world, float alpha) {
    if (image_.empty()) return;
    if (width() == 0 && height() == 0) {
        if (auto natural = canvas.imageSize(image_)) setSize(natural->w, natural->h);
    }
    canvas.drawImage(image_, world.box(width(), height()), alpha);
}

std::optional<StageBand> GImage::solidBand(const Canvas& canvas, const Affine& parent) const {
    return pictureBand(canvas, parent, image_);
}

}  // namespace acre
