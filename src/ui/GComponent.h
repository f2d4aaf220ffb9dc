// A container of ordered, named children, with controllers (pages that switch the children's
// looks) and transitions (keyframe animations of the children). Components made from a package
// item are filled by UIObjectFactory; screens reach their children by name with getChild.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/GObject.h"

namespace acre {

class Controller;
class Transition;

class GComponent : public GObject {
  public:
    GComponent();
    ~GComponent() override;

    ObjectKind kind() const override { return ObjectKind::Component; }

    // Adding. The new child goes on top (or at `index`, clamped) and enters the stage when
    // this component is on it.
    GObject& addChild(std::unique_ptr<GObject> child);
    GObject& addChildAt(std::unique_ptr<GObject> child, int index);
    template <class T, class... Args>
    T& addChild(Args&&... args) {
        return static_cast<T&>(addChild(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    // Moves an object that already exists (a child of any component, or one removed this
    // frame) here. Returns false, and logs why, for an object nobody here owns.
    bool addChild(GObject* existing) { return addChildAt(existing, numChildren()); }
    bool addChildAt(GObject* existing, int index);

    // Removes the child; it is destroyed at the end of the frame unless added again.
    void removeChild(GObject* child);
    void removeChildAt(int index);
    void removeChildren();
    // Takes the child out and hands over ownership at once (it leaves the stage).
    std::unique_ptr<GObject> detachChild(GObject* child);

    int numChildren() const { return static_cast<int>(children_.size()); }
    GObject* getChildAt(int index) const;
    // -1 when `child` is not a child of this component.
    int getChildIndex(const GObject* child) const;
    void setChildIndex(GObject* child, int index);
    void moveToTop(GObject* child) { setChildIndex(child, numChildren() - 1); }

    // The first child of that name; findChild is quietly null, getChild logs
    // "not found: X in Y" so a misnamed child shows up the first time the screen runs.
    GObject* findChild(const std::string& name) const;
    GObject* getChild(const std::string& name) const;
    // The child as a given kind; a child of another kind is logged and gives null.
    template <class T>
    T* getChild(const std::string& name) const {
        GObject* o = getChild(name);
        if (!o) return nullptr;
        T* t = dynamic_cast<T*>(o);
        if (!t) logWrongKind(name);
        return t;
    }
    // Like getChild<T>, but never null: a missing or mistyped child (already logged) gives
    // a detached stand-in of that kind, kept by this component under that name, so a child
    // misnamed in a package costs a log line and a blank spot, not the game.
    template <class T>
    T& child(const std::string& name) const {
        if (T* t = getChild<T>(name)) return *t;
        std::unique_ptr<GObject>& standIn = standIns_[name];
        if (!dynamic_cast<T*>(standIn.get())) standIn = std::make_unique<T>();
        return static_cast<T&>(*standIn);
    }

    Controller& addController(std::unique_ptr<Controller> controller);
    // Null (and logged by getController) when the component has no controller of that name.
    Controller* findController(const std::string& name) const;
    Controller* getController(const std::string& name) const;
    int numControllers() const { return static_cast<int>(controllers_.size()); }

    Transition& addTransition(std::unique_ptr<Transition> transition);
    Transition* findTransition(const std::string& name) const;
    Transition* getTransition(const std::string& name) const;

    // An opaque component catches clicks on its whole box; otherwise only its children do.
    bool opaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }

    // Slots of the behaviour binding: a click on this object calls onClick(thisOjb, event)
    // when it holds a function (its owner screen fills both).
    std::function<void(GObject* thisOjb, EventContext& event)> onClick;
    WeakRef<GObject> thisOjb;

    void dispatchClick(EventContext& ctx) override;

    // Objects removed from a parent and not taken back yet.
    static void destroyRemovedChildren();

  protected:
    void draw(Canvas& canvas, const Affine& world, float alpha) override;
    // The largest band its children cover together, when it spans the stage's width itself.
    std::optional<StageBand> solidBand(const Canvas& canvas, const Affine& parent) const override;
    GObject* hitTest(PointF p) override;
    void enterStage() override;
    void leaveStage() override;
    // Runs after a child has been added (the root keeps its modal wait on top).
    virtual void onChildAdded(GObject&) {}
    // Moves the children tied to the bottom edge by the change of height.
    void onSizeChanged() override;
    // From the topmost child that, with those above it, covers the stage, when drawn solid:
    // what lies under a full-screen window's opaque background (and the notch strip above
    // it) is not drawn, nor rastered.
    void drawChildren(Canvas& canvas, const Affine& world, float alpha);

  private:
    void attach(std::unique_ptr<GObject> child, int index);
    std::unique_ptr<GObject> take(GObject* child);
    void logWrongKind(const std::string& name) const;

    std::vector<std::unique_ptr<GObject>> children_;
    std::vector<std::unique_ptr<Controller>> controllers_;
    std::vector<std::unique_ptr<Transition>> transitions_;
    // Stand-ins handed out by child<T>() for children that are missing, by name.
    mutable std::map<std::string, std::unique_ptr<GObject>> standIns_;
    bool opaque_ = false;
    // The height the children are placed for.
    float laidOutHeight_ = 0;
};

}  // namespace acre
