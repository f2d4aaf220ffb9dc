// One running property tween of a UI object, made by TweenManager. Setters return the tween so
// that a caller can chain them right after starting it. A tween's start values are read when
// its delay has passed; its callbacks never run once its object has been destroyed.
#pragma once

#include <array>
#include <functional>

#include "ui/Easing.h"
#include "ui/GObject.h"

namespace acre {

// Property kinds, numbered as the tween engine publishes them.
enum class TweenProp : int {
    None = 0,  // "any" in queries
    X,
    Y,
    Position,
    Width,
    Height,
    Size,
    ScaleX,
    ScaleY,
    Scale,
    Rotation,
    Alpha,
    Progress,
    Shake,  // jiggles the position by an amplitude that dies down, then puts it back
};

class Tween {
  public:
    using Callback = std::function<void()>;

    Tween& setDelay(double seconds);
    Tween& setEase(EaseType ease);
    Tween& setEaseParams(float amplitude, float period);
    Tween& onStart(Callback fn);
    Tween& onUpdate(Callback fn);
    Tween& onComplete(Callback fn);

    TweenProp prop() const { return prop_; }
    GObject* target() const { return target_.get(); }
    double duration() const { return duration_; }
    double delay() const { return delay_; }
    EaseType ease() const { return ease_; }
    bool finished() const { return finished_; }
    // Stops the tween; with `complete` it first jumps to its end values and runs onComplete.
    void kill(bool complete = false);

  private:
    friend class TweenManager;
    Tween(GObject& target, TweenProp prop, std::array<float, 2> end, double duration);

    // Advances by `dt`; false once the tween is over.
    bool step(double dt);
    void begin();
    void apply(float progress);
    std::array<float, 2> read() const;
    void write(std::array<float, 2> v);
    void finish(bool runComplete);

    WeakRef<GObject> target_;
    TweenProp prop_;
    std::array<float, 2> start_{}, end_{};
    double duration_;
    double delay_ = 0;
    double elapsed_ = 0;
    EaseType ease_ = EaseType::QuadOut;
    float amplitude_ = Easing::kDefaultAmplitude;
    float period_ = 0;
    bool started_ = false;
    bool finished_ = false;
    Callback onStart_, onUpdate_, onComplete_;
};

}  // namespace acre
