/*
 * Implements a UI node that owns an ordered list of children, along with its controllers and
 * transitions. Ownership moves through take and attach: removeChild parks an object in a list
 * shared by all components until destroyRemovedChildren runs, and before that addChildAt can still
 * bring it back. Entering and leaving the stage is passed down the tree, whose shape may change
 * during the walk. List order is stacking order, so drawing goes from first to last, hit testing
 * from last to first, and children hidden behind solid ones are skipped.
 */
#include "ui/GComponent.h"

#include <algorithm>

#include "platform/Log.h"
#include "ui/Controller.h"
#include "ui/Transition.h"

namespace acre {
namespace {

// Removed objects wait here for the end of the frame.
std::vector<std::unique_ptr<GObject>>& removed() {
    static std::vector<std::unique_ptr<GObject>> list;
    return list;
}

// Weak references, so an entry whose object is destroyed during the walk yields null and does not
// dangle.
std::vector<WeakRef<GObject>> snapshot(const std::vector<std::unique_ptr<GObject>>& children) {
    std::vector<WeakRef<GObject>> out;
    out.reserve(children.size());
    for (const auto& c : children) out.push_back(c->weak());
    return out;
}

template <class T>
T* byName(const std::vector<std::unique_ptr<T>>& list, const std::string& name) {
    // With duplicate names the first in the list wins.
    for (const auto& x : list) {
        if (x->name() == name) return x.get();
    }
    return nullptr;
}

}  // namespace

GComponent::GComponent() = default;

GComponent::~GComponent() {
    // Children go first, while the controllers their gears point into still exist.
    children_.clear();
}

void GComponent::destroyRemovedChildren() {
    // A destructor may remove more objects; loop until nothing is left.
    while (!removed().empty()) {
        // The batch is moved out first, so a destructor that removes more objects adds to the
        // shared list and not to the vector being cleared. The next pass takes those.
        auto batch = std::move(removed());
        removed().clear();
        batch.clear();
    }
}

void GComponent::attach(std::unique_ptr<GObject> child, int index) {
    index = std::clamp(index, 0, numChildren());
    GObject& ref = *child;
    ref.parent_ = this;
    children_.insert(children_.begin() + index, std::move(child));
    // The child is already in the list with its parent set, so hooks run by enterStage see it in
    // place.
    if (onStage() && !ref.onStage()) ref.enterStage();
    onChildAdded(ref);
}

GObject& GComponent::addChild(std::unique_ptr<GObject> child) {
    return addChildAt(std::move(child), numChildren());
}

GObject& GComponent::addChildAt(std::unique_ptr<GObject> child, int index) {
    GObject& ref = *child;
    attach(std::move(child), index);
    return ref;
}

// Hands over ownership without calling leaveStage, which is left to the caller. Returns null for
// an object that is not a child here.
std::unique_ptr<GObject> GComponent::take(GObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<GObject> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    return owned;
}

bool GComponent::addChildAt(GObject* existing, int index) {
    if (!existing) return false;
    if (existing->parent_ == this) {
        setChildIndex(existing, index);
        return true;
    }
    // Walking up from this component meets itself and its ancestors; adding one of those would
    // close a loop. The check comes before take, so a refusal leaves the tree unchanged.
    for (const GObject* p = this; p; p = p->parent_) {
        if (p == existing) {
            Log::error("cannot add {} inside itself", existing->describe());
            return false;
        }
    }
    std::unique_ptr<GObject> owned;
    if (GComponent* old = existing->parent_) {
        owned = old->take(existing);
        // Moving between two places on the stage counts as leaving and entering again.
        if (owned->onStage()) owned->leaveStage();
    } else {
        // An object without a parent is accepted only if it waits in the removal list. Taking it
        // out of there also cancels its destruction.
        auto& list = removed();
        auto it = std::find_if(list.begin(), list.end(),
                               [existing](const auto& c) { return c.get() == existing; });
        if (it == list.end()) {
            Log::error("cannot add {} to {}: it is not owned by a component", existing->describe(),
                       describe());
            return false;
        }
        owned = std::move(*it);
        list.erase(it);
    }
    attach(std::move(owned), index);
    return true;
}

void GComponent::removeChild(GObject* child) {
    std::unique_ptr<GObject> owned = take(child);
    if (!owned) return;
    GObject& ref = *owned;
    // Parked before leaveStage runs, so the object has an owner during the hooks and addChildAt
    // can already find it.
    removed().push_back(std::move(owned));
    if (ref.onStage()) ref.leaveStage();
}

void GComponent::removeChildAt(int index) {
    // An index out of range gives null, which removeChild ignores.
    removeChild(getChildAt(index));
}

void GComponent::removeChildren() {
    while (!children_.empty()) removeChild(children_.back().get());
}

// Unlike removeChild, gives the object to the caller; dropping the result destroys it at once.
std::unique_ptr<GObject> GComponent::detachChild(GObject* child) {
    std::unique_ptr<GObject> owned = take(child);
    if (owned && owned->onStage()) owned->leaveStage();
    return owned;
}

GObject* GComponent::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[index].get();
}

int GComponent::getChildIndex(const GObject* child) const {
    for (int i = 0; i < numChildren(); ++i) {
        if (children_[i].get() == child) return i;
    }
    return -1;
}

void GComponent::setChildIndex(GObject* child, int index) {
    const int from = getChildIndex(child);
    if (from < 0) return;
    // The index is the position after the move: in A B C D, moving A to 2 first leaves B C D and
    // then gives B C A D. The object does not leave the stage for this.
    index = std::clamp(index, 0, numChildren() - 1);
    if (from == index) return;
    std::unique_ptr<GObject> owned = std::move(children_[from]);
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + index, std::move(owned));
    changed();
}

GObject* GComponent::findChild(const std::string& name) const {
    return byName(children_, name);
}

GObject* GComponent::getChild(const std::string& name) const {
    GObject* o = findChild(name);
    if (!o) Log::error("not found: {} in {}", name, describe());
    return o;
}

void GComponent::logWrongKind(const std::string& name) const {
    Log::error("child {} in {} is not of the kind asked for", name, describe());
}

Controller& GComponent::addController(std::unique_ptr<Controller> controller) {
    // Held through unique_ptr, so the returned reference stays valid when the vector grows.
    controllers_.push_back(std::move(controller));
    return *controllers_.back();
}

Controller* GComponent::findController(const std::string& name) const {
    return byName(controllers_, name);
}

Controller* GComponent::getController(const std::string& name) const {
    Controller* c = findController(name);
    if (!c) Log::error("not found: controller {} in {}", name, describe());
    return c;
}

Transition& GComponent::addTransition(std::unique_ptr<Transition> transition) {
    transitions_.push_back(std::move(transition));
    return *transitions_.back();
}

Transition* GComponent::findTransition(const std::string& name) const {
    return byName(transitions_, name);
}

Transition* GComponent::getTransition(const std::string& name) const {
    Transition* t = findTransition(name);
    if (!t) Log::error("not found: transition {} in {}", name, describe());
    return t;
}

void GComponent::dispatchClick(EventContext& ctx) {
    if (onClick) {
        // A copy, so the slot may be cleared (or the view closed) from inside the call.
        auto fn = onClick;
        fn(thisOjb.get(), ctx);
    }
    GObject::dispatchClick(ctx);
}

void GComponent::onSizeChanged() {
    const float moved = height() - laidOutHeight_;
    // Stored before the children move, so a nested call at the same height finds no difference.
    // Growing from 600 to 640 moves each child tied to the bottom down by 40.
    laidOutHeight_ = height();
    if (moved == 0) return;
    for (const auto& child : children_)
        if (child->tiedToBottom()) child->setY(child->y() + moved);
}

namespace {

// Bands of the stage covered so far, merged where they touch.
class CoveredBands {
  public:
    // One pass is enough: the stored bands never touch each other, and a merged band covers just
    // what its parts did, so a band already passed over cannot touch it later. With 0 to 100 and
    // 200 to 300 stored, adding 100 to 200 leaves the single band 0 to 300.
    void add(StageBand b) {
        std::erase_if(bands_, [&](const StageBand& o) {
            if (o.top > b.bottom || o.bottom < b.top) return false;
            b = {std::min(b.top, o.top), std::max(b.bottom, o.bottom)};
            return true;
        });
        bands_.push_back(b);
    }
    // Since touching bands are merged, full cover shows up as one band; looking at each alone is
    // enough.
    bool cover(float height) const {
        return std::any_of(bands_.begin(), bands_.end(),
                           [&](const StageBand& b) { return b.top <= 0 && b.bottom >= height; });
    }
    // Gives one continuous band, the tallest when several lie apart, and nothing when none was
    // added.
    std::optional<StageBand> largest() const {
        const auto it = std::max_element(bands_.begin(), bands_.end(), [](auto& a, auto& b) {
            return a.bottom - a.top < b.bottom - b.top;
        });
        return it == bands_.end() ? std::nullopt : std::optional(*it);
    }

  private:
    std::vector<StageBand> bands_;
};

}  // namespace

void GComponent::drawChildren(Canvas& canvas, const Affine& world, float alpha) {
    auto first = children_.begin();
    // Children covering the stage are only looked for in a component that covers it (the
    // scene and its layers): in a window nothing is drawn under its background.
    const SizeF stage = canvas.designSize();
    // Below full alpha the children let what is behind them show through, so all of them are
    // drawn.
    const std::optional<StageBand> own = alpha >= 1 ? boxBandAt(stage, world) : std::nullopt;
    if (own && own->top <= 0 && own->bottom >= stage.h) {
        CoveredBands covered;
        // Goes from the topmost child down until the stage is covered. On a stage 1000 high, if
        // child 4 covers 0 to 500 and child 2 covers 500 to 1000, drawing starts at child 2, and
        // children 0 and 1 are skipped.
        for (auto it = children_.end(); it != children_.begin();) {
            if (!(*--it)->mayPaintABand(stage.w, world)) continue;
            const std::optional<StageBand> band = (*it)->solidBand(canvas, world);
            if (!band) continue;
            covered.add(*band);
            if (covered.cover(stage.h)) {
                first = it;
                break;
            }
        }
    }
    for (auto it = first; it != children_.end(); ++it) (*it)->render(canvas, world, alpha);
}

std::optional<StageBand> GComponent::solidBand(const Canvas& canvas, const Affine& parent) const {
    // Children may reach beyond their component's box; those of one narrower than the stage
    // are not looked at, which keeps the walk to full-screen ones.
    if (!boxBand(canvas, parent)) return std::nullopt;
    const Affine world = parent * localTransform();
    const float stageWidth = canvas.designSize().w;
    CoveredBands covered;
    for (const auto& c : children_) {
        if (!c->mayPaintABand(stageWidth, world)) continue;
        if (const std::optional<StageBand> band = c->solidBand(canvas, world)) covered.add(*band);
    }
    // Other bands are left out. Reporting too little only costs extra drawing, while reporting too
    // much would hide something visible.
    return covered.largest();
}

void GComponent::draw(Canvas& canvas, const Affine& world, float alpha) {
    drawChildren(canvas, world, alpha);
}

// Children are asked before the component's own box, so one reaching beyond the box can still be
// hit. A component that is not opaque returns null where no child is hit.
GObject* GComponent::hitTest(PointF p) {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        if (GObject* hit = (*it)->pick(p)) return hit;
    }
    return opaque_ && contains(p) ? this : nullptr;
}

void GComponent::enterStage() {
    GObject::enterStage();
    // Hooks may change the tree: walk a snapshot and skip what has gone or moved.
    for (const auto& ref : snapshot(children_)) {
        GObject* c = ref.get();
        // A hook may have taken this component off the stage, so onStage() is asked again for each
        // child. Children that attach has already entered are not entered twice.
        if (c && c->parent() == this && onStage() && !c->onStage()) c->enterStage();
    }
}

// The reverse order of enterStage: children leave while their parent is still on the stage.
void GComponent::leaveStage() {
    for (const auto& ref : snapshot(children_)) {
        GObject* c = ref.get();
        if (c && c->parent() == this && c->onStage()) c->leaveStage();
    }
    GObject::leaveStage();
}

}  // namespace acre
