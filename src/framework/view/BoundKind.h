// A toolkit kind (GComponent, GButton, GProgressBar) with the bound-view lifecycle: the
// binding's construct, enter-stage and leave-stage calls run the hooks of BoundView.
//   construction: addAllEventListener
//   each stage entry: addSlot (after a leave, addAllEventListener first)
//   each stage leave: removeAllEventListener, every bus subscription dropped, onDispose
#pragma once

#include "framework/view/BoundView.h"

namespace acre {

template <class Kind>
class BoundKind : public Kind, public BoundView {
  public:
    void onConstruct() override { addAllEventListener(); }
    void onAddToStage() override { enteredStage(); }
    void onRemoveFromeStage() override { leftStage(); }

  protected:
    GObject& viewObject() override { return *this; }
};

}  // namespace acre
