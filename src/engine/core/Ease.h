#pragma once

namespace Engine {

/// How a motion speeds up and slows down. After Linear, each family comes as In, Out, InOut.
// clang-format off
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};
// clang-format on

/// Makes a back ease pass its end by a tenth.
inline constexpr float DefaultOvershoot = 1.70158f;

/// Progress at time t: exactly 0 up to t = 0 and exactly 1 from t = 1. `overshoot` shapes the back eases; for the
/// elastic ones, any other value than the default is the period of their swing, in units of t (0.3 by default).
float Eased(Ease ease, float t, float overshoot = DefaultOvershoot);

} // namespace Engine
