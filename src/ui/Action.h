// Node actions: small timed steps run on a UI object (wait, call, fade, move, scale, remove),
// alone or in sequences. Actions are values; GObject's owner runs them with Action::run.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "ui/GObject.h"

namespace acre {

class Action {
  public:
    static Action delay(double seconds);
    static Action callFunc(std::function<void()> fn);
    static Action moveBy(double seconds, float dx, float dy);
    static Action moveTo(double seconds, float x, float y);
    static Action fadeIn(double seconds);
    static Action fadeOut(double seconds);
    static Action scaleTo(double seconds, float scale);
    // Takes the object out of its parent (it is destroyed at the end of the frame).
    static Action removeSelf();
    static Action sequence(std::vector<Action> steps);

    double duration() const;

    // Starts `action` on `target`; it stops by itself when done or when the object is
    // destroyed. Returns an id for stop().
    static int run(GObject& target, const Action& action);
    static void stop(int id);
    static void stopAll(const GObject& target);

  private:
    enum class Kind { Delay, Call, MoveBy, MoveTo, Fade, ScaleTo, Remove, Sequence };
    Action(Kind kind, double seconds) : kind_(kind), seconds_(seconds) {}
    void flattenInto(std::vector<Action>& out) const;

    Kind kind_;
    double seconds_;
    float a_ = 0, b_ = 0;
    std::function<void()> fn_;
    std::vector<Action> steps_;

    class Runner;
};

}  // namespace acre
