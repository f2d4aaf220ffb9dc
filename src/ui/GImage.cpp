#include "ui/GImage.h"

#include <algorithm>

namespace acre {

void GImage::draw(Canvas& canvas, const Affine& world, float alpha) {
    if (image_.empty()) return;
    if (width() == 0 && height() == 0) {
        if (auto natural = canvas.imageSize(image_)) setSize(natural->w, natural->h);
    }
    canvas.drawImage(image_, world.box(width(), height()), alpha);
}

bool GImage::coversStage(const Canvas& canvas, const Affine& parent) const {
    if (!shown() || alpha() < 1 || image_.empty()) return false;
    const Affine world = parent * localTransform();
    if (world.b != 0 || world.c != 0) return false;  // turned: not worth the geometry
    const PointF p = world.apply({0, 0}), q = world.apply({width(), height()});
    const SizeF stage = canvas.designSize();
    return std::min(p.x, q.x) <= 0 && std::min(p.y, q.y) <= 0 && std::max(p.x, q.x) >= stage.w &&
           std::max(p.y, q.y) >= stage.h && canvas.knownOpaque(image_);
}

}  // namespace acre
