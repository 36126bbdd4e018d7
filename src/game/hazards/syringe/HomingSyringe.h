#pragma once

#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "game/hazards/PigAwareProp.h"

namespace Engine {
class ParticleSystem;
class RigidBody;
class SplinePath;
} // namespace Engine

namespace Vostrelin {

/// Patrols until it sees the pig in flight; then aims, flashes, dashes, and sticks in whatever it meets.
/// It harms by its tag alone.
class HomingSyringe final : public PigAwareProp, public CollisionListener {
public:
    /// While it aims at the pig and while it dashes.
    bool IsAttacking() const { return _state == State::Alert || _state == State::Attack; }
    void ResetState() override;
    void Describe(Fields& f) override;

private:
    enum class State { Patrol, Alert, Attack, Return, Stuck };

    void OnCreate() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnPigChanged(PigController* previous, PigController& pig) override;
    void OnCollisionEnter(const Collision& collision) override;

    void MeasureTipOffset();
    void Enter(State state);
    void PatrolSpline();
    void Wander();
    void FlyBack();
    void Steer(Vector3 target, float turnSpeed) const;
    bool IsPigFlying();
    bool CanSeePig();
    Vector3 AimPoint();
    void Aim();
    void Dash();
    void StickTo(Node& surface, Vector3 position, Quaternion rotation);
    /// The nearest hit that is neither the pig nor a syringe; for a dash, also not one where the cast starts.
    const RaycastHit* NearestObstacle(bool skipStartingInside) const;
    /// Every query weighs only so many hits, the nearest.
    void KeepNearestHits();
    void SetSolid(bool solid) const;
    Vector3 FromParent(Vector3 point) const;

    Ref<SplinePath> _spline; ///< Without one it wanders.
    float _patrolSpeed = 60;
    float _startPercent = 0;
    Vector3 _wanderCenter = VectorZero;
    Vector3 _wanderSize{400, 200, 600};
    float _wanderTurnSpeed = 90;
    float _detectionRadius = 450;
    bool _requireLineOfSight = true;
    float _turnSpeed = 240;
    float _minAimTime = 0.3f;
    float _maxAimTime = 1.5f;
    float _launchDelay = 0.5f;
    float _aimLead = 0.5f;
    float _attackSpeed = 220;
    float _attackAcceleration = 0.15f;
    float _attackHoming = 0;
    float _maxAttackDistance = 1500;
    float _stickDepth = 12;
    LayerMask _stickLayers = LayerMask::All();
    Ref<ParticleSystem> _flashVfx;
    std::string _alertSound;

    Ref<RigidBody> _rb;
    Ref<Node> _startParent;
    Vector3 _startLocalPosition = VectorZero;
    Quaternion _startLocalRotation = NoRotation;
    float _tipOffset = 0;
    State _state = State::Patrol;
    float _stateTime = 0;
    bool _pigInFlight = false;
    double _percent = 0;
    float _direction = 1;
    std::optional<Vector3> _wanderTarget;
    std::optional<float> _flashTime;
    Vector3 _attackDirection = Axis::Forward;
    float _attackTravelled = 0;
    Ref<Node> _stuckTo;
    Vector3 _stuckLocalPosition = VectorZero;
    Quaternion _stuckLocalRotation = NoRotation;
    bool _disableCollidersNextStep = false;
    int _realm = 0; ///< its pig's

    std::vector<RaycastHit> _hits;
};

} // namespace Vostrelin
