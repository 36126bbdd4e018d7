/*
 * Grows and shrinks a set of trails by tweening the time value of each. Both growing and fading go
 * through Stretch, which first kills the tween already on the trail, so two tweens never pull at
 * the same value.
 */
#include "game/flight/body/effects/WindTrails.h"

#include "engine/animation/Tweens.h"
#include "engine/render/effects/TrailRenderer.h"

namespace Vostrelin {
namespace {

constexpr float FadeDelaySeconds = 0.5f;
constexpr float FadeSlowness = 3;

Tween Stretch(TrailRenderer& trail, float time, float seconds) {
    Tweens::Kill(trail);
    return Tweens::To<float>([&trail] { return trail.time; }, [&trail](float value) { trail.time = value; }, time,
                             seconds)
        .SetTarget(trail)
        .SetLink(trail);
}

} // namespace

void WindTrails::Describe(Fields& f) {
    f("_windTrails", _trails);
    f("_windTrailTime", _time);
    f("_windTrailLerpDuration", _lerpDuration);
}

// A trail may have gone with a part torn off.
void WindTrails::Enable() {
    for (const auto& trail : _trails)
        if (trail) Stretch(*trail, _time, _lerpDuration);
}

// With the default duration of 0.3, the fade waits 0.5 seconds and then takes 3 * 0.3 = 0.9.
void WindTrails::Disable() {
    for (const auto& trail : _trails)
        if (trail) Stretch(*trail, 0, FadeSlowness * _lerpDuration).SetDelay(FadeDelaySeconds);
}

void WindTrails::Reset() {
    for (const auto& trail : _trails) {
        if (!trail) continue;
        // Killed first, or a running tween would write its own value over the zero.
        Tweens::Kill(*trail);
        trail->time = 0;
        trail->Clear();
    }
}

} // namespace Vostrelin
