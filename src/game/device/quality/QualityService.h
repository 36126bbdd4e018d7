#pragma once

#include "game/common/IService.h"

namespace Vostrelin {

class FogService;

struct QualityServiceSettings {
    float defaultShadowDistance = 110;

    void Describe(Fields& f) { f("_defaultShadowDistance", defaultShadowDistance); }
};

/// Owns the frame rate and the reach of shadows.
class QualityService final : public IService {
public:
    QualityService(const QualityServiceSettings& config, FogService& fogService)
        : _config(config), _fogService(fogService) {}

    Task<> Initialize(CancellationToken) override;

    int TargetFrameRate() const;
    void SetTargetFrameRate(int fps);
    void SetTargetFPS() { SetTargetFrameRate(TargetFps); }
    /// The display neither dims nor sleeps while the game runs.
    void SetNeverSleepMode();

    bool IsShadowsOn() const { return _isShadowsOn; }
    float GetCurrentDistance() const;
    void ChangeShadowDistance(float value);
    void ResetShadowDistance() { ChangeShadowDistance(_config.defaultShadowDistance); }
    /// Cancelling jumps to the end, and is no error.
    Task<> ChangeShadowDistanceAsync(float cameraDistance, float duration, CancellationToken ct = {});

    // Both hold for the rest of the run.
    void DisableShadows();
    void DisableFog();

private:
    static constexpr int TargetFps = 60;

    const QualityServiceSettings& _config;
    FogService& _fogService;
    bool _isShadowsOn = true;
};

} // namespace Vostrelin
