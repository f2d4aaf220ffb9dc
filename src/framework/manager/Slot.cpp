/*
 * Builds the slots for plain functions and for keyed callables, and compares identities, each a
 * type plus raw bytes.
 */
#include "framework/manager/Slot.h"

namespace acre {
namespace {
struct KeyTag {};
}  // namespace

Slot::Slot(void (*fn)(const nlohmann::json&)) {
    if (!fn) return;
    *this = take<nlohmann::json>(fn);
    // The identity is written after take, whose fresh slot has just replaced this whole object,
    // identity included.
    type_ = &typeid(fn);
    std::memcpy(bits_.data(), &fn, sizeof(fn));
}

Slot Slot::keyed(const void* key, Function fn) {
    if (!fn) return {};
    Slot slot = take<nlohmann::json>(std::move(fn));
    slot.setKey(key);
    return slot;
}

void Slot::setKey(const void* key) {
    type_ = &typeid(KeyTag);
    std::memcpy(bits_.data(), &key, sizeof(key));
}

bool Slot::sameListener(const Slot& other) const {
    if (!type_ || !other.type_) return type_ == other.type_;
    return *type_ == *other.type_ && bits_ == other.bits_;
}

}  // namespace acre
