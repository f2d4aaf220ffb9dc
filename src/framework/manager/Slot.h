// A listener of the event bus together with its identity. The bus compares identities (not
// callables) for its duplicate rule and for unsubscription, so every kind of slot carries a
// comparable key: a plain function is known by its address, a member function by its class
// and method, and any other callable by a key its creator picks.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <typeinfo>

namespace acre {

class Slot {
  public:
    using Function = std::function<void(const nlohmann::json&)>;

    // An empty slot; the bus ignores it.
    Slot() = default;
    // A plain function (or a captureless lambda converted to one).
    Slot(void (*fn)(const nlohmann::json&));  // NOLINT: implicit on purpose
    // `method` called on `object`. The object is not part of the identity: pass it as the
    // subscription's owner, so the same method on two objects counts as two listeners.
    template <class T>
    static Slot member(T* object, void (T::*method)(const nlohmann::json&)) {
        static_assert(sizeof(method) <= sizeof(Bits), "member function pointer too large");
        Slot slot;
        slot.fn_ = [object, method](const nlohmann::json& data) { (object->*method)(data); };
        slot.type_ = &typeid(method);
        std::memcpy(slot.bits_.data(), &method, sizeof(method));
        return slot;
    }
    // Any callable, known by `key` (for example the address of the object that made it).
    static Slot keyed(const void* key, Function fn);

    // Same identity: same kind and same function, method or key.
    bool sameListener(const Slot& other) const;
    explicit operator bool() const { return static_cast<bool>(fn_); }
    void operator()(const nlohmann::json& data) const { fn_(data); }

  private:
    using Bits = std::array<unsigned char, 2 * sizeof(void*)>;
    Function fn_;
    const std::type_info* type_ = nullptr;
    Bits bits_{};
};

}  // namespace acre
