/*
 * Rolls the limp pig by tying its spine to a physics sphere that is pushed forward and drags the
 * body along. The coroutine freezes the main body, switches the ragdoll on and frees the sphere
 * from its parent. It then waits physics step by physics step until the roll is slow enough or out
 * of time. A finished roll puts the sphere back under its parent, kinematic and inactive.
 */
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/render/effects/ParticleSystem.h"
#include "game/common/scene/RigidbodyExtensions.h"
#include "game/flight/PigController.h"
#include "game/flight/body/PigPartsHolder.h"

namespace Vostrelin {
namespace {

constexpr float SpinPerSpeed = 1.5f;
constexpr PhysicsMaterial RollMetal{.friction = 0.6f, .bounciness = 0, .bounceCombine = PhysicsCombine::Minimum};

// The squared limit of 0.01 means a level part shorter than 0.1. A pig pointing almost straight up
// or down has no usable heading, so the world's forward stands in.
Vector3 RollDirection(const Node& pig) {
    const Vector3 level = WithY(pig.Forward(), 0);
    return SqrLength(level) < 0.01f ? Axis::Forward : Normalized(level);
}

} // namespace

Task<> PigPartsHolder::RollRagdollAsync(Ref<RigidBody> mainBody, CancellationToken ct) {
    mainBody->SetKinematic(true);
    if (_particleSystem) _particleSystem->Play();
    const Ref<Node> sphere = _rollSphereRb->GetNode();
    // Taken before the ragdoll goes on and applied once the sphere is unparented, so that the roll
    // starts from where the sphere stood before the switch.
    const Vector3 position = sphere->Position();
    const Quaternion rotation = sphere->Rotation();
    const Ref<Node> parent = sphere->Parent();
    const Vector3 localPosition = sphere->LocalPosition();
    ToggleRagdoll(*mainBody, true);
    KeepRagdollOffSphere(true);

    const Vector3 direction = RollDirection(mainBody->GetNode());
    sphere->SetParent({});
    sphere->SetPositionAndRotation(position, rotation);
    StartRoll(direction);
    const Ref<Joint> weld = _boneSpineRb->GetNode().Add<Joint>();
    weld->Connect(_rollSphereRb);

    // A cancelled roll stops here, the sphere still tied to the body.
    const float start = Time::Now();
    for (float elapsed = 0; elapsed <= _rollTimeout; elapsed = Time::Now() - start) {
        const Vector3 velocity = _rollSphereRb->Velocity();
        // The threshold is squared: 0.05 stands for a speed of about 0.22. The minimum duration
        // keeps a slow start from counting as settled.
        if (elapsed > _minRollDuration && SqrLength(velocity) < _settledThreshold) break;
        if (!_rollSphereRb->IsKinematic()) {
            // The push fades linearly: from the default 8 it is down to 4 after 2.5 of the 5
            // seconds.
            _rollSphereRb->AddForce(direction * _forwardPushForce * (1 - Clamp01(elapsed / _rollTimeout)),
                                    ForceMode::Acceleration);
            // Sideways drift is dropped in each step, while the vertical speed is kept so that the
            // sphere can still fall.
            _rollSphereRb->SetVelocity(WithY(direction * Dot(velocity, direction), velocity.y));
        }
        co_await NextPhysicsStep(ct);
    }

    if (weld) weld->Destroy();
    if (!sphere) co_return;
    RigidbodyExtensions::ResetVelocity(_rollSphereRb);
    _rollSphereRb->SetKinematic(true);
    sphere->SetActive(false);
    sphere->SetParent(parent);
    sphere->SetLocalPosition(localPosition);
    KeepRagdollOffSphere(false);
}

void PigPartsHolder::KeepRagdollOffSphere(bool apart) const {
    Collider* ball = _rollSphereRb ? _rollSphereRb->GetNode().Get<Collider>() : nullptr;
    if (!ball) return;
    for (const auto& collider : _rigidbodyRagdollColliders)
        if (collider) Physics::IgnoreCollision(*collider, *ball, apart);
}

void PigPartsHolder::StartRoll(Vector3 direction) {
    // One draw serves the sphere and the limp bodies, so that they set off together.
    const float speed = PigController::RandomOf(GetNode()).Range(_rollForceMin, _rollForceMax);
    RigidBody& sphere = *_rollSphereRb;
    if (auto* ball = sphere.GetNode().Get<Collider>()) ball->SetMaterial(RollMetal);

    sphere.GetNode().SetActive(true);
    sphere.SetKinematic(false);
    sphere.SetUseGravity(true);
    sphere.SetMass(_sphereMass);
    sphere.SetLinearDamping(_sphereDrag);
    sphere.SetAngularDamping(_sphereAngularDrag);
    sphere.SetVelocity(direction * speed);
    sphere.SetAngularVelocity(Cross(Axis::Up, direction) * speed * SpinPerSpeed);
    for (const auto& body : _rigidbodyRagdoll)
        if (body) body->SetVelocity(direction * speed);
}

} // namespace Vostrelin
