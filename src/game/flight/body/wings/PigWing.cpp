/*
 * Carries one wing from its rest pose through rattling and breaking off to its reset. OnCreate
 * records the pose that ResetWing restores and that the rattle turns about. LateUpdate sets the
 * rattle's strength by how far the pig's speed runs ahead of a smoothed copy of it, so
 * acceleration shakes the wing more than steady flight does. A hit stops the rattle until the
 * reset.
 */
#include "game/flight/body/wings/PigWing.h"

#include "engine/core/Noise.h"
#include "engine/render/effects/TrailRenderer.h"
#include "game/common/scene/TransformExtensions.h"
#include "game/flight/PigController.h"

namespace Vostrelin {
namespace {

float Wobble(float x, float y) {
    // Spreads noise from 0..1 over -1..1, so that the wing swings to both sides of its rest.
    return 2 * PerlinNoise(x, y) - 1;
}

} // namespace

REGISTER_COMPONENT(PigWing);

void PigWing::Describe(Fields& f) {
    f("_trailRenderer", _trailRenderer);
    f("_hitPart", _hitPart);
    f("_useJitter", _useJitter);
    f("_jitterMinSpeed", _jitterMinSpeed);
    f("_jitterAmplitude", _jitterAmplitude);
    f("_jitterFrequency", _jitterFrequency);
    f("_speedLagFactor", _speedLagFactor);
    f("_maxSpeedLead", _maxSpeedLead);
    f("_baseIntensityAtSpeed", _baseIntensityAtSpeed);
    f("_launchJitterDuration", _launchJitterDuration);
}

void PigWing::OnCreate() {
    _initialPosition = GetNode().LocalPosition();
    _initialLocalRotation = GetNode().LocalRotation();
    _hitPartScale = _hitPart->GetNode().LocalScale();
    // Two wings must not rattle in step, and a run must repeat: the place in the rig tells them apart.
    const float id = 271.3f * static_cast<float>(GetNode().SiblingIndex() + 1);
    // The first sibling has the id 271.3 and so a seed of about (271.3, 100.4, 27.1); the modulo
    // keeps large ids below 1000.
    _seed = glm::mod(id * Vector3{1, 0.37f, 0.1f}, 1000.0f);
}

void PigWing::OnDestroy() {
    // A part that has broken off is no longer below the wing, and would lie in the world for ever.
    if (_hitPart) _hitPart->GetNode().Destroy();
}

void PigWing::SetPigController(PigController& pig) {
    _pigController = pig;
}

void PigWing::HitWing(Vector3 velocity) {
    if (!GetNode().IsActiveSelf()) return;
    _isHit = true;
    ShowTrails(false);
    // Disarmed before it breaks off, so that the flying part reports no more obstacles.
    _hitPart->SetArmed(false);
    _hitPart->Hit(velocity);
}

void PigWing::ResetWing() {
    _isHit = _nitroJitterActive = false;
    _launchJitterTimeLeft = _smoothSpeed = 0;
    _hitPart->SetArmed(false);
    // The part is taken back from physics before it is hung below the wing and its pose is
    // cleared.
    _hitPart->ResetPart();
    _hitPart->GetNode().SetParent(GetNode());
    TransformExtensions::LocalReset(_hitPart->GetNode(), false);
    // Its flight in the world under a skewed rig has bent its scale: it hangs back at its own.
    _hitPart->GetNode().SetLocalScale(_hitPartScale);
    GetNode().SetLocalPosition(_initialPosition);
    GetNode().SetLocalRotation(_initialLocalRotation);
    ShowTrails(false);
}

std::optional<Vector3> PigWing::TryGetVisibleCenter() const {
    const auto bounds = MeshBoundsOf(_hitPart->GetNode());
    return bounds ? std::optional(bounds->center) : std::nullopt;
}

void PigWing::ShowTrails(bool shown) {
    for (const auto& trail : _trailRenderer)
        trail->SetEnabled(shown);
}

void PigWing::LateUpdate() {
    if (!_useJitter) return;
    // Counted down ahead of the checks below, so the launch time also passes while the wing is hit
    // or has no pig.
    if (_launchJitterTimeLeft > 0) _launchJitterTimeLeft -= Time::DeltaTime();
    if (!_pigController || _isHit || !JitterActive()) return;

    const float speed = _pigController->Velocity();
    if (speed < _jitterMinSpeed) {
        // Below the least speed the copy sticks to the real speed, so the lead starts near zero
        // once the limit is passed.
        _smoothSpeed = speed;
        return;
    }
    _smoothSpeed = Lerp(_smoothSpeed, speed, Time::DeltaTime() * _speedLagFactor);
    const float lead = Clamp01((speed - _smoothSpeed) / _maxSpeedLead);
    // With the defaults, a lead of 2 out of 4 gives 0.5 * 8 = 4 degrees; at a steady speed the
    // base of 0.03 leaves 0.24.
    const float amplitude = _jitterAmplitude * std::max(lead, _baseIntensityAtSpeed);
    GetNode().SetLocalRotation(_initialLocalRotation * Euler(JitterAngles(amplitude)));
}

Vector3 PigWing::JitterAngles(float amplitude) const {
    const float t = Time::Now() * _jitterFrequency;
    // The axes reach about 1.25, 0.3 and 0.65 of the amplitude, and the differing time factors
    // keep them from swinging together.
    return amplitude * Vector3{Wobble(t, _seed.x) + 0.25f * Wobble(2.7f * t, _seed.x + 50),
                               0.3f * Wobble(1.3f * t, _seed.y),
                               0.5f * Wobble(_seed.z, 0.9f * t) + 0.15f * Wobble(_seed.z + 30, 2.1f * t)};
}

} // namespace Vostrelin
