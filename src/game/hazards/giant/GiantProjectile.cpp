#include "game/hazards/giant/GiantProjectile.h"

#include "engine/physics/RigidBody.h"
#include "game/flight/PigController.h"

namespace Vostrelin {

REGISTER_COMPONENT(GiantProjectile);

void GiantProjectile::Describe(Fields& f) {
    f("_pigLayer", _pigLayer);
    f("_behaviours", _behaviours);
    f("_isDestroyedOnHit", _isDestroyedOnHit);
    f("_physicalHit", _physicalHit);
    f("_bounceVelocityScale", _bounceVelocityScale);
    f("_physicalHitLifetime", _physicalHitLifetime);
}

void GiantProjectile::OnCreate() {
    _rb = GetNode().Require<RigidBody>();
    _rb->SetKinematic(true);
    _rb->SetUseGravity(false);
}

void GiantProjectile::Launch(Vector3 targetPosition, Vector3 rotationOffset, float speed, float maxLifetime) {
    if (_expiresAt) return;
    _expiresAt = Time::Now() + maxLifetime;
    Node& node = GetNode();
    node.SetParent({});
    const Vector3 direction = Normalized(targetPosition - node.Position());
    node.SetRotation(LookRotation(direction) * Euler(rotationOffset));

    _rb->SetKinematic(false);
    _rb->SetInterpolation(true);
    _rb->SetLinearDamping(0);
    _rb->SetAngularDamping(0);
    _rb->SetVelocity(direction * speed);
    for (const auto& behaviour : _behaviours)
        behaviour->OnLaunched(direction);
}

void GiantProjectile::Update() {
    if (!_expiresAt || Time::Now() <= *_expiresAt) return;
    OnMissed.Raise();
    GetNode().Destroy();
}

void GiantProjectile::OnCollisionEnter(const Collision& collision) {
    const auto contacts = collision.Contacts();
    Touch(*collision.collider, contacts.empty() ? std::nullopt : std::optional(contacts.front().normal));
}

void GiantProjectile::Touch(const Collider& other, std::optional<Vector3> normal) {
    if (!_expiresAt || _hasHit || !_pigLayer.Contains(other.GetNode().Layer())) return;
    auto* pig = other.GetNode().GetInParent<PigController>();
    if (!pig) return;
    _hasHit = true;
    OnHitPig.Raise(*pig);

    if (_physicalHit) {
        const Vector3 velocity = _rb->Velocity();
        _rb->SetUseGravity(true);
        _rb->SetVelocity((normal ? Reflect(velocity, *normal) : -velocity) * _bounceVelocityScale);
        GetNode().Destroy(_physicalHitLifetime);
    } else if (_isDestroyedOnHit) {
        GetNode().Destroy();
    }
}

} // namespace Vostrelin
