/*
 * Resolves an address to either an image path, which is drawn here, or a package component, which
 * is added as a child and drawn with the children. setURL clears both before choosing, so no trace
 * of the former address stays.
 */
#include "ui/GLoader.h"

#include <algorithm>

#include "platform/Log.h"
#include "ui/UIPackage.h"

namespace acre {

void GLoader::setURL(const std::string& url) {
    if (url == url_) return;
    url_ = url;
    changed();
    image_.clear();
    natural_ = {};
    // The old content lives until the end of the frame, so its own click handler may change the
    // address.
    if (GObject* old = content_.get()) removeChild(old);
    content_.reset();
    if (url.empty()) return;
    if (!UIPackage::isAddress(url)) {
        image_ = url;  // a file path, resolved by the renderer
        return;
    }
    const PackageItem* item = UIPackage::getItemByURL(url);
    if (!item) {
        Log::error("loader {}: no package item {}", describe(), url);
        return;
    }
    if (item->type == PackageItem::Type::Image) {
        image_ = item->file;
        natural_ = item->size;
        return;
    }
    GObject& child = addChild(UIPackage::createObject(*item));
    content_ = child.weak();
}

GComponent* GLoader::component() const {
    return dynamic_cast<GComponent*>(content_.get());
}

void GLoader::draw(Canvas& canvas, const Affine& world, float alpha) {
    if (!image_.empty()) {
        // A plain file path arrives without a size, so each draw asks for it until it is known;
        // meanwhile the picture covers the whole box.
        if (natural_.w <= 0 || natural_.h <= 0) {
            if (auto s = canvas.imageSize(image_)) natural_ = *s;
        }
        float w = width(), h = height();
        if (fill_ != Fill::Stretch && natural_.w > 0 && natural_.h > 0) {
            // The smaller ratio wins: a 200 by 200 picture in a 100 by 50 box gets min(0.5, 0.25)
            // = 0.25, so it is drawn 50 by 50, starting 25 from the left.
            const float k =
                fill_ == Fill::Fit ? std::min(width() / natural_.w, height() / natural_.h) : 1.f;
            w = natural_.w * k;
            h = natural_.h * k;
        }
        // Centred in the box, as icons are.
        const Affine at = world * Affine::translate((width() - w) / 2, (height() - h) / 2);
        canvas.drawImage(image_, at.box(w, h), alpha);
    }
    drawChildren(canvas, world, alpha);
}

GObject* GLoader::hitTest(PointF p) {
    if (GObject* hit = GComponent::hitTest(p)) return hit;
    return !image_.empty() && contains(p) ? this : nullptr;
}

}  // namespace acre
