#include "ui/Tween.h"

#include <algorithm>

#include "platform/Random.h"
#include "platform/Service.h"
#include "ui/GProgressBar.h"

namespace acre {

Tween::Tween(GObject& target, TweenProp prop, std::array<float, 2> end, double duration)
    : target_(target.weak()), prop_(prop), end_(end), duration_(std::max(duration, 0.0)) {}

Tween& Tween::setDelay(double seconds) {
    delay_ = std::max(seconds, 0.0);
    return *this;
}
Tween& Tween::setEase(EaseType ease) {
    ease_ = ease;
    return *this;
}
Tween& Tween::setEaseParams(float amplitude, float period) {
    amplitude_ = amplitude;
    period_ = period;
    return *this;
}
Tween& Tween::onStart(Callback fn) {
    onStart_ = std::move(fn);
    return *this;
}
Tween& Tween::onUpdate(Callback fn) {
    onUpdate_ = std::move(fn);
    return *this;
}
Tween& Tween::onComplete(Callback fn) {
    onComplete_ = std::move(fn);
    return *this;
}

std::array<float, 2> Tween::read() const {
    GObject* o = target_.get();
    switch (prop_) {
        case TweenProp::X:
            return {o->x(), 0};
        case TweenProp::Y:
            return {o->y(), 0};
        case TweenProp::Position:
        case TweenProp::Shake:
            return {o->x(), o->y()};
        case TweenProp::Width:
            return {o->width(), 0};
        case TweenProp::Height:
            return {o->height(), 0};
        case TweenProp::Size:
            return {o->width(), o->height()};
        case TweenProp::ScaleX:
            return {o->scaleX(), 0};
        case TweenProp::ScaleY:
            return {o->scaleY(), 0};
        case TweenProp::Scale:
            return {o->scaleX(), o->scaleY()};
        case TweenProp::Rotation:
            return {o->rotation(), 0};
        case TweenProp::Alpha:
            return {o->alpha(), 0};
        case TweenProp::Progress: {
            auto* bar = dynamic_cast<GProgressBar*>(o);
            return {bar ? bar->value() : 0.f, 0};
        }
        case TweenProp::None:
            break;
    }
    return {0, 0};
}

void Tween::write(std::array<float, 2> v) {
    GObject* o = target_.get();
    switch (prop_) {
        case TweenProp::X:
            o->setX(v[0]);
            break;
        case TweenProp::Y:
            o->setY(v[0]);
            break;
        case TweenProp::Position:
        case TweenProp::Shake:
            o->setPosition(v[0], v[1]);
            break;
        case TweenProp::Width:
            o->setWidth(v[0]);
            break;
        case TweenProp::Height:
            o->setHeight(v[0]);
            break;
        case TweenProp::Size:
            o->setSize(v[0], v[1]);
            break;
        case TweenProp::ScaleX:
            o->setScaleX(v[0]);
            break;
        case TweenProp::ScaleY:
            o->setScaleY(v[0]);
            break;
        case TweenProp::Scale:
            o->setScale(v[0], v[1]);
            break;
        case TweenProp::Rotation:
            o->setRotation(v[0]);
            break;
        case TweenProp::Alpha:
            o->setAlpha(v[0]);
            break;
        case TweenProp::Progress:
            if (auto* bar = dynamic_cast<GProgressBar*>(o)) bar->setValue(v[0]);
            break;
        case TweenProp::None:
            break;
    }
}

void Tween::begin() {
    started_ = true;
    start_ = read();
    if (onStart_) {
        auto fn = onStart_;
        fn();
    }
}

void Tween::apply(float progress) {
    if (prop_ == TweenProp::Shake) {
        // end_[0] holds the amplitude; the shake dies down to nothing at the end.
        const float amp = end_[0] * (1 - progress);
        auto jiggle = [amp] {
            return amp * static_cast<float>(Service<Random>::get().uniform(-1000, 1000)) / 1000.f;
        };
        write(progress >= 1 ? start_
                            : std::array<float, 2>{start_[0] + jiggle(), start_[1] + jiggle()});
        return;
    }
    const float e = progress >= 1 ? 1.f : Easing::evaluate(ease_, progress, amplitude_, period_);
    write({start_[0] + (end_[0] - start_[0]) * e, start_[1] + (end_[1] - start_[1]) * e});
}

void Tween::finish(bool runComplete) {
    finished_ = true;
    if (runComplete && onComplete_ && target_) {
        auto fn = std::move(onComplete_);
        onComplete_ = nullptr;
        fn();
    }
}

bool Tween::step(double dt) {
    if (finished_) return false;
    if (!target_) {
        finished_ = true;  // its object has gone: quietly dropped
        return false;
    }
    elapsed_ += dt;
    if (elapsed_ < delay_) return true;
    if (!started_) begin();
    if (finished_ || !target_) return false;
    const double t = elapsed_ - delay_;
    const float progress = duration_ <= 0 ? 1.f : static_cast<float>(std::min(t / duration_, 1.0));
    apply(progress);
    if (onUpdate_ && target_) {
        auto fn = onUpdate_;
        fn();
    }
    if (progress >= 1 && !finished_) finish(true);
    return !finished_;
}

void Tween::kill(bool complete) {
    if (finished_) return;
    if (complete && target_) {
        if (!started_) begin();
        apply(1);
    }
    finish(complete);
}

}  // namespace acre
