// Short names for the common node actions (each call makes a new action; run it with
// Action::run, alone or in Action::sequence).
#pragma once

#include <functional>

#include "ui/Action.h"

namespace acre {

struct cca {
    static Action delay(double seconds) { return Action::delay(seconds); }
    static Action callFunc(std::function<void()> fn) { return Action::callFunc(std::move(fn)); }
    static Action moveBy(double seconds, float dx, float dy) {
        return Action::moveBy(seconds, dx, dy);
    }
    static Action moveTo(double seconds, float x, float y) { return Action::moveTo(seconds, x, y); }
    static Action fadeOut(double seconds) { return Action::fadeOut(seconds); }
    static Action fadeIn(double seconds) { return Action::fadeIn(seconds); }
    static Action scaleTo(double seconds, float scale) { return Action::scaleTo(seconds, scale); }
    static Action removeSelf() { return Action::removeSelf(); }
};

}  // namespace acre
