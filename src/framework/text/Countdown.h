// A countdown shown as a text: once a second, its first step at once, `show` gets the time
// left until the end as StringUtil::formatTimeBytimes writes it; when none is left the
// countdown stops and `done` runs once (it may start the countdown again). Not running is
// the one "no timer" state (running() false).
//
// Lifetime: the steps run on the timers of `owner` (a view's token), so they never run once
// that object is gone; the Countdown must be a member of that same object (the steps use it).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/Scheduler.h"

namespace acre {

class Countdown {
  public:
    using Show = std::function<void(const std::string& timeLeft)>;
    using Done = std::function<void()>;

    Countdown() = default;
    Countdown(const Countdown&) = delete;
    Countdown& operator=(const Countdown&) = delete;

    // Stops a running countdown and starts one to `endTime` (epoch seconds).
    void start(const Scheduler::OwnerToken& owner, double endTime, Show show, Done done);
    void stop();
    bool running() const { return timer_.has_value(); }

  private:
    void step();

    std::optional<Scheduler::TimerId> timer_;
    double endTime_ = 0;
    Show show_;
    Done done_;
};

}  // namespace acre
