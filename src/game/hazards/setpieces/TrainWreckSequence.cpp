#include "engine/animation/SplinePath.h"
#include "engine/animation/Tweens.h"
#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/effects/ParticleSystem.h"
#include "game/hazards/PigAwareProp.h"
#include "game/levels/city/ExcludeFromAutoInstancing.h"

namespace Vostrelin {

/// A bridge that blows up as the pig comes near, and the train that rolls off its broken edge.
class TrainWreckSequence final : public PigAwareProp, public TriggerListener {
public:
    void ResetState() override {
        Tweens::Kill(*this);
        _triggered = false;
        for (const auto& piece : _bridgeIntact)
            piece->SetActive(true);
        if (_debris) _debris->Destroy();
        if (_vfxInstance) _vfxInstance->Destroy();
        ApplyTrain(0);
    }
    void Describe(Fields& f) override;

private:
    void OnCreate() override {
        // They move: the instancer must leave them be.
        for (const Ref<Node>& car : _cars)
            if (car) ExcludeFromAutoInstancing::Mark(*car);
    }

    void OnTriggerEnter(Collider& other) override {
        if (_triggered || !TryHookPlayer(other)) return;
        Collapse();
    }

    void Collapse() {
        _triggered = true;
        Explode();
        RollTrain();
    }

    void Explode() {
        constexpr float UpwardBias = 1.5f, Spin = 5;
        const Vector3 center = (_explosionPoint ? *_explosionPoint : GetNode()).Position();
        if (_explosionVfxTemplate) _vfxInstance = Instantiate(_explosionVfxTemplate, center, NoRotation, GetNode());
        Audio::PlayAt(_explosionSound, center, _explosionVolume);
        for (const auto& piece : _bridgeIntact)
            piece->SetActive(false);

        _debris = Instantiate(_debrisTemplate, _explosionPoint ? _explosionPoint : Ref<Node>(GetNode()));
        ExcludeFromAutoInstancing::Mark(*_debris);
        if (_debrisLifetime > 0) _debris->Destroy(_debrisLifetime);
        for (RigidBody* body : _debris->GetAllInChildren<RigidBody>()) {
            const Vector3 away = body->Position() - center;
            body->SetVelocity(Normalized(away + Axis::Up * UpwardBias) *
                              (_debrisExplosionForce * Clamp01(1 - Length(away) / _debrisExplosionRadius)));
            body->SetAngularVelocity(Random::InsideUnitSphere() * Spin);
        }
    }

    void RollTrain() {
        const TweenSequence sequence = Tweens::Sequence().SetTarget(*this).AppendInterval(_fallDelay).Append(Fall());
        const auto settle = [this](float from, float to, float seconds, Ease ease) {
            return Tweens::Value(from, to, seconds,
                                 [this](float share) { ApplyTrain(_fallDistance + share * _settleAmplitude); })
                .SetEase(ease);
        };
        if (_settleAmplitude > 0)
            sequence.Append(settle(0, -1, 0.45f, Ease::OutSine))
                .Append(settle(-1, 0.4f, 0.4f, Ease::InOutSine))
                .Append(settle(0.4f, 0, 0.5f, Ease::OutSine));
    }

    /// Past the slow-down point the train goes on at a share of its speed: the fall is tweened over a stretched
    /// distance, which is folded back beyond that point, and lasts longer by the cube root of the stretch.
    Tween Fall() {
        const float reached = SlowDownTravel();
        const float k = _slowDownSpeedMultiplier;
        if (_slowDownAtPoint <= 0 || k >= 0.999f || reached >= _fallDistance)
            return Tweens::Value(0.0f, _fallDistance, _fallDuration, [this](float travel) { ApplyTrain(travel); })
                .SetEase(Ease::InCubic);
        const float free = std::max(reached, 0.0f);
        const float stretched = free + (_fallDistance - free) / k;
        const float seconds = _fallDuration * std::cbrt(stretched / std::max(_fallDistance, 0.01f));
        return Tweens::Value(0.0f, stretched, seconds,
                             [=, this](float s) { ApplyTrain(s <= free ? s : free + (s - free) * k); })
            .SetEase(Ease::InCubic);
    }

    /// How far the train goes before its lead car reaches the slow-down point.
    float SlowDownTravel() const {
        if (_slowDownAtPoint < 1 || !_spline || _spline->PointCount() < 1) return Infinity;
        const double point = _spline->FractionOfPoint(std::min(_slowDownAtPoint, _spline->PointCount()) - 1);
        return (_reverseSpline ? _spline->Length(point, 1) : _spline->Length(0, point)) - _headStartDistance;
    }

    void ApplyTrain(float travel) const {
        if (!_spline) return;
        const Quaternion offset = Euler(_rotationOffset);
        for (float distance = _headStartDistance + travel; const auto& car : _cars) {
            const float along = std::max(distance, 0.0f);
            distance -= _carSpacing;
            if (!car) continue;
            const auto sample = _spline->Evaluate(_reverseSpline ? _spline->Travel(1, -along).fraction
                                                                 : _spline->Travel(0, along).fraction);
            // Backward along the spline is forward along a reversed path; a flipped car turns about once more.
            const bool turned = _reverseSpline != _flipForward;
            const Quaternion facing = turned ? sample.rotation * AngleAxis(180, Axis::Up) : sample.rotation;
            car->SetPositionAndRotation(sample.position, facing * offset);
        }
    }

    Ref<SplinePath> _spline;
    std::vector<Ref<Node>> _cars; ///< The lead car first.
    float _headStartDistance = 60;
    float _carSpacing = 12;
    bool _reverseSpline = false;          ///< The path runs from the spline's end to its start.
    bool _flipForward = false;            ///< The cars face back along the path.
    Vector3 _rotationOffset = VectorZero; ///< In degrees, after the facing along the path.
    float _fallDistance = 40;
    float _fallDuration = 2.2f;
    float _fallDelay = 0.35f;
    float _settleAmplitude = 1.2f;
    int _slowDownAtPoint = 0; ///< A point of the path, counted from 1; 0 is never.
    float _slowDownSpeedMultiplier = 0.7f;
    std::vector<Ref<Node>> _bridgeIntact;
    Template _debrisTemplate;
    float _debrisExplosionForce = 25;
    float _debrisExplosionRadius = 30;
    float _debrisLifetime = 8;
    Template _explosionVfxTemplate;
    Ref<Node> _explosionPoint;
    std::string _explosionSound;
    float _explosionVolume = 1;

    Ref<Node> _debris;
    Ref<Node> _vfxInstance;
    bool _triggered = false;
};

REGISTER_COMPONENT(TrainWreckSequence);

void TrainWreckSequence::Describe(Fields& f) {
    f.Optional("_spline", _spline);
    f("_cars", _cars);
    f("_headStartDistance", _headStartDistance);
    f("_carSpacing", _carSpacing);
    f("_reverseSpline", _reverseSpline);
    f("_flipForward", _flipForward);
    f("_rotationOffset", _rotationOffset);
    f("_fallDistance", _fallDistance);
    f("_fallDuration", _fallDuration);
    f("_fallDelay", _fallDelay);
    f("_settleAmplitude", _settleAmplitude);
    f("_slowDownAtPoint", _slowDownAtPoint);
    f("_slowDownSpeedMultiplier", _slowDownSpeedMultiplier);
    f("_bridgeIntact", _bridgeIntact);
    f("_debrisTemplate", _debrisTemplate);
    f("_debrisExplosionForce", _debrisExplosionForce);
    f("_debrisExplosionRadius", _debrisExplosionRadius);
    f("_debrisLifetime", _debrisLifetime);
    f("_explosionVfxTemplate", _explosionVfxTemplate);
    f.Optional("_explosionPoint", _explosionPoint);
    f("_explosionSound", _explosionSound);
    f("_explosionVolume", _explosionVolume);
}

} // namespace Vostrelin
