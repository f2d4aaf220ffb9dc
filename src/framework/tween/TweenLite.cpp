/*
 * Spreads one table of target values over separate tweens of the toolkit's engine, grouping paired
 * keys, and passes queries and kills straight on. Ease and delay go to every tween of a call, the
 * callbacks to one alone. No state is kept here between calls.
 */
#include "framework/tween/TweenLite.h"

#include "platform/Service.h"
#include "ui/TweenManager.h"

namespace acre {

void TweenLite::to(GObject& target, double duration, const Vars& vars) {
    TweenManager& tweens = Service<TweenManager>::get();
    // With x, width and height given, the X tween takes the callbacks and the Size tween gets
    // none, so onComplete runs once and not per tween. A table without target values starts
    // nothing, and its callbacks never run.
    bool first = true;
    auto started = [&](Tween& t) {
        if (vars.ease) t.setEase(*vars.ease);
        if (vars.delay) t.setDelay(*vars.delay);
        if (first) {
            first = false;
            if (vars.onStart) t.onStart(vars.onStart);
            if (vars.onUpdate) t.onUpdate(vars.onUpdate);
            if (vars.onComplete) t.onComplete(vars.onComplete);
        }
    };
    // One group: both keys tween the pair, one key its component alone.
    auto pair = [&](const std::optional<float>& a, const std::optional<float>& b, TweenProp both,
                    TweenProp onlyA, TweenProp onlyB) {
        if (a && b) {
            started(tweens.to(target, both, {*a, *b}, duration));
        } else if (a) {
            started(tweens.to(target, onlyA, *a, duration));
        } else if (b) {
            started(tweens.to(target, onlyB, *b, duration));
        }
    };
    pair(vars.x, vars.y, TweenProp::Position, TweenProp::X, TweenProp::Y);
    pair(vars.width, vars.height, TweenProp::Size, TweenProp::Width, TweenProp::Height);
    pair(vars.scaleX, vars.scaleY, TweenProp::Scale, TweenProp::ScaleX, TweenProp::ScaleY);
    // These tests ask whether a key was given, not whether it is nonzero: an alpha of 0 still
    // starts a fade.
    if (vars.rotation) started(tweens.to(target, TweenProp::Rotation, *vars.rotation, duration));
    if (vars.alpha) started(tweens.to(target, TweenProp::Alpha, *vars.alpha, duration));
    if (vars.progress) started(tweens.to(target, TweenProp::Progress, *vars.progress, duration));
    if (vars.amplitude) started(tweens.shake(target, *vars.amplitude, duration));
}

bool TweenLite::isTweening(const GObject& target, TweenProp prop) {
    return Service<TweenManager>::get().isTweening(target, prop);
}

Tween* TweenLite::getTween(const GObject& target, TweenProp prop) {
    return Service<TweenManager>::get().getTween(target, prop);
}

void TweenLite::kill(const GObject& target, bool complete) {
    Service<TweenManager>::get().kill(target, complete);
}

}  // namespace acre
