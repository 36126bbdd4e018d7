#include "engine/core/Ease.h"

#include "engine/core/Math.h"

namespace Engine {
namespace {

enum class Family { Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Elastic, Back, Bounce };
enum class Side { In, Out, InOut };

/// A ball dropped from 0 onto 1, each bounce a quarter as high as the one before.
float Drop(float t) {
    const float x = t * 2.75f;
    const auto arc = [x](float middle, float halfWidth) {
        return 1 + (x - middle) * (x - middle) - halfWidth * halfWidth;
    };
    if (x < 1) return arc(0, 1);
    if (x < 2) return arc(1.5f, 0.5f);
    return x < 2.5f ? arc(2.25f, 0.25f) : arc(2.625f, 0.125f);
}

float EaseIn(Family family, float t, float overshoot) {
    // An elastic ease swings with this period unless it is given its own.
    constexpr float DefaultElasticPeriod = 0.3f;
    const float period = overshoot == DefaultOvershoot ? DefaultElasticPeriod : overshoot;
    switch (family) {
    case Family::Sine: return 1 - std::cos(t * Pi / 2);
    case Family::Quad: return t * t;
    case Family::Cubic: return t * t * t;
    case Family::Quart: return t * t * t * t;
    case Family::Quint: return t * t * t * t * t;
    case Family::Expo: return std::exp2(10 * (t - 1));
    case Family::Circ: return 1 - std::sqrt(1 - t * t);
    case Family::Elastic: return std::exp2(10 * (t - 1)) * std::cos((t - 1) * 2 * Pi / period);
    case Family::Back: return t * t * ((overshoot + 1) * t - overshoot);
    case Family::Bounce: return 1 - Drop(1 - t);
    }
    return t;
}

} // namespace

float Eased(Ease ease, float t, float overshoot) {
    t = Clamp01(t);
    if (ease == Ease::Linear || t == 0 || t == 1) return t;
    const int index = static_cast<int>(ease) - static_cast<int>(Ease::InSine);
    const auto family = static_cast<Family>(index / 3);
    const auto side = static_cast<Side>(index % 3);
    if (side == Side::In) return EaseIn(family, t, overshoot);
    if (side == Side::Out) return 1 - EaseIn(family, 1 - t, overshoot);

    if (family == Family::Back) overshoot *= 1.525f; // Each half covers half the way, yet should overshoot as far.
    return t < 0.5f ? EaseIn(family, 2 * t, overshoot) / 2 : 1 - EaseIn(family, 2 - 2 * t, overshoot) / 2;
}

} // namespace Engine
