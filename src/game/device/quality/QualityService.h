#pragma once

#include "game/common/IService.h"

namespace Vostrelin {

class FogService;

class QualityServiceSettings {
public:
    /// World units.
    float DefaultShadowDistance() const { return _defaultShadowDistance; }

    void Describe(Fields& f) { f("_defaultShadowDistance", _defaultShadowDistance); }

private:
    float _defaultShadowDistance = 110;
};

/// Owns the frame rate and the reach of shadows.
class QualityService final : public IService {
public:
    QualityService(const QualityServiceSettings& config, FogService& fogService)
        : _config(config), _fogService(fogService) {}

    Task<> Initialize(CancellationToken) override;

    /// The frame rate last asked of the engine.
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps);
    void SetTargetFPS() { SetTargetFrameRate(TargetFps); }
    /// The display neither dims nor sleeps while the game runs.
    void SetNeverSleepMode();

    bool IsShadowsOn() const { return _isShadowsOn; }
    /// The reach last given to the shadows while they were on.
    float GetCurrentDistance() const { return _currentDistance; }
    void ChangeShadowDistance(float value);
    void ResetShadowDistance() { ChangeShadowDistance(_config.DefaultShadowDistance()); }
    /// Cancelling jumps to the end, and is no error.
    Task<> ChangeShadowDistanceAsync(float cameraDistance, float duration, CancellationToken ct = {});

    // Both hold for the rest of the run.
    void DisableShadows();
    void DisableFog();

private:
    static constexpr int TargetFps = 60;

    const QualityServiceSettings& _config;
    FogService& _fogService;
    float _currentDistance = 0;
    bool _isShadowsOn = true;
    int _targetFrameRate = TargetFps;
};

} // namespace Vostrelin
