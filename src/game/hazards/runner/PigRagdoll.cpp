/*
 * Switches the pig between an animated body and loose physics parts. OnCreate collects the parts
 * and starts in the animated state; Die makes them limp, pushes them and starts a wait, after
 * which RecoverAsync moves the root to the hips and switches back. Root and parts are kept in
 * opposite states, so only one of the two is driven by physics at a time.
 */
#include "game/hazards/runner/PigRagdoll.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "game/hazards/runner/PigMovement.h"

namespace Vostrelin {

REGISTER_COMPONENT(PigRagdoll);

void PigRagdoll::Describe(Fields& f) {
    f.Optional("animator", animator);
    f.Optional("mainRigidbody", mainRigidbody);
    f.Optional("movementScript", movementScript);
    f.Optional("hipsBone", hipsBone);
    f("recoveryDelay", recoveryDelay);
    f("groundLayer", groundLayer);
    f("pushForce", pushForce);
}

void PigRagdoll::OnCreate() {
    Node& root = GetNode();
    if (!animator) animator = root.Get<Animator>();
    if (!mainRigidbody) mainRigidbody = root.Get<RigidBody>();
    if (!movementScript) movementScript = root.Get<PigMovement>();
    if (hipsBone) {
        _hipsPosition = hipsBone->LocalPosition();
        _hipsRotation = hipsBone->LocalRotation();
    } else {
        Log::Error("PigRagdoll: НЕ НАЗНАЧЕН HIPS BONE! Свинья будет вставать криво.");
    }
    for (RigidBody* body : root.GetAllInChildren<RigidBody>())
        if (&body->GetNode() != &root) _ragdollRigidbodies.emplace_back(*body);
    for (Collider* collider : root.GetAllInChildren<Collider>())
        if (&collider->GetNode() != &root) _ragdollColliders.emplace_back(*collider);
    ToggleRagdoll(false);
}

void PigRagdoll::ToggleRagdoll(bool state) {
    _isRagdolled = state;
    if (animator) animator->SetEnabled(!state);
    if (movementScript) movementScript->SetEnabled(!state);
    if (mainRigidbody) {
        mainRigidbody->SetKinematic(state);
        mainRigidbody->SetDetectCollisions(!state);
    }
    for (const auto& body : _ragdollRigidbodies) {
        body->SetKinematic(!state);
        body->SetDetectCollisions(state);
    }
    for (const auto& collider : _ragdollColliders)
        collider->SetEnabled(state);
}

void PigRagdoll::Die(Vector3 hitDirection) {
    if (_isRagdolled) return;
    // Must come before the impulses, since kinematic bodies do not respond to them. The length of
    // `hitDirection` counts: a unit vector gives each part the full `pushForce`.
    ToggleRagdoll(true);
    for (const auto& body : _ragdollRigidbodies)
        body->AddForce(hitDirection * pushForce, ForceMode::Impulse);
    RecoverAsync(_recovery.Restart(DestroyToken())).Forget();
}

Task<> PigRagdoll::RecoverAsync(CancellationToken ct) {
    co_await Delay(recoveryDelay, ct);
    // Done while the animator is still off, so the hips are read where physics left them.
    if (hipsBone) AlignRootToHips();
    ToggleRagdoll(false);
    if (animator) animator->Play("Run");
}

void PigRagdoll::AlignRootToHips() {
    constexpr float Raise = 1;
    constexpr float Reach = 5;
    // The world pose is read first, because moving the root would carry its child bones along.
    const Vector3 hips = hipsBone->Position();
    const Quaternion hipsRotation = hipsBone->Rotation();
    // The ray starts 1 above the hips and reaches 4 below them: hips at height 0.3 search from 1.3
    // down to -3.7. If nothing is hit, the root takes the hips' own height.
    const auto ground = Physics::Raycast(hips + Axis::Up * Raise, Axis::Down, Reach, {groundLayer});
    GetNode().SetPosition(WithY(hips, ground ? ground->point.y : hips.y));
    // Hips pointing within about 6 degrees of straight up or down give no usable heading, so the
    // root then keeps its rotation.
    if (const Vector3 facing = WithY(hipsRotation * Axis::Forward, 0); SqrLength(facing) > 0.01f)
        GetNode().SetRotation(LookRotation(facing, Axis::Up));
    // The root now stands where the hips lay, so without this reset their offset would count
    // twice.
    hipsBone->SetLocalPosition(_hipsPosition);
    hipsBone->SetLocalRotation(_hipsRotation);
}

} // namespace Vostrelin
