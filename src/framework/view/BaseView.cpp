#include "framework/view/BaseView.h"

namespace acre {

void BaseView::onConstruct() {
    addAllEventListener();
    onInit();
}

void BaseView::onAddToStage() {
    // A view back on the stage (a recycled list cell) gets the listeners its last leave took.
    if (listenersRemoved_) {
        listenersRemoved_ = false;
        addAllEventListener();
    }
    addSlot();
}

void BaseView::onRemoveFromeStage() {
    removeAllEventListener();
    listenersRemoved_ = true;
    removeAllSlot();
    onDispose();
}

void BaseView::adItemClick(GObject* obj, std::function<void(EventContext&)> callback) {
    setClickSlots(obj, std::move(callback));
}

void BaseView::rmItemClick(GObject* obj) {
    clearClickSlots(obj);
}

}  // namespace acre
