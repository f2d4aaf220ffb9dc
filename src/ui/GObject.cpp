/*
 * Keeps the state shared by UI objects and carries drawing and picking down the tree. Setters
 * return early when nothing changes and otherwise request a frame through changed(). render and
 * pick do the common checks and the change of coordinates, then hand over to the virtual draw and
 * hitTest. The band functions work out which full-width strip of the stage an object surely
 * covers, answering nothing when in doubt.
 */
#include "ui/GObject.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Redraw.h"
#include "platform/Log.h"
#include "platform/Service.h"
#include "ui/GComponent.h"
#include "ui/GRoot.h"

namespace acre {
namespace {

size_t& liveObjects() {
    static size_t n = 0;
    return n;
}

}  // namespace

// The token's value is never read; its lifetime is what weak handles and timers follow.
GObject::GObject() : token_(std::make_shared<int>(0)) {
    ++liveObjects();
}

GObject::~GObject() {
    --liveObjects();
}

size_t GObject::liveCount() {
    return liveObjects();
}

void GObject::destroyRemoved() {
    GComponent::destroyRemovedChildren();
}

std::string GObject::describe() const {
    if (!name_.empty()) return name_;
    if (!resourceURL_.empty()) return resourceURL_;
    return "(unnamed)";
}

void GObject::setPosition(float x, float y) {
    if (x == x_ && y == y_) return;
    x_ = x;
    y_ = y;
    changed();
}

void GObject::setSize(float w, float h) {
    // Clamped before the comparison, so asking for a negative size on an empty object counts as no
    // change. onSizeChanged runs last and therefore sees the new size.
    w = std::max(w, 0.f);
    h = std::max(h, 0.f);
    if (w == width_ && h == height_) return;
    width_ = w;
    height_ = h;
    changed();
    onSizeChanged();
}

void GObject::setPivot(float px, float py) {
    if (px == pivotX_ && py == pivotY_) return;
    pivotX_ = px;
    pivotY_ = py;
    changed();
}

void GObject::setScale(float sx, float sy) {
    if (sx == scaleX_ && sy == scaleY_) return;
    scaleX_ = sx;
    scaleY_ = sy;
    changed();
}

void GObject::setRotation(float degrees) {
    if (degrees == rotation_) return;
    rotation_ = degrees;
    changed();
}

void GObject::setAlpha(float alpha) {
    alpha = std::clamp(alpha, 0.f, 1.f);
    if (alpha == alpha_) return;
    alpha_ = alpha;
    changed();
}

void GObject::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    changed();
}

void GObject::setGearVisible(bool visible) {
    if (visible == gearVisible_) return;
    gearVisible_ = visible;
    changed();
}

void GObject::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

GRoot* GObject::root() const {
    if (!onStage_) return nullptr;
    const GObject* o = this;
    while (o->parent_) o = o->parent_;
    // An object can be on stage under a top parent of another kind, so the kind is checked before
    // the cast.
    return o->kind() == ObjectKind::Root ? const_cast<GRoot*>(static_cast<const GRoot*>(o))
                                         : nullptr;
}

bool GObject::shownOnStage() const {
    if (!onStage_) return false;
    for (const GObject* o = this; o; o = o->parent_)
        if (!o->shown()) return false;
    return true;
}

Affine GObject::localTransform() const {
    Affine m = Affine::translate(x_, y_);
    if (scaleX_ == 1 && scaleY_ == 1 && rotation_ == 0) return m;
    const float px = pivotX_ * width_, py = pivotY_ * height_;
    // Applied from right to left: pivot to the origin, scale, rotate, pivot back, then the
    // position. A box 100 wide with pivot 0.5 and scale 2 has its left edge go 0, -50, -100, -50,
    // so it grows evenly to both sides.
    return m * Affine::translate(px, py) * Affine::rotate(rotation_) *
           Affine::scale(scaleX_, scaleY_) * Affine::translate(-px, -py);
}

Affine GObject::globalTransform() const {
    Affine m = localTransform();
    // Each parent's transform goes on the left because it applies after those below it.
    for (const GObject* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
    return m;
}

int GObject::addClickListener(std::function<void(EventContext&)> fn, int tag) {
    return clickListeners_.add(std::move(fn), tag);
}

void GObject::render(Canvas& canvas, const Affine& parent, float parentAlpha) {
    if (!shown()) return;
    // Alpha multiplies down the tree: 0.5 inside 0.5 draws at 0.25, and a product of zero skips
    // the whole subtree.
    const float a = parentAlpha * alpha_;
    if (a <= 0.f) return;
    draw(canvas, parent * localTransform(), a);
}

GObject* GObject::pick(PointF p) {
    if (!shown() || !touchable_) return nullptr;
    // Undoes this object's transform, so that hitTest can compare the point with a plain box from
    // 0 to the size.
    return hitTest(localTransform().inverse().apply(p));
}

void GObject::draw(Canvas&, const Affine&, float) {}

std::optional<StageBand> GObject::solidBand(const Canvas&, const Affine&) const {
    return std::nullopt;
}

std::optional<StageBand> GObject::boxBand(const Canvas& canvas, const Affine& parent) const {
    // Turned boxes are not worth the geometry.
    const SizeF stage = canvas.designSize();
    if (parent.b != 0 || parent.c != 0 || !mayPaintABand(stage.w, parent)) return std::nullopt;
    return boxBandAt(stage, parent * localTransform());
}

std::optional<StageBand> GObject::boxBandAt(SizeF stage, const Affine& world) const {
    if (world.b != 0 || world.c != 0) return std::nullopt;
    // Without rotation or skew two opposite corners define the box; min and max below allow for a
    // negative scale that swaps them.
    const PointF p = world.apply({0, 0}), q = world.apply({width_, height_});
    if (std::min(p.x, q.x) > 0 || std::max(p.x, q.x) < stage.w) return std::nullopt;
    // Cut to the stage: on a stage 720 high, a full-width box from -20 to 80 gives the band 0 to
    // 80, and one wholly above or below gives nothing.
    const StageBand band{std::max(0.f, std::min(p.y, q.y)), std::min(stage.h, std::max(p.y, q.y))};
    if (band.bottom <= band.top) return std::nullopt;
    return band;
}

std::optional<StageBand> GObject::pictureBand(const Canvas& canvas, const Affine& parent,
                                              const std::string& image) const {
    if (image.empty()) return std::nullopt;
    const std::optional<StageBand> band = boxBand(canvas, parent);
    // The canvas is asked about the picture only once the box is known to form a band.
    return band && canvas.knownOpaque(image) ? band : std::nullopt;
}

GObject* GObject::hitTest(PointF p) {
    return contains(p) ? this : nullptr;
}

void GObject::dispatchClick(EventContext& ctx) {
    clickListeners_.emit(ctx);
}

void GObject::enterStage() {
    // Set before the hook, so that onAddToStage can already use root() and have its changes
    // request a frame.
    onStage_ = true;
    Redraw::request();
    onAddToStage();
}

void GObject::leaveStage() {
    onStage_ = false;
    // Requested directly, since changed() does nothing once onStage_ is false, and the place the
    // object leaves must be drawn again.
    Redraw::request();
    // Timers end when their object leaves the stage; tweens and actions keep running.
    Service<Scheduler>::get().cancelOwner(token_);
    onRemoveFromeStage();
}

}  // namespace acre
