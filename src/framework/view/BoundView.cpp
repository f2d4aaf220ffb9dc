/*
 * Runs the stage lifecycle of bound views and ties their clicks and bus subscriptions to the life
 * of the view. The bus calls pass `this` as the owner, so a single removeAllSlot drops whatever
 * the view subscribed. Click callbacks go through a weak reference to the view object instead.
 */
#include "framework/view/BoundView.h"

#include "platform/Log.h"
#include "ui/GComponent.h"

namespace acre {

BoundView::~BoundView() {
    // The bus keeps plain owner pointers: nothing may reach a destroyed view.
    removeAllSlot();
}

void BoundView::enteredStage() {
    // False on the first entry, because construction has already added the listeners; adding them
    // here again would make each one fire twice.
    if (listenersRemoved_) {
        listenersRemoved_ = false;
        addAllEventListener();
    }
    addSlot();
}

void BoundView::leftStage() {
    removeAllEventListener();
    listenersRemoved_ = true;
    removeAllSlot();
    onDispose();
}

void BoundView::adTouchTap(GObject* obj, std::function<void(EventContext&)> callback) {
    if (!obj || !callback) return;
    // The listener belongs to `obj`, which may outlive this view, so the weak reference is tested
    // on every click.
    obj->addClickListener(
        [self = viewObject().weak(), callback = std::move(callback)](EventContext& event) {
            if (self) callback(event);
        });
}

void BoundView::rmTouchTap(GObject* obj) {
    if (obj) obj->removeClickListeners();
}

void BoundView::addSlot2Signal(std::optional<int> signal, Slot slot) {
    EventManager::get().addSlot2Signal(signal, std::move(slot), this);
}

void BoundView::removeSlot2Signal(std::optional<int> signal, const Slot& slot) {
    EventManager::get().removeSlotFromSignal(signal, slot, this);
}

void BoundView::removeAllSlot() {
    EventManager::get().removeAllSlot(this);
}

void BoundView::setClickSlots(GObject* obj, std::function<void(EventContext&)> callback) {
    auto* component = dynamic_cast<GComponent*>(obj);
    if (!component) {
        if (obj) Log::error("click slots: {} is not a component", obj->describe());
        return;
    }
    component->thisOjb = viewObject().weak();
    // The view arrives as the `owner` argument, so the closure holds no pointer to it.
    component->onClick = [callback = std::move(callback)](GObject* owner, EventContext& event) {
        if (owner && callback) callback(event);
    };
}

void BoundView::clearClickSlots(GObject* obj) {
    if (auto* component = dynamic_cast<GComponent*>(obj)) {
        component->thisOjb.reset();
        component->onClick = nullptr;
    }
}

}  // namespace acre
