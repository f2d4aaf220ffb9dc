/*
 * Hooks item clicks of a list to a button through the list's own listeners.
 */
#include "framework/view/BaseButton.h"

#include "platform/Log.h"
#include "ui/GList.h"

namespace acre {

void BaseButton::adItemClick(GObject* obj, std::function<void(EventContext&)> callback) {
    if (!callback) return;
    auto* list = dynamic_cast<GList*>(obj);
    if (!list) {
        if (obj) Log::error("adItemClick: {} in {} is not a list", obj->describe(), describe());
        return;
    }
    // The list may outlive this button; its listener then stays attached but does nothing.
    list->addItemClickListener([self = weak(), callback = std::move(callback)](EventContext& e) {
        if (self) callback(e);
    });
}

void BaseButton::rmItemClick(GObject* obj) {
    if (auto* list = dynamic_cast<GList*>(obj)) list->removeItemClickListeners();
}

}  // namespace acre
