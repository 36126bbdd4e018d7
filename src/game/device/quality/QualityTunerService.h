#pragma once

#include "game/common/IService.h"
#include "game/device/quality/FpsStreakDetector.h"
#include "game/device/quality/QualityTunerConfig.h"

namespace Vostrelin {

class AnalyticsService;
class BootGate;
class IStateTransitionContext;
class LevelController;
class LoadingSequence;
class QualityService;

/// Watches the frame rate, and on a slow device gives up shadows and then resolution. It never raises quality again.
class QualityTunerService final : public IService {
public:
    QualityTunerService(BootGate& bootGate, QualityService& quality, AnalyticsService& analytics,
                        Lazy<LevelController> levels, LoadingSequence& preloader, IStateTransitionContext& states)
        : _bootGate(bootGate), _quality(quality), _analytics(analytics), _levels(levels), _preloader(preloader),
          _states(states) {}

    Task<> PostInitialize(CancellationToken ct) override;

    // Frames under an advert, and just after one, say nothing about the game.
    void OnFullscreenAdDisplayed();
    void MarkFullscreenAdClosed();

private:
    Task<> StartCheckQualityLoop(CancellationToken ct);
    FpsStreakDetector MakeDetector() const;
    /// Samples until one is not slow or a streak completes; true when it completed.
    Task<bool> RunCheckWindow(FpsStreakDetector& detector, CancellationToken ct) const;
    Task<FpsSample> MeasureFpsSampleAsync(CancellationToken ct) const;
    bool IsMeasurable() const;
    void LowerQuality(FpsStreakDetector& detector);
    // The steps, each spent for the run once taken; the render scale's once it reaches its floor.
    void CapTargetFps(FpsStreakDetector& detector);
    void TurnShadowsOff();
    void DecreaseRenderScale();
    void SendChangeQualityEvent() const;
    void SendBelowThresholdEvent(int sampleFps);
    float SampleSeconds() const { return static_cast<float>(std::max(1, _config.CheckFPSDelay)); }

    BootGate& _bootGate;
    QualityService& _quality;
    AnalyticsService& _analytics;
    Lazy<LevelController> _levels;
    LoadingSequence& _preloader;
    IStateTransitionContext& _states;

    QualityTunerConfig _config; ///< A step that has been spent switches its own flag off here.
    // In real seconds since the start.
    double _adBlocksUntil = 0;
    double _belowThresholdCooldownEnd = 0;
};

} // namespace Vostrelin
