// A listener of the event bus together with its identity. The bus compares identities (not
// callables) for its duplicate rule and for unsubscription, so every kind of slot carries a
// comparable key: a plain function is known by its address, a member function by its class
// and method, and any other callable by a key its creator picks.
//
// A signal's data is JSON (EventManager::emit) or a value of one C++ type
// (EventManager::emitTyped): a slot takes one of them, named by its parameter, and a slot
// given the other kind is not called (the bus logs it).
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <type_traits>
#include <typeinfo>

namespace acre {

// What one emit hands its listeners: JSON, or a value of the C++ type `type` (borrowed for the
// emit only).
class Payload {
  public:
    explicit Payload(const nlohmann::json& data) : data_(&data) {}
    template <class T>
    static Payload typed(const T& value) {
        return Payload(&typeid(T), &value);
    }
    // The JSON data, or nullptr for a typed value.
    const nlohmann::json* json() const {
        return type_ ? nullptr : static_cast<const nlohmann::json*>(data_);
    }
    // The value when it is a T, else nullptr.
    template <class T>
    const T* get() const {
        return type_ && *type_ == typeid(T) ? static_cast<const T*>(data_) : nullptr;
    }
    // The C++ type's name, "JSON" for JSON data (for the log).
    const char* kind() const { return type_ ? type_->name() : "JSON"; }

  private:
    Payload(const std::type_info* type, const void* data) : type_(type), data_(data) {}
    const std::type_info* type_ = nullptr;  // nullptr: JSON
    const void* data_;
};

class Slot {
  public:
    using Function = std::function<void(const nlohmann::json&)>;

    // An empty slot; the bus ignores it.
    Slot() = default;
    // A plain function (or a captureless lambda converted to one).
    Slot(void (*fn)(const nlohmann::json&));  // NOLINT: implicit on purpose
    // `method` called on `object`, with the JSON data or the typed value its parameter names.
    // The object is not part of the identity: pass it as the subscription's owner, so the
    // same method on two objects counts as two listeners.
    template <class T, class Data>
    static Slot member(T* object, void (T::*method)(const Data&)) {
        static_assert(sizeof(method) <= sizeof(Bits), "member function pointer too large");
        Slot slot = take<Data>([object, method](const Data& data) { (object->*method)(data); });
        slot.type_ = &typeid(method);
        std::memcpy(slot.bits_.data(), &method, sizeof(method));
        return slot;
    }
    // Any callable of the JSON data, known by `key` (for example the address of the object
    // that made it).
    static Slot keyed(const void* key, Function fn);
    // Any callable of a typed value, known by `key`.
    template <class Data, class F>
    static Slot keyedTyped(const void* key, F fn) {
        Slot slot = take<Data>(std::function<void(const Data&)>(std::move(fn)));
        slot.setKey(key);
        return slot;
    }

    // Same identity: same kind and same function, method or key.
    bool sameListener(const Slot& other) const;
    explicit operator bool() const { return static_cast<bool>(fn_); }
    // Calls the listener; false (not called) when the payload is not the kind it takes.
    bool operator()(const Payload& data) const { return fn_(data); }

  private:
    using Bits = std::array<unsigned char, 2 * sizeof(void*)>;
    using Call = std::function<bool(const Payload&)>;
    template <class Data, class F>
    static Slot take(F fn) {
        Slot slot;
        if constexpr (std::is_same_v<Data, nlohmann::json>) {
            slot.fn_ = [fn = std::move(fn)](const Payload& p) {
                if (!p.json()) return false;
                fn(*p.json());
                return true;
            };
        } else {
            slot.fn_ = [fn = std::move(fn)](const Payload& p) {
                const Data* value = p.get<Data>();
                if (!value) return false;
                fn(*value);
                return true;
            };
        }
        return slot;
    }
    void setKey(const void* key);

    Call fn_;
    const std::type_info* type_ = nullptr;  // static: type information lives for the program
    Bits bits_{};
};

}  // namespace acre
