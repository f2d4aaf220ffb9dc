// The base of every UI object: name, geometry (position of the top-left corner in the parent,
// size, pivot, scale, rotation), alpha, visibility, touchability, the parent link, stage entry
// and leave, click listeners, and drawing through the engine's Canvas.
//
// Ownership: a parent component owns its children. An object removed from its parent and not
// added again within the frame is destroyed at the end of the frame (GRoot::update, or
// destroyRemoved()), never in the middle of a walk, an emit or its own click handler.
#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Canvas.h"
#include "engine/Redraw.h"
#include "engine/Scheduler.h"
#include "ui/Affine.h"
#include "ui/EventContext.h"
#include "ui/Listeners.h"
#include "ui/WeakRef.h"

namespace acre {

class GComponent;
class GRoot;
class Controller;

// The toolkit's kinds; a bound class derives from the kind its item was made as.
enum class ObjectKind {
    Object,
    Image,
    Text,
    Graph,
    Loader,
    Component,
    Button,
    ProgressBar,
    List,
    Root
};

// A band across the whole stage, from `top` to `bottom` in design units.
struct StageBand {
    float top = 0, bottom = 0;
};

class GObject {
  public:
    GObject();
    virtual ~GObject();
    GObject(const GObject&) = delete;
    GObject& operator=(const GObject&) = delete;

    // UI objects alive now (a debug count: back to zero once every window has gone).
    static size_t liveCount();
    // Destroys the objects removed from their parents and not added again. The UI root calls
    // it at the end of every frame.
    static void destroyRemoved();

    virtual ObjectKind kind() const { return ObjectKind::Object; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // Name for messages: the name, else the package item it was made from.
    std::string describe() const;
    // "ui://" address of the package item this object was made from; empty when made in code.
    const std::string& resourceURL() const { return resourceURL_; }
    void setResourceURL(std::string url) { resourceURL_ = std::move(url); }

    float x() const { return x_; }
    float y() const { return y_; }
    PointF position() const { return {x_, y_}; }
    void setX(float x) { setPosition(x, y_); }
    void setY(float y) { setPosition(x_, y); }
    void setPosition(float x, float y);

    float width() const { return width_; }
    float height() const { return height_; }
    SizeF size() const { return {width_, height_}; }
    void setWidth(float w) { setSize(w, height_); }
    void setHeight(float h) { setSize(width_, h); }
    void setSize(float w, float h);

    // Pivot as a fraction of the size; scale and rotation turn about it.
    PointF pivot() const { return {pivotX_, pivotY_}; }
    void setPivot(float px, float py);
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void setScale(float sx, float sy);
    void setScaleX(float sx) { setScale(sx, scaleY_); }
    void setScaleY(float sy) { setScale(scaleX_, sy); }
    float rotation() const { return rotation_; }  // degrees, clockwise
    void setRotation(float degrees);
    float alpha() const { return alpha_; }
    void setAlpha(float alpha);

    bool visible() const { return visible_; }
    void setVisible(bool visible);
    // Visible and shown by the controller gears; what drawing and hit tests use.
    bool shown() const { return visible_ && gearVisible_; }
    bool touchable() const { return touchable_; }
    void setTouchable(bool touchable) { touchable_ = touchable; }
    // Tied to the parent's bottom edge: when the parent's height changes, the object moves
    // with that edge (a bottom row stays on a full-screen window shortened by a notch).
    bool tiedToBottom() const { return tiedToBottom_; }
    void setTiedToBottom(bool tied) { tiedToBottom_ = tied; }

    GComponent* parent() const { return parent_; }
    // Removes this object from its parent (destroyed at the end of the frame unless added
    // again). Does nothing without a parent.
    void removeFromParent();
    bool onStage() const { return onStage_; }
    // On the stage and shown, itself and every parent.
    bool shownOnStage() const;
    // The root above this object, or null when it is not on a stage.
    GRoot* root() const;

    // Transform from this object's own coordinates to its parent's, and to the stage's.
    Affine localTransform() const;
    Affine globalTransform() const;
    PointF localToGlobal(PointF p) const { return globalTransform().apply(p); }
    PointF globalToLocal(PointF p) const { return globalTransform().inverse().apply(p); }

    // Lifecycle hooks for bound classes. onConstruct runs once the object and its children have
    // been built from the package; the stage hooks run on every entry and leave.
    virtual void onConstruct() {}
    virtual void onAddToStage() {}
    virtual void onRemoveFromeStage() {}

    // Click listeners (a press and release on this object or on something inside it).
    int addClickListener(std::function<void(EventContext&)> fn, int tag = 0);
    void removeClickListener(int id) { clickListeners_.remove(id); }
    void removeClickListeners() { clickListeners_.clear(); }
    bool hasClickListeners() const { return !clickListeners_.empty(); }

    // Weak handle, and the liveness token that keys this object's timers (it expires when
    // the object is destroyed).
    WeakRef<GObject> weak() { return WeakRef<GObject>(this, token_); }
    Scheduler::OwnerToken token() const { return token_; }

    // Draws this object and what it holds; `parent` maps the parent's coordinates to the stage.
    void render(Canvas& canvas, const Affine& parent, float parentAlpha);
    // The band of the stage, its whole width, that rendering it at full alpha surely paints
    // solid (a full-screen window's opaque background, the notch strip), so that nothing drawn
    // before it there can be seen; nothing when unsure.
    virtual std::optional<StageBand> solidBand(const Canvas& canvas, const Affine& parent) const;
    // The topmost touchable, shown object at `p` (in the parent's coordinates), or null.
    GObject* pick(PointF p);

    // Called on a click that reached this object, before its listeners (bound slots live here).
    virtual void dispatchClick(EventContext& ctx);

  protected:
    // What the object itself draws; `world` maps its own coordinates to the stage.
    virtual void draw(Canvas& canvas, const Affine& world, float alpha);
    // `p` in the object's own coordinates.
    virtual GObject* hitTest(PointF p);
    bool contains(PointF p) const { return p.x >= 0 && p.y >= 0 && p.x < width_ && p.y < height_; }
    virtual void onSizeChanged() {}
    // What it shows changed: the next frame is drawn (nothing to draw while off the stage).
    void changed() const {
        if (onStage_) Redraw::request();
    }
    // Shown, at full alpha and as wide as the stage under an unturned `parent`: what any solid
    // band needs first (boxBand), and what most objects are not.
    bool mayPaintABand(float stageWidth, const Affine& parent) const {
        return visible_ && gearVisible_ && alpha_ >= 1 && rotation_ == 0 &&
               std::fabs(width_ * scaleX_ * parent.a) >= stageWidth;
    }
    // Where its box lies on the stage when it is shown, at full alpha, unturned and as wide as
    // the stage; else nothing.
    std::optional<StageBand> boxBand(const Canvas& canvas, const Affine& parent) const;
    // Where its box, mapped by its own `world` transform, lies when it spans the stage's width.
    std::optional<StageBand> boxBandAt(SizeF stage, const Affine& world) const;
    // Its box's band when it draws `image` over it and the canvas knows the picture is solid.
    std::optional<StageBand> pictureBand(const Canvas& canvas, const Affine& parent,
                                         const std::string& image) const;

    // The controller gears' half of shown().
    void setGearVisible(bool visible);

    virtual void enterStage();
    virtual void leaveStage();

  private:
    friend class GComponent;
    friend class Controller;

    std::string name_;
    std::string resourceURL_;
    float x_ = 0, y_ = 0, width_ = 0, height_ = 0;
    float pivotX_ = 0, pivotY_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true, gearVisible_ = true, touchable_ = true, onStage_ = false,
         tiedToBottom_ = false;
    GComponent* parent_ = nullptr;  // owns this object; set by addChild, cleared on removal
    Listeners<EventContext&> clickListeners_;
    std::shared_ptr<const void> token_;
};

}  // namespace acre
