// A weak link to a UI object: get() gives the object while it lives and null once it has been
// destroyed. Callbacks that may outlive their object (timers, tween ends, host answers) keep
// one of these instead of a raw pointer.
#pragma once

#include <memory>

namespace acre {

template <class T>
class WeakRef {
  public:
    WeakRef() = default;
    WeakRef(T* object, std::weak_ptr<const void> token)
        : object_(object), token_(std::move(token)) {}

    T* get() const { return token_.expired() ? nullptr : object_; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    void reset() {
        object_ = nullptr;
        token_.reset();
    }

  private:
    T* object_ = nullptr;              // read only while token_ has not expired
    std::weak_ptr<const void> token_;  // the object's liveness token
};

}  // namespace acre
