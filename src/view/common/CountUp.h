// A balance that counts to its new value over a short time instead of jumping to it, so the
// player sees a reward arrive (and a payment leave). The first value is shown at once.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/Scheduler.h"

namespace acre {

class GObject;

class CountUp {
  public:
    static constexpr int kSteps = 12;
    static constexpr double kStepSeconds = 0.05;

    // Shows `to` through `show`, counting from the value shown last on timers of `owner`.
    void run(GObject& owner, int64_t to, std::function<void(int64_t)> show);

  private:
    std::optional<int64_t> shown_;
    Scheduler::TimerId timer_ = 0;
};

}  // namespace acre
