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
        _travel = 0;
        if (_vfxInstance) _vfxInstance->Destroy();
        for (const auto& piece : _bridgeIntact)
            if (piece) piece->SetActive(true);
        if (_debrisRoot) {
            for (const DebrisState& piece : _debris) {
                if (!piece.Body) continue;
                piece.Body->SetKinematic(true);
                piece.Body->GetNode().SetLocalPosition(piece.LocalPosition);
                piece.Body->GetNode().SetLocalRotation(piece.LocalRotation);
            }
            _debrisRoot->SetActive(false);
        }
        ApplyTrain();
    }
    void Describe(Fields& f) override;

private:
    /// A body of the debris, and its pose under its parent while the bridge stands.
    struct DebrisState {
        Ref<RigidBody> Body;
        Vector3 LocalPosition;
        Quaternion LocalRotation;
    };

    static constexpr int PathSamples = 600;

    void OnCreate() override {
        if (Collider* volume = GetNode().Get<Collider>()) volume->SetTrigger(true);
        // They move: the instancer must leave them be.
        for (const Ref<Node>& car : _cars)
            if (car) ExcludeFromAutoInstancing::Mark(*car);
        if (_debrisRoot) ExcludeFromAutoInstancing::Mark(*_debrisRoot);
        CacheDebris();
    }

    void CacheDebris() {
        _debris.clear();
        if (!_debrisRoot) return;
        for (RigidBody* body : _debrisRoot->GetAllInChildren<RigidBody>(Search::IncludeInactive)) {
            body->SetKinematic(true);
            _debris.push_back({*body, body->GetNode().LocalPosition(), body->GetNode().LocalRotation()});
        }
    }

    void OnTriggerEnter(Collider& other) override {
        if (_triggered || !TryHookPlayer(other)) return;
        Collapse();
    }

    void Collapse() {
        constexpr float UpwardModifier = 1.5f, Spin = 5;
        _triggered = true;
        const Vector3 center = (_explosionPoint ? *_explosionPoint : GetNode()).Position();
        if (_explosionVfxTemplate) _vfxInstance = Instantiate(_explosionVfxTemplate, center, NoRotation, GetNode());
        Audio::PlayAt(_explosionSound, center, _explosionVolume);
        for (const auto& piece : _bridgeIntact)
            if (piece) piece->SetActive(false);

        if (_debrisRoot) {
            _debrisRoot->SetActive(true);
            for (const DebrisState& piece : _debris) {
                if (!piece.Body) continue;
                RigidBody& body = *piece.Body;
                body.SetKinematic(false);
                // The blast pushes from a point below its centre, so that it lifts, and weakens to nothing at its
                // radius.
                const Vector3 away = body.Position() - center;
                const float strength = _debrisExplosionForce * Clamp01(1 - Length(away) / _debrisExplosionRadius);
                // Freed from kinematic, the body is at rest: these are changes of its velocity.
                body.SetVelocity(Normalized(away + Axis::Up * UpwardModifier) * strength);
                body.SetAngularVelocity(Random::InsideUnitSphere() * Spin);
            }
        }

        Tweens::Kill(*this);
        const TweenSequence sequence = Tweens::Sequence().SetTarget(*this).AppendInterval(_fallDelay).Append(Fall());
        const auto settle = [this](float to, float seconds, Ease ease) {
            return Tweens::To<float>([this] { return _travel; }, [this](float travel) { SetTravel(travel); }, to,
                                     seconds)
                .SetEase(ease);
        };
        if (_settleAmplitude > 0)
            sequence.Append(settle(_fallDistance - _settleAmplitude, 0.45f, Ease::OutSine))
                .Append(settle(_fallDistance + 0.4f * _settleAmplitude, 0.4f, Ease::InOutSine))
                .Append(settle(_fallDistance, 0.5f, Ease::OutSine));
        if (_debrisRoot && _debrisLifetime > 0)
            sequence.InsertCallback(_debrisLifetime, [this] {
                if (_debrisRoot) _debrisRoot->SetActive(false);
            });
    }

    void SetTravel(float travel) {
        _travel = travel;
        ApplyTrain();
    }

    /// Past the slow-down point the train goes on at a share of its speed: the fall is tweened over a stretched
    /// distance, which is folded back beyond that point, and lasts longer by the cube root of the stretch.
    Tween Fall() {
        const float reached = SlowDownTravel();
        const float k = _slowDownSpeedMultiplier;
        if (_slowDownAtPoint <= 0 || k >= 0.999f || reached >= _fallDistance)
            return Tweens::To<float>([this] { return _travel; }, [this](float travel) { SetTravel(travel); },
                                     _fallDistance, _fallDuration)
                .SetEase(Ease::InCubic);
        const float free = std::max(reached, 0.0f);
        const float stretched = free + (_fallDistance - free) / k;
        const float seconds = _fallDuration * std::cbrt(stretched / std::max(_fallDistance, 0.01f));
        return Tweens::Value(0.0f, stretched, seconds,
                             [=, this](float s) { SetTravel(s <= free ? s : free + (s - free) * k); })
            .SetEase(Ease::InCubic);
    }

    bool HasPath() const { return _pathPos.size() == PathSamples; }

    bool BuildPath() {
        _pathPos.clear();
        _pathDir.clear();
        _pathUp.clear();
        _pathDist.clear();
        _pathLength = 0;
        if (!_spline) return false;
        constexpr int last = PathSamples - 1;
        for (int i = 0; i < PathSamples; ++i) {
            const double share = static_cast<double>(i) / last;
            _pathPos.push_back(_spline->Position(_reverseSpline ? 1 - share : share));
        }
        _pathDist.push_back(0);
        for (int i = 1; i < PathSamples; ++i)
            _pathDist.push_back(_pathDist.back() + Distance(_pathPos[i - 1], _pathPos[i]));
        _pathLength = _pathDist[last];
        for (int i = 0; i < PathSamples; ++i) {
            const Vector3 step = _pathPos[std::min(i + 1, last)] - _pathPos[std::max(i - 1, 0)];
            _pathDir.push_back(SqrLength(step) > 1e-8f ? Normalized(step) : i == 0 ? Axis::Forward : _pathDir.back());
        }
        // The up is carried along the path, so that the cars never roll about it where it bends.
        Vector3 up = ProjectOnPlane(Axis::Up, _pathDir[0]);
        if (SqrLength(up) < 1e-6f) up = ProjectOnPlane(Axis::Forward, _pathDir[0]);
        up = Normalized(up);
        for (int i = 0; i < PathSamples; ++i) {
            const Vector3 carried = ProjectOnPlane(up, _pathDir[i]);
            if (SqrLength(carried) > 1e-6f) up = Normalized(carried);
            _pathUp.push_back(up);
        }
        return true;
    }

    void SamplePath(float distance, Vector3& pos, Vector3& dir, Vector3& up) const {
        distance = std::clamp(distance, 0.0f, _pathLength);
        // The last sample at or below the distance.
        int low = 0, high = PathSamples - 1;
        while (low < high) {
            const int middle = (low + high + 1) / 2;
            if (_pathDist[middle] <= distance)
                low = middle;
            else
                high = middle - 1;
        }
        const int i = std::clamp(low, 0, PathSamples - 2);
        const float gap = _pathDist[i + 1] - _pathDist[i];
        const float f = Clamp01(gap > 1e-6f ? (distance - _pathDist[i]) / gap : 0);
        pos = Lerp(_pathPos[i], _pathPos[i + 1], f);
        dir = Slerp(_pathDir[i], _pathDir[i + 1], f);
        up = Slerp(_pathUp[i], _pathUp[i + 1], f);
    }

    /// Along the path, the distance of the slow-down point; infinite when there is none.
    float SlowDownPathDistance() {
        if (!_spline || _slowDownAtPoint < 1) return Infinity;
        if (!HasPath() && !BuildPath()) return Infinity;
        const int point = std::clamp(_slowDownAtPoint - 1, 0, _spline->PointCount() - 1);
        const double fraction = _spline->FractionOfPoint(point);
        const float x = static_cast<float>((_reverseSpline ? 1 - fraction : fraction) * (PathSamples - 1));
        const int i = std::clamp(static_cast<int>(std::floor(x)), 0, PathSamples - 2);
        return _pathDist[i] + Clamp01(x - i) * (_pathDist[i + 1] - _pathDist[i]);
    }

    /// How far the train goes before its lead car reaches the slow-down point.
    float SlowDownTravel() {
        const float distance = SlowDownPathDistance();
        return distance == Infinity ? Infinity : distance - _headStartDistance;
    }

    void ApplyTrain() {
        if (!_spline || _cars.empty()) return;
        if (!HasPath() && !BuildPath()) return;
        const Quaternion offset = Euler(_rotationOffset);
        for (std::size_t i = 0; i < _cars.size(); ++i) {
            if (!_cars[i]) continue;
            Vector3 pos, dir, up;
            SamplePath(_travel + _headStartDistance - _carSpacing * static_cast<float>(i), pos, dir, up);
            Quaternion rotation = LookRotation(dir, up);
            if (_flipForward) rotation = AngleAxis(180, up) * rotation;
            _cars[i]->SetPositionAndRotation(pos, rotation * offset);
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
    Ref<Node> _debrisRoot; ///< Hidden while the bridge stands.
    float _debrisExplosionForce = 25;
    float _debrisExplosionRadius = 30;
    float _debrisLifetime = 8;
    Template _explosionVfxTemplate;
    Ref<Node> _explosionPoint;
    std::string _explosionSound;
    float _explosionVolume = 1;

    float _travel = 0; ///< How far the train has moved from where it stands on the bridge.
    bool _triggered = false;
    Ref<Node> _vfxInstance;
    std::vector<DebrisState> _debris;
    // The path, sampled once: positions, directions, carried ups and the distance of each from the start.
    std::vector<Vector3> _pathPos, _pathDir, _pathUp;
    std::vector<float> _pathDist;
    float _pathLength = 0;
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
    f.Optional("_debrisRoot", _debrisRoot);
    f("_debrisExplosionForce", _debrisExplosionForce);
    f("_debrisExplosionRadius", _debrisExplosionRadius);
    f("_debrisLifetime", _debrisLifetime);
    f("_explosionVfxTemplate", _explosionVfxTemplate);
    f.Optional("_explosionPoint", _explosionPoint);
    f("_explosionSound", _explosionSound);
    f("_explosionVolume", _explosionVolume);
}

} // namespace Vostrelin
