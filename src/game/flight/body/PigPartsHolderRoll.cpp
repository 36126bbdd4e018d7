#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/render/effects/ParticleSystem.h"
#include "game/flight/PigController.h"
#include "game/flight/body/PigPartsHolder.h"

namespace Vostrelin {
namespace {

constexpr float SpinPerSpeed = 1.5f;
constexpr PhysicsMaterial RollMetal{.friction = 0.6f, .bounciness = 0, .bounceCombine = PhysicsCombine::Minimum};

Vector3 RollDirection(const Node& pig) {
    const Vector3 level = WithY(pig.Forward(), 0);
    return SqrLength(level) < 0.01f ? Axis::Forward : Normalized(level);
}

} // namespace

Task<> PigPartsHolder::RollRagdollAsync(Ref<RigidBody> mainBody, CancellationToken ct) {
    mainBody->SetKinematic(true);
    _particleSystem->Play();
    const Ref<Node> sphere = _rollSphereRb->GetNode();
    const Ref<Node> parent = sphere->Parent();
    const Vector3 localPosition = sphere->LocalPosition();
    ToggleRagdoll(*mainBody, true);
    sphere->SetParent({}); // Only now, so that it has been pushed out of the scenery with the body.

    const Vector3 direction = RollDirection(mainBody->GetNode());
    StartRoll(direction);
    const Ref<Joint> weld = _boneSpineRb->GetNode().Add<Joint>();
    weld->Connect(_rollSphereRb);
    const ScopeExit putBack([&] {
        if (weld) weld->Destroy();
        if (!sphere) return;
        if (Collider* ball = sphere->Get<Collider>())
            for (const auto& collider : _rigidbodyRagdollColliders)
                Physics::IgnoreCollision(*collider, *ball, false);
        if (!parent) return sphere->Destroy();
        _rollSphereRb->SetKinematic(true);
        sphere->SetActive(false);
        sphere->SetParent(parent);
        sphere->SetLocalPosition(localPosition);
    });

    const float start = Time::Now();
    for (float elapsed = 0; elapsed <= _rollTimeout; elapsed = Time::Now() - start) {
        const Vector3 velocity = _rollSphereRb->Velocity();
        if (elapsed > _minRollDuration && SqrLength(velocity) < _settledThreshold) break;
        _rollSphereRb->AddForce(direction * _forwardPushForce * (1 - elapsed / _rollTimeout), ForceMode::Acceleration);
        _rollSphereRb->SetVelocity(WithY(direction * Dot(velocity, direction), velocity.y));
        co_await NextPhysicsStep(ct);
    }
}

void PigPartsHolder::StartRoll(Vector3 direction) {
    const float speed = PigController::RandomOf(GetNode()).Range(_rollForceMin, _rollForceMax);
    RigidBody& sphere = *_rollSphereRb;
    if (auto* ball = sphere.GetNode().Get<Collider>()) {
        ball->SetMaterial(RollMetal);
        for (const auto& collider : _rigidbodyRagdollColliders)
            Physics::IgnoreCollision(*collider, *ball);
    }

    sphere.GetNode().SetActive(true);
    sphere.SetKinematic(false);
    sphere.SetUseGravity(true);
    sphere.SetMass(_sphereMass);
    sphere.SetLinearDamping(_sphereDrag);
    sphere.SetAngularDamping(_sphereAngularDrag);
    sphere.SetVelocity(direction * speed);
    sphere.SetAngularVelocity(Cross(Axis::Up, direction) * speed * SpinPerSpeed);
    for (const auto& body : _rigidbodyRagdoll)
        body->SetVelocity(direction * speed);
}

} // namespace Vostrelin
