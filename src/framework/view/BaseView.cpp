/*
 * Construction attaches the listeners before onInit runs; item clicks go through the target's
 * click slots.
 */
#include "framework/view/BaseView.h"

namespace acre {

void BaseView::onConstruct() {
    addAllEventListener();
    onInit();
}

void BaseView::adItemClick(GObject* obj, std::function<void(EventContext&)> callback) {
    setClickSlots(obj, std::move(callback));
}

void BaseView::rmItemClick(GObject* obj) {
    clearClickSlots(obj);
}

}  // namespace acre
