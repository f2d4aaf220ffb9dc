// Base of every bound component class: turns the toolkit binding's construct, enter-stage and
// leave-stage calls into the view lifecycle.
//   construction: addAllEventListener, then onInit (once)
//   each stage entry: addSlot (subscribe to signals here); after a leave, addAllEventListener
//     first, so a view that comes back (a recycled list cell) has its listeners again
//   each stage leave: removeAllEventListener, every bus subscription dropped, onDispose
// Timers made with performWithDelay stop on the stage leave too (the toolkit cancels them).
#pragma once

#include <functional>

#include "framework/view/BoundView.h"
#include "framework/view/ViewArgs.h"
#include "ui/GComponent.h"

namespace acre {

class BaseView : public GComponent, public BoundView {
  public:
    void onConstruct() override;
    void onAddToStage() override;
    void onRemoveFromeStage() override;

    virtual void onInit() {}
    virtual void updateView(const ViewArgs&) {}
    virtual void addAllEventListener() {}
    virtual void removeAllEventListener() {}
    virtual void addSlot() {}
    virtual void onDispose() {}

    // The value the window manager opened this view with.
    const ViewArgs& args() const { return args_; }
    void setArgs(ViewArgs args) { args_ = std::move(args); }

    // Puts this view and `callback` into the slots of `obj` (a component): the binding then
    // calls `callback` when `obj` is clicked, while this view lives.
    void adItemClick(GObject* obj, std::function<void(EventContext&)> callback);
    void rmItemClick(GObject* obj);

  protected:
    GObject& viewObject() override { return *this; }

  private:
    ViewArgs args_;
    bool listenersRemoved_ = false;
};

}  // namespace acre
