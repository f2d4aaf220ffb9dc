// Base of every bound component class. Besides the lifecycle of BoundKind, a view runs onInit
// once at construction, after addAllEventListener, and can be updated with the value it was
// opened with. Timers made with performWithDelay stop on the stage leave (the toolkit cancels
// them).
#pragma once

#include <functional>

#include "framework/view/BoundKind.h"
#include "framework/view/ViewArgs.h"
#include "ui/GComponent.h"

namespace acre {

class BaseView : public BoundKind<GComponent> {
  public:
    void onConstruct() override;

    virtual void onInit() {}
    virtual void updateView(const ViewArgs&) {}

    // The value the window manager opened this view with.
    const ViewArgs& args() const { return args_; }
    void setArgs(ViewArgs args) { args_ = std::move(args); }

    // Puts this view and `callback` into the slots of `obj` (a component): the binding then
    // calls `callback` when `obj` is clicked, while this view lives.
    void adItemClick(GObject* obj, std::function<void(EventContext&)> callback);
    void rmItemClick(GObject* obj);

  private:
    ViewArgs args_;
};

}  // namespace acre
