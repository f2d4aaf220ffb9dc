/*
 * Steps a number towards its new value on a timer; a new run cancels the one before, so two counts
 * never write the same text in turn.
 */
#include "view/common/CountUp.h"

#include <memory>

#include "platform/Service.h"
#include "ui/GObject.h"

namespace acre {

void CountUp::run(GObject& owner, int64_t to, std::function<void(int64_t)> show) {
    Scheduler& scheduler = Service<Scheduler>::get();
    scheduler.cancel(timer_);
    timer_ = 0;
    // With no earlier value, from equals to, and the value is shown at once without a timer.
    const int64_t from = shown_.value_or(to);
    shown_ = to;
    if (from == to) {
        show(to);
        return;
    }
    auto step = std::make_shared<int>(0);
    timer_ = scheduler.every(
        owner.token(), kStepSeconds,
        [this, from, to, step, show = std::move(show)] {
            ++*step;
            // Multiplying before dividing makes the last step land exactly on the target: 100 to
            // 130 shows 102 at step 1 and 130 at step 12.
            show(from + (to - from) * *step / kSteps);
            if (*step < kSteps) return;
            Service<Scheduler>::get().cancel(timer_);
            timer_ = 0;
        },
        true);
}

}  // namespace acre
