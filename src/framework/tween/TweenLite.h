// Property tweens of UI objects in one call with a table of target values, through the
// toolkit's tween engine. The property and easing kinds are the tween engine's own numbers
// (TweenProp, EaseType), handed through unchanged.
#pragma once

#include <functional>
#include <optional>

#include "ui/Easing.h"
#include "ui/Tween.h"

namespace acre {

class TweenLite {
  public:
    using PropType = TweenProp;
    using EaseKind = EaseType;

    struct Vars {
        std::optional<float> x, y, width, height, scaleX, scaleY, rotation, alpha, progress,
            amplitude;
        std::optional<EaseType> ease;
        std::optional<double> delay;
        // Attached to the first tween started only.
        std::function<void()> onStart, onUpdate, onComplete;
    };

    // Starts one tween per group of keys given, in the order position, size, scale, rotation,
    // alpha, progress (of a progress bar) and amplitude (a shake of the position). Both keys of
    // a pair make one tween of the pair, one key a tween of that component alone.
    static void to(GObject& target, double duration, const Vars& vars);
    static bool isTweening(const GObject& target, TweenProp prop = TweenProp::None);
    static Tween* getTween(const GObject& target, TweenProp prop = TweenProp::None);
    // Stops the target's tweens; with `complete` they jump to their end values first.
    static void kill(const GObject& target, bool complete = false);
};

}  // namespace acre
