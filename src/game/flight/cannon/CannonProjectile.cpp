/*
 * Carries a body through being held, flying and finished. Staging makes it kinematic, so that its
 * holder can place it; launching hands it back to physics, with gravity added here by hand. A hit
 * or the end of its lifetime clears `_launched`, which silences the other callbacks, so one launch
 * raises at most one of the two events.
 */
#include "game/flight/cannon/CannonProjectile.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "game/flight/body/PigAnimator.h"
#include "game/swag/skins/SkinReferences.h"

namespace Vostrelin {

REGISTER_COMPONENT(CannonProjectile);

void CannonProjectile::Describe(Fields& f) {
    f("_rb", _rb);
    f("_skinReferences", _skinReferences);
}

void CannonProjectile::OnCreate() {
    _rb->SetUseGravity(false);
    _rb->SetFrozenAxes({}, {.y = true, .z = true});
}

void CannonProjectile::Stage() {
    _launched = false;
    _rb->SetKinematic(true);
    _skinReferences->Animator()->Play("Arm_Pig_CannonHold");
}

void CannonProjectile::Launch(Vector3 direction, float speed, float gravityScale, float lifetime) {
    _gravityScale = gravityScale;
    _timeLeft = lifetime;
    _launched = true;
    // This comes before the velocity, since a kinematic body is not moved by velocity or forces.
    _rb->SetKinematic(false);
    _rb->SetVelocity(direction * speed);
    _skinReferences->PigAnimator()->TriggerFlight();
}

void CannonProjectile::FixedUpdate() {
    if (!_launched) return;
    _rb->AddForce(Axis::Down * Length(Physics::Gravity()) * _gravityScale, ForceMode::Acceleration);
    const Vector3 velocity = _rb->Velocity();
    // A velocity of 10 up and 10 ahead gives a pitch of -45, nose up. Below 0.1 units per second
    // the direction means little, so the last rotation stays.
    if (SqrLength(velocity) > 0.01f) _rb->SetRotation(Euler(-std::atan2(velocity.y, velocity.z) * RadToDeg, 0, 0));
}

void CannonProjectile::Update() {
    if (!_launched) return;
    _timeLeft -= Time::DeltaTime();
    if (_timeLeft > 0) return;
    _launched = false;
    OnExpired.Raise(*this);
}

void CannonProjectile::OnCollisionEnter(const Collision& collision) {
    if (!_launched || !(collision.collider->HasTag("Ground") || collision.collider->HasTag("Obstacle"))) return;
    _launched = false;
    _rb->SetKinematic(true);
    // As a child of what it hit, the projectile moves along with it.
    GetNode().SetParent(collision.collider->GetNode());
    OnHit.Raise(*this);
}

} // namespace Vostrelin
