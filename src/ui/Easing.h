// Easing curves of tweens and transitions. The numbers of EaseType are the ones the tween
// engine publishes to its callers; they are passed through unchanged.
#pragma once

#include <optional>
#include <string_view>

namespace acre {

enum class EaseType : int {
    Linear = 0,
    SineIn,
    SineOut,
    SineInOut,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    QuartIn,
    QuartOut,
    QuartInOut,
    QuintIn,
    QuintOut,
    QuintInOut,
    ExpoIn,
    ExpoOut,
    ExpoInOut,
    CircIn,
    CircOut,
    CircInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    BackIn,
    BackOut,
    BackInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    Custom,  // no custom curve is defined: behaves as Linear
};

class Easing {
  public:
    static constexpr float kDefaultAmplitude = 1.70158f;  // back overshoot, elastic amplitude

    // Progress along the curve at `t` in [0, 1]. `amplitude` is the back overshoot or the
    // elastic amplitude (elastic treats values below 1 as 1); `period` is the elastic period
    // as a fraction of the duration, 0 meaning 0.3.
    static float evaluate(EaseType type, float t, float amplitude = kDefaultAmplitude,
                          float period = 0);
    // "quadOut", "Quad.Out", "QUADOUT", "linear", ...; case and dots do not matter.
    static std::optional<EaseType> fromName(std::string_view name);
    // The number as published; nothing for a number outside the list.
    static std::optional<EaseType> fromNumber(int number);
};

}  // namespace acre
