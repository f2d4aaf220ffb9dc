// A named keyframe animation of a component's children: position, alpha, scale, rotation and
// visibility, each item either set at its time or tweened from there over a duration with an
// easing. play() runs it (its completion callback runs once all loops are done); stop() ends it.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/Easing.h"
#include "ui/GObject.h"

namespace acre {

class GComponent;

class Transition {
  public:
    enum class Prop { XY, Alpha, Scale, Rotation, Visible };
    using Value = std::array<std::optional<float>, 2>;  // a missing part keeps the current one

    struct Item {
        std::string target;  // child name; empty: the component itself
        Prop prop = Prop::XY;
        double time = 0;
        double duration = 0;  // 0: the value is set at `time`
        EaseType ease = EaseType::QuadOut;
        std::optional<Value> from;  // for tweens; missing: the value when the tween starts
        Value to;
        bool visible = true;  // Prop::Visible
    };

    // `owner` keeps the transition (GComponent::addTransition), so it outlives it.
    Transition(GComponent& owner, std::string name, std::vector<Item> items);

    const std::string& name() const { return name_; }
    double totalDuration() const;
    bool isPlaying() const { return playing_; }

    // Plays `times` loops (-1: until stopped) after `delay` seconds. Playing again restarts.
    void play(std::function<void()> onComplete = {}, int times = 1, double delay = 0);
    // With `setToEnd` the children take their end values; with `runCallback` the completion
    // callback runs as if the transition had ended.
    void stop(bool setToEnd = true, bool runCallback = false);

  private:
    struct Run {
        WeakRef<GObject> ref;
        Value start{};
        bool started = false, done = false;
    };

    bool tick(double dt);
    void resetLoop();
    void applyItem(size_t i, double localTime);
    Value read(const GObject& o, Prop prop) const;
    void write(GObject& o, Prop prop, const Value& v, bool visible) const;
    void complete();

    WeakRef<GObject> owner_;
    GComponent& component_;
    std::string name_;
    std::vector<Item> items_;
    std::vector<Run> runs_;
    bool playing_ = false;
    int loopsLeft_ = 0;
    double elapsed_ = 0;
    double delay_ = 0;
    int ticker_ = 0;
    std::function<void()> onComplete_;
};

}  // namespace acre
