// What every bound behaviour class (views, buttons, progress bars, sliders) shares besides its
// toolkit kind: its registry entry, the lifecycle hooks, and the short forms for click
// listeners and bus subscriptions. Classes get it through BoundKind.
#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "framework/ConfigVO.h"
#include "framework/manager/EventManager.h"
#include "ui/GObject.h"

namespace acre {

class BoundView {
  public:
    virtual ~BoundView();

    // Lifecycle hooks for subclasses; BoundKind runs them (defined empty here).
    virtual void addAllEventListener() {}     // once, at construction
    virtual void removeAllEventListener() {}  // on every stage leave
    virtual void addSlot() {}                 // on every stage entry: subscribe here
    virtual void onDispose() {}               // on every stage leave, last

    // The registry entry the binding made this object for (null when made in code).
    ConfigVO* configVO() const { return configVO_; }
    // An entry of the window registry, whose entries live as long as it.
    void setConfigVO(ConfigVO* entry) { configVO_ = entry; }

    // A click on `obj` calls `callback` while this view lives. Null `obj` or empty callback:
    // nothing.
    void adTouchTap(GObject* obj, std::function<void(EventContext&)> callback);
    // Removes every click listener of `obj`.
    void rmTouchTap(GObject* obj);

    // Subscriptions owned by this view; all of them end when it leaves the stage.
    void addSlot2Signal(std::optional<int> signal, Slot slot);
    template <class T, class Data>
    void addSlot2Signal(std::optional<int> signal, void (T::*method)(const Data&)) {
        addSlot2Signal(signal, Slot::member(static_cast<T*>(this), method));
    }
    void removeSlot2Signal(std::optional<int> signal, const Slot& slot);
    template <class T, class Data>
    void removeSlot2Signal(std::optional<int> signal, void (T::*method)(const Data&)) {
        removeSlot2Signal(signal, Slot::member(static_cast<T*>(this), method));
    }

  protected:
    // The toolkit object this behaviour is.
    virtual GObject& viewObject() = 0;
    // Stage entry: addSlot, after addAllEventListener when a leave took the listeners (a view
    // that comes back, such as a recycled list cell, has them again).
    void enteredStage();
    // Stage leave: removeAllEventListener, every bus subscription dropped, onDispose.
    void leftStage();
    // Drops every bus subscription owned by this view.
    void removeAllSlot();
    // Fills the binding slots of the component `obj` (thisOjb: this view; onClick: a call of
    // `callback` while this view lives), or clears them.
    void setClickSlots(GObject* obj, std::function<void(EventContext&)> callback);
    void clearClickSlots(GObject* obj);

  private:
    ConfigVO* configVO_ = nullptr;
    bool listenersRemoved_ = false;
};

}  // namespace acre
