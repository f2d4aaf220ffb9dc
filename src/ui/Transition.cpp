#include "ui/Transition.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Service.h"
#include "ui/GComponent.h"
#include "ui/TweenManager.h"

namespace acre {

Transition::Transition(GComponent& owner, std::string name, std::vector<Item> items)
    : owner_(owner.weak()), component_(owner), name_(std::move(name)), items_(std::move(items)) {}

double Transition::totalDuration() const {
    double total = 0;
    for (const auto& it : items_) total = std::max(total, it.time + it.duration);
    return total;
}

void Transition::play(std::function<void()> onComplete, int times, double delay) {
    if (playing_) stop(false, false);
    onComplete_ = std::move(onComplete);
    loopsLeft_ = times == 0 ? 1 : times;
    delay_ = std::max(delay, 0.0);
    elapsed_ = 0;
    playing_ = true;
    resetLoop();
    // The first frame's values are in place at once, so nothing flickers before the tick.
    if (delay_ == 0) tick(0);
    if (playing_) {
        ticker_ = Service<TweenManager>::get().addTicker(
            component_, TweenManager::Group::Transition, [this](double dt) { return tick(dt); });
    }
}

void Transition::resetLoop() {
    runs_.assign(items_.size(), Run{});
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& it = items_[i];
        GObject* target = it.target.empty() ? &component_ : component_.findChild(it.target);
        if (!target) {
            Log::error("transition {} of {}: no child {}", name_, component_.describe(), it.target);
            runs_[i].done = true;
            continue;
        }
        runs_[i].ref = target->weak();
    }
}

Transition::Value Transition::read(const GObject& o, Prop prop) const {
    switch (prop) {
        case Prop::XY:
            return {o.x(), o.y()};
        case Prop::Alpha:
            return {o.alpha(), std::nullopt};
        case Prop::Scale:
            return {o.scaleX(), o.scaleY()};
        case Prop::Rotation:
            return {o.rotation(), std::nullopt};
        case Prop::Visible:
            break;
    }
    return {};
}

void Transition::write(GObject& o, Prop prop, const Value& v, bool visible) const {
    const Value cur = read(o, prop);
    const float a = v[0].value_or(cur[0].value_or(0)), b = v[1].value_or(cur[1].value_or(0));
    switch (prop) {
        case Prop::XY:
            o.setPosition(a, b);
            break;
        case Prop::Alpha:
            o.setAlpha(a);
            break;
        case Prop::Scale:
            o.setScale(a, b);
            break;
        case Prop::Rotation:
            o.setRotation(a);
            break;
        case Prop::Visible:
            o.setVisible(visible);
            break;
    }
}

void Transition::applyItem(size_t i, double localTime) {
    const Item& it = items_[i];
    Run& run = runs_[i];
    if (run.done || localTime < it.time) return;
    GObject* o = run.ref.get();
    if (!o) {
        run.done = true;
        return;
    }
    if (!run.started) {
        run.started = true;
        run.start = it.from ? *it.from : read(*o, it.prop);
    }
    const double t = localTime - it.time;
    if (it.duration <= 0 || t >= it.duration || it.prop == Prop::Visible) {
        write(*o, it.prop, it.to, it.visible);
        run.done = true;
        return;
    }
    const float e = Easing::evaluate(it.ease, static_cast<float>(t / it.duration));
    Value v;
    for (int k = 0; k < 2; ++k) {
        if (!it.to[k]) continue;
        const float s = run.start[k].value_or(*it.to[k]);
        v[k] = s + (*it.to[k] - s) * e;
    }
    write(*o, it.prop, v, it.visible);
}

bool Transition::tick(double dt) {
    if (!playing_) return false;
    elapsed_ += dt;
    if (elapsed_ < delay_) return true;
    const double total = totalDuration();
    double local = elapsed_ - delay_;
    while (playing_) {
        for (size_t i = 0; i < items_.size(); ++i) applyItem(i, local);
        if (local < total) return true;
        if (loopsLeft_ > 0 && --loopsLeft_ == 0) {
            complete();
            return false;
        }
        // Next loop: carry the time left over into it.
        local -= std::max(total, 1e-6);
        delay_ = 0;
        elapsed_ = local;
        resetLoop();
        if (total <= 0) return true;  // an empty looping transition idles until stopped
    }
    return false;
}

void Transition::complete() {
    playing_ = false;
    Service<TweenManager>::get().removeTicker(ticker_);
    ticker_ = 0;
    // Marked as stopped first, so the callback may play it again.
    auto fn = std::move(onComplete_);
    onComplete_ = nullptr;
    if (fn && owner_) fn();
}

void Transition::stop(bool setToEnd, bool runCallback) {
    if (!playing_) return;
    if (setToEnd) {
        for (size_t i = 0; i < items_.size(); ++i) applyItem(i, totalDuration() + 1);
    }
    if (runCallback) {
        complete();
        return;
    }
    playing_ = false;
    Service<TweenManager>::get().removeTicker(ticker_);
    ticker_ = 0;
    onComplete_ = nullptr;
}

}  // namespace acre
