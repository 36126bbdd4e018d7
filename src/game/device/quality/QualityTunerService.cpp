/*
 * Measures the frame rate in the background and lowers quality when a run of samples is slow.
 * PostInitialize reads the config, applies its shadow and fog switches and starts the loop, which
 * waits for the boot gate and then checks at intervals. A check feeds samples to the detector
 * until one is not slow or a streak completes, and a completed streak leads to LowerQuality. The
 * steps switch off their own flags in _config, so that copy is both settings and progress. The
 * advert callbacks share only _adBlocksUntil with the loop, through IsMeasurable.
 */
#include "game/device/quality/QualityTunerService.h"

#include "engine/platform/Application.h"
#include "engine/render/Rendering.h"
#include "game/analytics/AnalyticsService.h"
#include "game/common/BootGate.h"
#include "game/common/IGameState.h"
#include "game/common/LoadingSequence.h"
#include "game/config/FallbackRemoteConfigProvider.h"
#include "game/config/RemoteConfigKeys.h"
#include "game/device/quality/QualityService.h"
#include "game/levels/LevelController.h"

namespace Vostrelin {
namespace {

namespace Events = AnalyticsConstants::Events::Quality;
namespace Properties = AnalyticsConstants::Properties::Quality;

/// An advert that never reports its end stops blocking after this long.
constexpr double MaxAdShowingSeconds = 120;

// An empty document gives the defaults silently; one that fails to parse gives them too, after an
// error in the log.
QualityTunerConfig ReadConfig() {
    const std::string json = FallbackRemoteConfigProvider::GetJson(RemoteConfigKeys::QualityTuner);
    try {
        if (!json.empty())
            return FromJsonText<QualityTunerConfig>(json, JsonForm::General, RemoteConfigKeys::QualityTuner);
    } catch (const std::exception& error) {
        Log::Error("[QualityTuner] Using the defaults: {}", error.what());
    }
    return {};
}

} // namespace

Task<> QualityTunerService::PostInitialize(CancellationToken ct) {
    _config = ReadConfig();
    if (!_config.IsShadowsEnabled) _quality.DisableShadows();
    if (!_config.IsFogEnabled) _quality.DisableFog();
    // Not awaited: the loop has no end of its own, and waiting for it would hold up the start of
    // the game.
    if (_config.IsEnabled) StartCheckQualityLoop(ct).Forget();
    return {};
}

void QualityTunerService::OnFullscreenAdDisplayed() {
    // The grace of an advert closed just before still holds, should it be the longer.
    _adBlocksUntil = std::max(_adBlocksUntil, Time::RealtimeSinceStartup() + MaxAdShowingSeconds);
}

void QualityTunerService::MarkFullscreenAdClosed() {
    // Replaces the long block outright: an advert shown at 100 s blocks until 220, and closing it
    // at 110 with a grace of 2 brings that back to 112.
    _adBlocksUntil = Time::RealtimeSinceStartup() + _config.AdGraceSec;
}

Task<> QualityTunerService::StartCheckQualityLoop(CancellationToken ct) {
    // Frames counted while the window is away would only measure the desktop.
    Application::Current().SetRunInBackground(false);
    co_await _bootGate.WaitAsync(ct);
    // Shadows that the document switched off at the start leave the step nothing to do.
    _config.IsEnabledShadowAdoption = _config.IsEnabledShadowAdoption && _config.IsShadowsEnabled;
    // Made once, outside the loop, because CapTargetFps changes its threshold for all later
    // checks.
    FpsStreakDetector detector = MakeDetector();
    float& renderScale = Rendering::Settings().renderScale;
    // Starts from the top of the range, and never lowers a scale that is already higher.
    if (_config.IsEnabledRenderScaleAdoption) renderScale = std::max(renderScale, _config.RenderScaleMax);

    while (true) {
        co_await DelayRealtime(_config.IntervalBetweenChecksSec, ct);
        // A cancellation passes through and ends the loop; any other failure costs only this pass.
        try {
            if (co_await RunCheckWindow(detector, ct)) LowerQuality(detector);
        } catch (const std::exception& error) {
            _analytics.SendErrorEvent("quality_tuner", error.what(), std::current_exception());
        }
    }
}

Task<bool> QualityTunerService::RunCheckWindow(FpsStreakDetector& detector, CancellationToken ct) const {
    // A pass that failed halfway may have left a partial streak, which must not count towards this
    // one.
    detector.Reset();
    while (true) {
        const bool fired = detector.Push(co_await MeasureFpsSampleAsync(ct));
        if (fired || detector.LastVerdict() != FpsStreakDetector::SampleVerdict::Bad) co_return fired;
    }
}

FpsStreakDetector QualityTunerService::MakeDetector() const {
    // Rounded up, so the streak lasts at least as long as asked: 5 seconds of 2-second samples
    // need 3 of them.
    const int required = _config.RequiredBadSamples > 0
                             ? _config.RequiredBadSamples
                             : CeilToInt(static_cast<float>(_config.BadFpsDurationSeconds) / SampleSeconds());
    return {required, _config.LowestFPSThresholdForTune, _config.MinValidSampleFps, _config.MaxValidFrameTimeSec,
            SampleSeconds()};
}

Task<FpsSample> QualityTunerService::MeasureFpsSampleAsync(CancellationToken ct) const {
    FpsSample sample;
    while (sample.elapsedSec < SampleSeconds()) {
        co_await NextFrame(ct);
        ++sample.frames;
        // Unscaled, so that a paused or slowed game clock does not distort the rate.
        sample.elapsedSec += Time::UnscaledDeltaTime();
        sample.maxFrameDeltaSec = std::max(sample.maxFrameDeltaSec, Time::UnscaledDeltaTime());
        // No frames at all: the sample is thrown away, and its window ends.
        if (!IsMeasurable())
            co_return FpsSample{.elapsedSec = sample.elapsedSec, .maxFrameDeltaSec = sample.maxFrameDeltaSec};
    }
    co_return sample;
}

bool QualityTunerService::IsMeasurable() const {
    // The level controller is lazy and may not exist yet; without it, no level counts as loading.
    return Application::Current().HasFocus() && Time::RealtimeSinceStartup() >= _adBlocksUntil &&
           !(_levels && _levels->IsLoadingLevel()) && !_preloader.IsSequenceActive() && !_states.IsTransitioning();
}

// One streak takes each step whose flag is still on, so the first may change several things at
// once and later ones often just the render scale.
void QualityTunerService::LowerQuality(FpsStreakDetector& detector) {
    const float average = detector.LastTriggerAverageFps();
    if (average < static_cast<float>(_config.LowestFPSThresholdForBadFpsEvent))
        SendBelowThresholdEvent(static_cast<int>(average));
    if (_config.IsEnabledFpsCapAdoption) CapTargetFps(detector);
    if (_config.IsEnabledShadowAdoption) TurnShadowsOff();
    if (_config.IsEnabledRenderScaleAdoption) DecreaseRenderScale();
}

void QualityTunerService::CapTargetFps(FpsStreakDetector& detector) {
    try {
        // Changes what counts as slow from here on: with 30 and 22 the threshold becomes 22, so a
        // steady 25 no longer completes a streak.
        detector.SetThreshold(std::min(_config.LowestFPSThresholdForTune, _config.LowestFPSThresholdForTuneAfterCap));
        _config.IsEnabledFpsCapAdoption = false;
        SendChangeQualityEvent();
    } catch (const std::exception& error) {
        _analytics.SendErrorEvent("quality_tuner_cap_target_fps", error.what(), std::current_exception());
    }
}

void QualityTunerService::TurnShadowsOff() {
    try {
        _quality.DisableShadows();
        // Set after the change but before the event: a failed change is tried again on the next
        // streak, a failed event does not repeat the step.
        _config.IsEnabledShadowAdoption = false;
        SendChangeQualityEvent();
    } catch (const std::exception& error) {
        _analytics.SendErrorEvent("quality_tuner_turn_shadows_off", error.what(), std::current_exception());
    }
}

void QualityTunerService::DecreaseRenderScale() {
    float& renderScale = Rendering::Settings().renderScale;
    renderScale = std::max(renderScale - _config.RenderScaleStep, _config.RenderScaleMin);
    // The line above clamps to the floor exactly, so this turns false on the step that reaches it.
    _config.IsEnabledRenderScaleAdoption = renderScale > _config.RenderScaleMin;
    SendChangeQualityEvent();
}

void QualityTunerService::SendChangeQualityEvent() const {
    _analytics.TrySendEvent(Events::QualityChange, {{Properties::RenderScale, Rendering::Settings().renderScale},
                                                    {Properties::Shadows, _quality.IsShadowsOn()},
                                                    {Properties::TargetFps, _quality.TargetFrameRate()}});
}

void QualityTunerService::SendBelowThresholdEvent(int sampleFps) {
    // The end starts at 0, so the first event goes out at once; later ones within the cooldown are
    // dropped, not queued.
    if (Time::RealtimeSinceStartup() < _belowThresholdCooldownEnd) return;
    _belowThresholdCooldownEnd = Time::RealtimeSinceStartup() + _config.BelowThresholdEventCdSec;
    _analytics.TrySendEvent(Events::FpsBelowThreshold,
                            {{Properties::SampleFps, sampleFps},
                             {Properties::TimeFromSessionStart, static_cast<int>(Time::UnscaledNow())}});
}

} // namespace Vostrelin
