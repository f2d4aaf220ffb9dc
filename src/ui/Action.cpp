/*
 * Describes timed changes to a GObject as plain values and plays them on the TweenManager's ticks.
 * The factories only record a kind, a length and up to two numbers; nothing happens until run. run
 * gives the target a Runner with its own flat copy of the steps, so one Action can be run many
 * times and on several objects.
 */
#include "ui/Action.h"

#include <algorithm>

#include "platform/Service.h"
#include "ui/TweenManager.h"

namespace acre {

Action Action::delay(double seconds) {
    return Action(Kind::Delay, seconds);
}

Action Action::callFunc(std::function<void()> fn) {
    Action a(Kind::Call, 0);
    a.fn_ = std::move(fn);
    return a;
}

Action Action::moveBy(double seconds, float dx, float dy) {
    Action a(Kind::MoveBy, seconds);
    a.a_ = dx;
    a.b_ = dy;
    return a;
}

Action Action::moveTo(double seconds, float x, float y) {
    Action a(Kind::MoveTo, seconds);
    a.a_ = x;
    a.b_ = y;
    return a;
}

Action Action::fadeIn(double seconds) {
    Action a(Kind::Fade, seconds);
    a.a_ = 1;
    return a;
}

Action Action::fadeOut(double seconds) {
    Action a(Kind::Fade, seconds);
    a.a_ = 0;
    return a;
}

Action Action::scaleTo(double seconds, float scale) {
    Action a(Kind::ScaleTo, seconds);
    a.a_ = scale;
    return a;
}

Action Action::removeSelf() {
    return Action(Kind::Remove, 0);
}

Action Action::sequence(std::vector<Action> steps) {
    Action a(Kind::Sequence, 0);
    a.steps_ = std::move(steps);
    return a;
}

double Action::duration() const {
    // A negative length counts as 0, just as in Runner::tick.
    if (kind_ != Kind::Sequence) return std::max(seconds_, 0.0);
    double total = 0;
    for (const auto& s : steps_) total += s.duration();
    return total;
}

// Nested sequences dissolve into one list in playing order: sequence(A, sequence(B, C)) gives A,
// B, C.
void Action::flattenInto(std::vector<Action>& out) const {
    if (kind_ != Kind::Sequence) {
        out.push_back(*this);
        return;
    }
    for (const auto& s : steps_) s.flattenInto(out);
}

// Steps through a flattened sequence; the time left over by one step goes to the next.
class Action::Runner {
  public:
    Runner(GObject& target, const Action& action) : target_(target.weak()) {
        action.flattenInto(steps_);
    }

    // Returns true while a step is unfinished, and false once all are done or the target is gone.
    bool tick(double dt) {
        while (index_ < steps_.size()) {
            // Fetched again for each step, because a Call or Remove step before it may have
            // destroyed the object.
            GObject* o = target_.get();
            if (!o) return false;
            const Action& s = steps_[index_];
            if (!started_) {
                started_ = true;
                elapsed_ = 0;
                // Taken when the step starts, not when the action is built, so a step goes on from
                // where the earlier ones left the object. Fade uses only x.
                from_ = s.kind_ == Kind::Fade      ? PointF{o->alpha(), 0}
                        : s.kind_ == Kind::ScaleTo ? PointF{o->scaleX(), o->scaleY()}
                                                   : o->position();
            }
            elapsed_ += dt;
            const double d = std::max(s.seconds_, 0.0);
            // A step without length is complete at once; this also avoids dividing by zero.
            const float p = d <= 0 ? 1.f : static_cast<float>(std::min(elapsed_ / d, 1.0));
            apply(*o, s, p);
            if (p < 1) return true;
            // For a delay of 1 s followed by a move of 0.5 s, a first tick of 1.2 s ends the delay
            // and leaves 0.2 s, so the move is at p = 0.4 in the same tick. A step without length
            // passes on all of dt.
            dt = d <= 0 ? dt : elapsed_ - d;
            ++index_;
            started_ = false;
        }
        return false;
    }

  private:
    void apply(GObject& o, const Action& s, float p) {
        switch (s.kind_) {
            case Kind::Delay:
            case Kind::Sequence:
                break;
            case Kind::Call:
                if (s.fn_) s.fn_();
                break;
            case Kind::MoveBy:
                // Computed from the start position and not added up per tick, so rounding does not
                // pile up; a position set by others during the step is overwritten at the next
                // tick.
                o.setPosition(from_.x + s.a_ * p, from_.y + s.b_ * p);
                break;
            case Kind::MoveTo:
                o.setPosition(from_.x + (s.a_ - from_.x) * p, from_.y + (s.b_ - from_.y) * p);
                break;
            case Kind::Fade:
                o.setAlpha(from_.x + (s.a_ - from_.x) * p);
                break;
            case Kind::ScaleTo:
                o.setScale(from_.x + (s.a_ - from_.x) * p, from_.y + (s.a_ - from_.y) * p);
                break;
            case Kind::Remove:
                o.removeFromParent();
                break;
        }
    }

    WeakRef<GObject> target_;
    std::vector<Action> steps_;
    size_t index_ = 0;
    bool started_ = false;
    double elapsed_ = 0;
    PointF from_;
};

int Action::run(GObject& target, const Action& action) {
    // Shared, so that copies of the lambda below advance the same progress.
    auto runner = std::make_shared<Runner>(target, action);
    return Service<TweenManager>::get().addTicker(target, TweenManager::Group::Action,
                                                  [runner](double dt) { return runner->tick(dt); });
}

void Action::stop(int id) {
    Service<TweenManager>::get().removeTicker(id);
}

void Action::stopAll(const GObject& target) {
    Service<TweenManager>::get().removeTickers(target, TweenManager::Group::Action);
}

}  // namespace acre
