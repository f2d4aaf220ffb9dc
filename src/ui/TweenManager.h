// Runs every property tween, and per-frame tickers (transitions, node actions), of the UI.
// The UI root advances it once a frame. Everything it runs is tied to an object's liveness
// token and is dropped without a call once that object has been destroyed.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "ui/Tween.h"

namespace acre {

class TweenManager {
  public:
    static std::unique_ptr<TweenManager> makeDefault() { return std::make_unique<TweenManager>(); }

    // Tweens `prop` of `target` to `end` (one value for single kinds, two for pairs) over
    // `duration` seconds. The reference stays valid until the tween ends or is killed; keep
    // it only for chaining setters.
    Tween& to(GObject& target, TweenProp prop, std::array<float, 2> end, double duration);
    Tween& to(GObject& target, TweenProp prop, float end, double duration) {
        return to(target, prop, {end, 0}, duration);
    }
    // Shakes the position by `amplitude` design units, dying down over `duration`.
    Tween& shake(GObject& target, float amplitude, double duration);

    // A running tween of that kind (None: of any kind) on `target`.
    bool isTweening(const GObject& target, TweenProp prop = TweenProp::None) const;
    Tween* getTween(const GObject& target, TweenProp prop = TweenProp::None) const;
    // Stops the target's tweens (of one kind, or all); `complete` jumps them to their ends.
    void kill(const GObject& target, bool complete = false, TweenProp prop = TweenProp::None);
    size_t runningCount() const;
    // Whether a tween or a ticker runs: the next frame has work.
    bool busy() const { return !tweens_.empty() || !tickers_.empty(); }

    // A function called every frame with the frame's time until it returns false, while its
    // owner lives. `group` lets a family of tickers be stopped together.
    enum class Group { Transition, Action };
    int addTicker(GObject& owner, Group group, std::function<bool(double)> tick);
    void removeTicker(int id);
    void removeTickers(const GObject& owner, Group group);

    void update(double dt);

  private:
    struct Ticker {
        int id;
        WeakRef<GObject> owner;
        Group group;
        std::function<bool(double)> tick;
        bool dead = false;
    };
    bool matches(const Tween& t, const GObject& target, TweenProp prop) const;

    std::vector<std::unique_ptr<Tween>> tweens_;
    std::vector<std::unique_ptr<Ticker>> tickers_;
    int nextTicker_ = 1;
};

}  // namespace acre
