/*
 * Passes the frame rate, sleep and shadow settings to the engine; shadow changes go through
 * ChangeShadowDistance, which ignores them once shadows are off.
 */
#include "game/device/quality/QualityService.h"

#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/Rendering.h"
#include "game/device/fog/FogService.h"

namespace Vostrelin {
Task<> QualityService::Initialize(CancellationToken) {
    SetTargetFPS();
    SetNeverSleepMode();
    ResetShadowDistance();
    return {};
}

void QualityService::SetTargetFrameRate(int fps) {
    _targetFrameRate = fps;
    Application::Current().SetTargetFrameRate(fps);
}

void QualityService::SetNeverSleepMode() {
    Screen::SetSleepTimeout(Screen::SleepTimeout::NeverSleep);
}

void QualityService::ChangeShadowDistance(float value) {
    if (!_isShadowsOn) return;
    _currentDistance = value;
    Rendering::Settings().shadowDistance = value;
}

Task<> QualityService::ChangeShadowDistanceAsync(float cameraDistance, float duration, CancellationToken ct) {
    if (!_isShadowsOn) co_return;
    const float start = _currentDistance;
    for (float time = 0; time < duration && !ct.IsCancelled();) {
        time += Time::DeltaTime();
        ChangeShadowDistance(Lerp(start, cameraDistance, time / duration));
        // Takes no token, so that a cancel is seen by the loop's own check and the line after the
        // loop still runs.
        co_await NextFrame();
    }
    // Lands on the exact distance, since the last step can pass the end; a duration of 0 skips the
    // loop and comes straight here.
    ChangeShadowDistance(cameraDistance);
}

void QualityService::DisableShadows() {
    // Must come before the flag: with shadows already marked off, the call would return early and
    // leave the old distance.
    ChangeShadowDistance(0);
    _isShadowsOn = false;
}

void QualityService::DisableFog() {
    _fogService.DisableGlobal();
}

} // namespace Vostrelin
