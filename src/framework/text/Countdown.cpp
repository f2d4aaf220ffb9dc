#include "framework/text/Countdown.h"

#include "framework/text/StringUtil.h"
#include "platform/Clock.h"
#include "platform/Service.h"

namespace acre {

void Countdown::start(const Scheduler::OwnerToken& owner, double endTime, Show show, Done done) {
    stop();
    endTime_ = endTime;
    show_ = std::move(show);
    done_ = std::move(done);
    // The timer is kept before its first step, so that a step that ends the countdown at once
    // stops this very timer.
    timer_ = Service<Scheduler>::get().every(owner, 1.0, [this] { step(); });
    step();
}

void Countdown::stop() {
    if (!timer_) return;
    Service<Scheduler>::get().cancel(*timer_);
    timer_.reset();
}

void Countdown::step() {
    const double left = endTime_ - now();
    if (left > 0) {
        if (show_) show_(StringUtil::formatTimeBytimes(left));
        return;
    }
    stop();
    // Moved out first: `done` may start the countdown again.
    if (Done done = std::move(done_)) done();
}

}  // namespace acre
