#include "framework/manager/Slot.h"

namespace acre {
namespace {
struct KeyTag {};
}  // namespace

Slot::Slot(void (*fn)(const nlohmann::json&)) {
    if (!fn) return;
    fn_ = fn;
    type_ = &typeid(fn);
    std::memcpy(bits_.data(), &fn, sizeof(fn));
}

Slot Slot::keyed(const void* key, Function fn) {
    Slot slot;
    if (!fn) return slot;
    slot.fn_ = std::move(fn);
    slot.type_ = &typeid(KeyTag);
    std::memcpy(slot.bits_.data(), &key, sizeof(key));
    return slot;
}

bool Slot::sameListener(const Slot& other) const {
    if (!type_ || !other.type_) return type_ == other.type_;
    return *type_ == *other.type_ && bits_ == other.bits_;
}

}  // namespace acre
