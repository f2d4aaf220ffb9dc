/*
 * Holds the UI's tweens and tickers and advances them from update(). Stopping one only marks it as
 * finished or dead; the erasing waits for the end of update(), so callbacks may start or stop work
 * while the lists are being walked. Queries therefore have to skip entries that are over but still
 * stored.
 */
#include "ui/TweenManager.h"

#include <algorithm>

namespace acre {

Tween& TweenManager::to(GObject& target, TweenProp prop, std::array<float, 2> end,
                        double duration) {
    // Each tween sits in its own heap block, so the reference returned here survives later growth
    // of the list.
    tweens_.push_back(std::unique_ptr<Tween>(new Tween(target, prop, end, duration)));
    return *tweens_.back();
}

Tween& TweenManager::shake(GObject& target, float amplitude, double duration) {
    // The amplitude travels as the first end value, and Linear replaces the QuadOut that a new
    // tween starts with.
    return to(target, TweenProp::Shake, {amplitude, 0}, duration).setEase(EaseType::Linear);
}

bool TweenManager::matches(const Tween& t, const GObject& target, TweenProp prop) const {
    return !t.finished() && t.target() == &target && (prop == TweenProp::None || t.prop() == prop);
}

bool TweenManager::isTweening(const GObject& target, TweenProp prop) const {
    return getTween(target, prop) != nullptr;
}

Tween* TweenManager::getTween(const GObject& target, TweenProp prop) const {
    for (const auto& t : tweens_) {
        if (matches(*t, target, prop)) return t.get();
    }
    return nullptr;
}

void TweenManager::kill(const GObject& target, bool complete, TweenProp prop) {
    // Completion callbacks may start new tweens (appended) or kill others: index walk.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        if (matches(*tweens_[i], target, prop)) tweens_[i]->kill(complete);
    }
}

size_t TweenManager::runningCount() const {
    // A tween whose object is gone is not counted, even though it stays stored until the next
    // update().
    return std::count_if(tweens_.begin(), tweens_.end(),
                         [](const auto& t) { return !t->finished() && t->target(); });
}

int TweenManager::addTicker(GObject& owner, Group group, std::function<bool(double)> tick) {
    tickers_.push_back(
        std::make_unique<Ticker>(Ticker{nextTicker_++, owner.weak(), group, std::move(tick)}));
    return tickers_.back()->id;
}

void TweenManager::removeTicker(int id) {
    for (auto& t : tickers_) {
        if (t->id == id) t->dead = true;
    }
}

void TweenManager::removeTickers(const GObject& owner, Group group) {
    for (auto& t : tickers_) {
        if (t->group == group && t->owner.get() == &owner) t->dead = true;
    }
}

void TweenManager::update(double dt) {
    // Only what existed when the frame began runs in it; new ones start next frame.
    const size_t tweenCount = tweens_.size();
    for (size_t i = 0; i < tweenCount; ++i) {
        Tween* t = tweens_[i].get();
        if (!t->finished()) t->step(dt);
    }
    const size_t tickerCount = tickers_.size();
    for (size_t i = 0; i < tickerCount; ++i) {
        Ticker* t = tickers_[i].get();
        if (t->dead) continue;
        if (!t->owner) {
            t->dead = true;
            continue;
        }
        // The call goes to a copy, so a value that the function object changes inside itself is
        // lost afterwards. State that must last from frame to frame has to be held through a
        // pointer or reference.
        auto fn = t->tick;
        if (!fn(dt)) t->dead = true;
    }
    std::erase_if(tweens_, [](const auto& t) { return t->finished() || !t->target(); });
    std::erase_if(tickers_, [](const auto& t) { return t->dead || !t->owner; });
}

}  // namespace acre
