// Base of every bound button class. Like BaseView, but a button has no onInit or updateView:
//   construction: addAllEventListener
//   each stage entry: addSlot (after a leave, addAllEventListener first)
//   each stage leave: removeAllEventListener, every bus subscription dropped, onDispose
#pragma once

#include <functional>

#include "framework/view/BoundView.h"
#include "ui/GButton.h"

namespace acre {

class BaseButton : public GButton, public BoundView {
  public:
    // The toolkit kind button classes extend.
    using extends = GButton;

    void onConstruct() override;
    void onAddToStage() override;
    void onRemoveFromeStage() override;

    virtual void addAllEventListener() {}
    virtual void removeAllEventListener() {}
    virtual void addSlot() {}
    virtual void onDispose() {}

    // A click on an item of the list `obj` calls `callback` while this button lives.
    void adItemClick(GObject* obj, std::function<void(EventContext&)> callback);
    void rmItemClick(GObject* obj);

  protected:
    GObject& viewObject() override { return *this; }

  private:
    bool listenersRemoved_ = false;
};

}  // namespace acre
