#pragma once

#include "game/flight/body/wings/PigHitPart.h"

namespace Engine {
class TrailRenderer;
}

namespace Vostrelin {

class PigController;

/// One wing of a rig: it holds the part that breaks off, trails from its tip and rattles as the pig speeds up.
class PigWing final : public Component {
public:
    void SetPigController(PigController& pig);
    PigHitPart& HitPart() const { return *_hitPart; }
    bool IsDetached() const { return _isHit; }

    void SetNitroJitter(bool active) { _nitroJitterActive = active; }
    void TriggerLaunchJitter() { _launchJitterTimeLeft = _launchJitterDuration; }
    bool JitterActive() const { return _nitroJitterActive || _launchJitterTimeLeft > 0; }

    void ActivateTrail() { ShowTrails(true); }
    void ArmHitPart() { _hitPart->SetArmed(true); }
    void HitWing(Vector3 velocity);
    void ResetWing();
    /// In the world. Nothing when the wing shows no mesh.
    std::optional<Vector3> TryGetVisibleCenter() const;

    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void ShowTrails(bool shown);
    Vector3 JitterAngles(float amplitude) const;

    std::vector<Ref<TrailRenderer>> _trailRenderer;
    Ref<PigHitPart> _hitPart;
    bool _useJitter = false;
    float _jitterMinSpeed = 30;
    float _jitterAmplitude = 8; ///< Degrees.
    float _jitterFrequency = 16;
    float _speedLagFactor = 2;
    float _maxSpeedLead = 4;
    float _baseIntensityAtSpeed = 0.03f;
    float _launchJitterDuration = 2;

    Ref<PigController> _pigController;
    Vector3 _initialPosition = VectorZero;
    Quaternion _initialLocalRotation = NoRotation;
    Vector3 _hitPartScale = VectorOne;
    Vector3 _seed = VectorZero;
    bool _isHit = false;
    bool _nitroJitterActive = false;
    float _launchJitterTimeLeft = 0;
    float _smoothSpeed = 0;
};

} // namespace Vostrelin
