// The program's one publish-and-subscribe bus. Model code announces a change by emitting a
// signal id with an optional JSON payload, or with a value of its own type (emitTyped: the
// bus knows no such type, the emitter and the listeners share it); views subscribe while they are
// on the stage, with themselves as owner, and drop every subscription in one call (`removeAllSlot`)
// when they leave it. Single-threaded; emits are synchronous and may nest.
//
// Emit walks the id's list from its last entry down to the first, as long as the list was when
// the emit began: the newest subscriber runs first and entries added meanwhile wait for the
// next emit. Unsubscribing only marks an entry deleted; the next emit of that id takes it out
// and returns it to a pool that later subscriptions reuse.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <unordered_map>
#include <vector>

#include "framework/manager/Slot.h"

namespace acre {

class EventManager {
  public:
    static EventManager& get();
    static std::unique_ptr<EventManager> makeDefault();

    // Next id of the global signal counter: 60001, 60002, ... for the whole process.
    static int getNextIndex();

    // Subscribes `listener` to `type`. An empty listener or an absent id is ignored; so is a
    // listener already subscribed (and not unsubscribed since) with the same owner. Owners are
    // compared by address; nullptr is "no owner". A subscription with an owner is recorded in
    // the owner's signal list for `removeAllSlot`.
    void addSlot2Signal(std::optional<int> type, Slot listener, const void* thisObject = nullptr);
    // `object->method(data)` with `object` as owner; `Data` is nlohmann::json or the type a
    // typed signal carries.
    template <class T, class Data>
    void addSlot2Signal(std::optional<int> type, void (T::*method)(const Data&), T* object) {
        addSlot2Signal(type, Slot::member(object, method), object);
    }

    // Marks deleted the newest live entry of `type` with that listener and owner.
    void removeSlotFromSignal(std::optional<int> type, const Slot& listener,
                              const void* thisObject = nullptr);
    template <class T, class Data>
    void removeSlotFromSignal(std::optional<int> type, void (T::*method)(const Data&), T* object) {
        removeSlotFromSignal(type, Slot::member(object, method), object);
    }

    // Marks deleted every subscription of `thisObject` and forgets its signal list. An owner
    // must call this before it is destroyed: the bus holds plain pointers to its owners.
    void removeAllSlot(const void* thisObject);

    // Delivers `data` to the subscribers of `type`; an absent id or an id without subscribers
    // does nothing. A listener that throws is logged and the emit goes on.
    void emit(std::optional<int> type, const nlohmann::json& data);
    void emit(std::optional<int> type);  // with null data
    // The same with a typed value, which reaches the listeners that take a T; a listener of
    // another kind is skipped and logged. The value is borrowed for the emit only.
    template <class T>
    void emitTyped(std::optional<int> type, const T& value) {
        deliver(type, Payload::typed(value));
    }

    // Live (not deleted) subscriptions of `type`, for debug counts and tests.
    int listenerCount(int type) const;
    // Entries waiting in the pool for reuse.
    int pooledCount() const { return static_cast<int>(pool_.size()); }

  private:
    struct Entry {
        int type = 0;
        Slot listener;
        const void* owner = nullptr;  // compared only, never followed: it may be gone
        bool deleted = false;
    };

    void deliver(std::optional<int> type, const Payload& data);
    Entry* takeEntry();
    void recycle(Entry* entry);

    std::unordered_map<int, std::vector<Entry*>> lists_;
    // Emits of each id that are running now; only the outermost takes deleted entries out,
    // so a nested emit never shortens a list an outer emit is walking.
    std::unordered_map<int, int> emitting_;
    std::unordered_map<const void*, std::vector<int>> ownerSignals_;
    std::vector<std::unique_ptr<Entry>> storage_;
    std::vector<Entry*> pool_;
};

}  // namespace acre
