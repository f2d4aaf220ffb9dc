#include "framework/manager/EventManager.h"

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/Service.h"

namespace acre {

EventManager& EventManager::get() {
    return Service<EventManager>::get();
}

std::unique_ptr<EventManager> EventManager::makeDefault() {
    return std::make_unique<EventManager>();
}

int EventManager::getNextIndex() {
    static int counter = 60000;
    return ++counter;
}

EventManager::Entry* EventManager::takeEntry() {
    // The most recently pooled entry first.
    if (!pool_.empty()) {
        Entry* entry = pool_.back();
        pool_.pop_back();
        return entry;
    }
    storage_.push_back(std::make_unique<Entry>());
    return storage_.back().get();
}

void EventManager::recycle(Entry* entry) {
    entry->listener = Slot();
    entry->owner = nullptr;
    entry->deleted = false;
    pool_.push_back(entry);
}

void EventManager::addSlot2Signal(std::optional<int> type, Slot listener, const void* thisObject) {
    if (!type || !listener) return;
    auto& list = lists_[*type];
    for (const Entry* entry : list) {
        // An entry already unsubscribed is not a duplicate: a view that leaves and re-enters
        // the stage between two emits keeps its new subscription.
        if (!entry->deleted && entry->owner == thisObject && entry->listener.sameListener(listener))
            return;
    }
    Entry* entry = takeEntry();
    entry->type = *type;
    entry->listener = std::move(listener);
    entry->owner = thisObject;
    list.push_back(entry);
    if (thisObject) ownerSignals_[thisObject].push_back(*type);
}

void EventManager::removeSlotFromSignal(std::optional<int> type, const Slot& listener,
                                        const void* thisObject) {
    if (!type) return;
    auto it = lists_.find(*type);
    if (it == lists_.end()) return;
    auto& list = it->second;
    for (auto e = list.rbegin(); e != list.rend(); ++e) {
        Entry* entry = *e;
        if (!entry->deleted && entry->owner == thisObject &&
            entry->listener.sameListener(listener)) {
            entry->deleted = true;
            return;
        }
    }
}

void EventManager::removeAllSlot(const void* thisObject) {
    if (!thisObject) return;
    auto owner = ownerSignals_.find(thisObject);
    if (owner == ownerSignals_.end()) return;
    for (int type : owner->second) {
        auto it = lists_.find(type);
        if (it == lists_.end()) continue;
        for (Entry* entry : it->second)
            if (entry->owner == thisObject) entry->deleted = true;
    }
    ownerSignals_.erase(owner);
}

void EventManager::emit(std::optional<int> type) {
    emit(type, nullptr);
}

void EventManager::emit(std::optional<int> type, const nlohmann::json& data) {
    deliver(type, Payload(data));
}

void EventManager::deliver(std::optional<int> type, const Payload& data) {
    if (!type) return;
    auto it = lists_.find(*type);
    if (it == lists_.end()) return;
    // The map is node-based: this reference survives subscriptions to other ids meanwhile.
    auto& list = it->second;
    int& depth = emitting_[*type];
    const bool outermost = depth == 0;
    ++depth;
    for (size_t i = list.size(); i-- > 0;) {
        Entry* entry = list[i];
        if (entry->deleted) {
            if (outermost) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                recycle(entry);
            }
            continue;
        }
        // The entry object stays put even if the listener unsubscribes itself: only an
        // outermost emit of this id recycles entries, and this one is still running.
        try {
            if (!entry->listener(data))
                Log::error("signal {}: a listener takes another kind of data than {}", *type,
                           data.kind());
        } catch (const std::exception& e) {
            // A faulty listener must not stop the others or leave this emit half done.
            Log::error("signal {}: a listener failed: {}", *type, e.what());
        }
    }
    --depth;
}

int EventManager::listenerCount(int type) const {
    auto it = lists_.find(type);
    if (it == lists_.end()) return 0;
    int count = 0;
    for (const Entry* entry : it->second) count += entry->deleted ? 0 : 1;
    return count;
}

}  // namespace acre
