/*
 * Turns a curve type and a progress value into eased progress, and finds the type from a name or a
 * number. evaluate settles both ends first and then computes one closed formula per type. The
 * InOut curves treat the two halves of t separately, apart from sine, which a single cosine
 * covers. The name table and the numeric casts both rely on the order of EaseType.
 */
#include "ui/Easing.h"

#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace acre {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi / 2;
constexpr float kTwoPi = kPi * 2;

float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// Amplitude below 1 is raised to 1, with the phase shift that keeps the curve continuous.
float elasticShift(float& amplitude, float period) {
    // The amplitude is a reference because the caller multiplies by the raised value. period / 4
    // is what the formula below gives for amplitude 1.
    if (amplitude < 1) {
        amplitude = 1;
        return period / 4;
    }
    // With this shift, amplitude times the sine has size 1 at the anchor, so the curve joins its
    // end value. Amplitude 1.70158 and period 0.3 give about 0.03.
    return period / kTwoPi * std::asin(1 / amplitude);
}

}  // namespace

float Easing::evaluate(EaseType type, float t, float amplitude, float period) {
    // Makes the ends exact whatever the formula gives: ExpoIn alone would start at about 0.001.
    // Input outside the range is held to the ends as well.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (type) {
        case EaseType::Linear:
        case EaseType::Custom:
            return t;
        case EaseType::SineIn:
            return 1 - std::cos(t * kHalfPi);
        case EaseType::SineOut:
            return std::sin(t * kHalfPi);
        case EaseType::SineInOut:
            return -0.5f * (std::cos(kPi * t) - 1);
        case EaseType::QuadIn:
            return t * t;
        case EaseType::QuadOut:
            return -t * (t - 2);
        case EaseType::QuadInOut:
            // t now runs from 0 to 2: the first half eases in up to 0.5, the second is shifted and
            // eases out. For 0.75, t becomes 1.5, then 0.5, and the result is 0.875.
            t *= 2;
            if (t < 1) return 0.5f * t * t;
            t -= 1;
            return -0.5f * (t * (t - 2) - 1);
        case EaseType::CubicIn:
            return t * t * t;
        case EaseType::CubicOut:
            t -= 1;
            return t * t * t + 1;
        case EaseType::CubicInOut:
            t *= 2;
            if (t < 1) return 0.5f * t * t * t;
            // Shifts the second half to run from -1 to 0, where the cube rises to 0: 0.75 becomes
            // -0.5 and gives 0.9375.
            t -= 2;
            return 0.5f * (t * t * t + 2);
        case EaseType::QuartIn:
            return t * t * t * t;
        case EaseType::QuartOut:
            t -= 1;
            return -(t * t * t * t - 1);
        case EaseType::QuartInOut:
            t *= 2;
            if (t < 1) return 0.5f * t * t * t * t;
            t -= 2;
            return -0.5f * (t * t * t * t - 2);
        case EaseType::QuintIn:
            return t * t * t * t * t;
        case EaseType::QuintOut:
            t -= 1;
            return t * t * t * t * t + 1;
        case EaseType::QuintInOut:
            t *= 2;
            if (t < 1) return 0.5f * t * t * t * t * t;
            t -= 2;
            return 0.5f * (t * t * t * t * t + 2);
        case EaseType::ExpoIn:
            return std::pow(2.f, 10 * (t - 1));
        case EaseType::ExpoOut:
            return 1 - std::pow(2.f, -10 * t);
        case EaseType::ExpoInOut:
            t *= 2;
            if (t < 1) return 0.5f * std::pow(2.f, 10 * (t - 1));
            return 0.5f * (2 - std::pow(2.f, -10 * (t - 1)));
        case EaseType::CircIn:
            return -(std::sqrt(1 - t * t) - 1);
        case EaseType::CircOut:
            t -= 1;
            return std::sqrt(1 - t * t);
        case EaseType::CircInOut:
            t *= 2;
            if (t < 1) return -0.5f * (std::sqrt(1 - t * t) - 1);
            t -= 2;
            return 0.5f * (std::sqrt(1 - t * t) + 1);
        case EaseType::ElasticIn: {
            if (period == 0) period = 0.3f;
            const float s = elasticShift(amplitude, period);
            t -= 1;
            return -(amplitude * std::pow(2.f, 10 * t) * std::sin((t - s) * kTwoPi / period));
        }
        case EaseType::ElasticOut: {
            if (period == 0) period = 0.3f;
            const float s = elasticShift(amplitude, period);
            return amplitude * std::pow(2.f, -10 * t) * std::sin((t - s) * kTwoPi / period) + 1;
        }
        case EaseType::ElasticInOut: {
            // The in-out form defaults to 0.45, one and a half times the period of the other two.
            if (period == 0) period = 0.3f * 1.5f;
            const float s = elasticShift(amplitude, period);
            // t now runs from -1 to 1, and both branches come to 0.5 in the middle.
            t = t * 2 - 1;
            if (t < 0) {
                return -0.5f *
                       (amplitude * std::pow(2.f, 10 * t) * std::sin((t - s) * kTwoPi / period));
            }
            return amplitude * std::pow(2.f, -10 * t) * std::sin((t - s) * kTwoPi / period) * 0.5f +
                   1;
        }
        case EaseType::BackIn:
            // Dips below 0 before rising: with the default amplitude, t = 0.5 gives about -0.088.
            return t * t * ((amplitude + 1) * t - amplitude);
        case EaseType::BackOut:
            t -= 1;
            return t * t * ((amplitude + 1) * t + amplitude) + 1;
        case EaseType::BackInOut: {
            const float s = amplitude * 1.525f;
            t *= 2;
            if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
            t -= 2;
            return 0.5f * (t * t * ((s + 1) * t + s) + 2);
        }
        case EaseType::BounceIn:
            // The out curve turned around in both time and value.
            return 1 - bounceOut(1 - t);
        case EaseType::BounceOut:
            return bounceOut(t);
        case EaseType::BounceInOut:
            if (t < 0.5f) return (1 - bounceOut(1 - t * 2)) * 0.5f;
            return bounceOut(t * 2 - 1) * 0.5f + 0.5f;
    }
    // Reached only by a value that is not one of the enumerators, which then acts as linear.
    return t;
}

std::optional<EaseType> Easing::fromName(std::string_view name) {
    // An entry's index must equal the number of its EaseType, so both lists have to change
    // together: "Quad.Out" becomes "quadout", found at 5, which is QuadOut.
    static const std::array<const char*, 32> names = {
        "linear",       "sinein",  "sineout",  "sineinout",  "quadin",    "quadout",
        "quadinout",    "cubicin", "cubicout", "cubicinout", "quartin",   "quartout",
        "quartinout",   "quintin", "quintout", "quintinout", "expoin",    "expoout",
        "expoinout",    "circin",  "circout",  "circinout",  "elasticin", "elasticout",
        "elasticinout", "backin",  "backout",  "backinout",  "bouncein",  "bounceout",
        "bounceinout",  "custom"};
    std::string key;
    for (char ch : name) {
        // The cast to unsigned char is needed because tolower is undefined for most negative
        // values.
        if (ch != '.' && ch != '_' && ch != ' ')
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    for (size_t i = 0; i < names.size(); ++i) {
        if (key == names[i]) return static_cast<EaseType>(i);
    }
    return std::nullopt;
}

std::optional<EaseType> Easing::fromNumber(int number) {
    // The check relies on Custom being last and on the numbering having no gaps.
    if (number < 0 || number > static_cast<int>(EaseType::Custom)) return std::nullopt;
    return static_cast<EaseType>(number);
}

}  // namespace acre
