// The UI root: holds everything on the stage, turns the engine's pointer and key events into
// clicks, item clicks, drags and wheel scrolls of lists, keeps the global modal-wait component
// on top while it is shown, and runs the toolkit's frame: update(dt) then draw(canvas).
//
// Frame order for the engine: input events, Scheduler::update(dt), GRoot::update(dt),
// GRoot::draw(canvas). update() ends by destroying the objects removed during the frame.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/InputEvent.h"
#include "ui/GComponent.h"

namespace acre {

class GList;
class GButton;

class GRoot : public GComponent {
  public:
    explicit GRoot(SizeF designSize);
    ~GRoot() override;

    ObjectKind kind() const override { return ObjectKind::Root; }

    void update(double dt);
    // The whole frame.
    void draw(Canvas& canvas);
    void dispatch(const PointerEvent& event);
    void dispatch(const KeyEvent& event);
    // A click on `target` as a tap on it would make one (its own listeners, then up the
    // parents), for keys that stand for a button.
    void performClick(GObject& target);

    // The component shown by showModalWait, made from this package address when first shown.
    void setModalWaitURL(std::string url) { modalWaitURL_ = std::move(url); }
    void showModalWait();
    void closeModalWait();
    bool modalWaitShown() const { return modalShown_; }

    // Called at the end of every touch anywhere (before the click it may make); tags let a
    // screen remove its own listeners. With an `owner` the listener goes quiet once the owner
    // has been destroyed, even if it was never removed.
    int addTouchEndListener(int tag, std::function<void(EventContext&)> fn,
                            GObject* owner = nullptr);
    void removeTouchEndListener(int tag) { touchEnd_.removeTag(tag); }
    int addKeyListener(std::function<void(const KeyEvent&)> fn) { return keys_.add(std::move(fn)); }
    void removeKeyListener(int id) { keys_.remove(id); }

    // Where the pointer was last seen, on the stage.
    PointF touchPosition() const { return lastPos_; }

    // A press that moves further than this (design units) scrolls a list instead of clicking.
    static constexpr float kDragThreshold = 10;

  protected:
    // The component's draw of a subtree at a transform, beside the frame's draw above.
    using GComponent::draw;
    void onChildAdded(GObject& child) override;

  private:
    void click(GObject* pressed, GObject* released, const PointerEvent& event);
    void deliverClick(GObject* target, PointF position, int pointerId);
    void releaseButton();
    static GList* listAbove(GObject* o);

    std::string modalWaitURL_;
    std::unique_ptr<GObject> modalWaitIdle_;  // kept while hidden
    WeakRef<GObject> modalWait_;
    bool modalShown_ = false;

    int activePointer_ = -1;
    WeakRef<GObject> pressed_;
    WeakRef<GObject> dragList_;
    WeakRef<GObject> pressedButton_;
    bool dragging_ = false;
    PointF pressPos_, lastPos_;

    Listeners<EventContext&> touchEnd_;
    Listeners<const KeyEvent&> keys_;
};

}  // namespace acre
