#pragma once

#include "game/common/Game.h"

namespace Engine {
class SpriteRenderer;
}

namespace Vostrelin {

/// Drives the wings on the distance label: solid in a perfect glide, blinking in a good one, and blinking faster
/// while it is being lost.
class GlideMonitor final : public Component {
public:
    /// Begins after the start delay.
    void StartMonitoring();
    void StopMonitoring(bool hide = true);
    void SetGlideValue(float value) { _currentGlide = value; }
    void ResetState();

    void Describe(Fields& f) override;

private:
    void OnCreate() override { ResetState(); }
    void OnDisable() override { StopMonitoring(); }
    void Update() override;

    Task<> ActivateAfterDelayAsync(CancellationToken ct);
    void ClearState();
    void SetAlpha(float alpha);

    Ref<SpriteRenderer> _wingsImage;
    float _startDelay = 5;
    /// How long a change must last to count.
    float _confirmTime = 0.75f;
    float _glideEnterThreshold = 0.7f;
    float _glideExitThreshold = 0.5f;
    float _perfectThreshold = 0.9f;
    /// Radians a second.
    float _blinkSpeed = 6;

    float _currentGlide = 0;
    float _stateTimer = 0;
    bool _monitoringActive = false;
    bool _isGliding = false;
    CancellationSource _delay;
};

} // namespace Vostrelin
