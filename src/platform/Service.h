// Process-wide slot for one replaceable platform service. The default is made on first use
// by T::makeDefault(); tests install their own (a manual clock, a seeded random) and reset
// the slot afterwards, so each test starts from a clean world.
#pragma once

#include <memory>
#include <utility>

namespace acre {

template <class T>
class Service {
  public:
    static T& get() {
        auto& slot = instance();
        if (!slot) slot = T::makeDefault();
        return *slot;
    }
    // Installs `service` and returns it, so a test can keep a typed reference.
    template <class U>
    static U& install(std::unique_ptr<U> service) {
        U& ref = *service;
        instance() = std::move(service);
        return ref;
    }
    static void reset() { instance().reset(); }

  private:
    static std::unique_ptr<T>& instance() {
        static std::unique_ptr<T> slot;
        return slot;
    }
};

}  // namespace acre
