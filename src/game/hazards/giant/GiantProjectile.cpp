/*
 * Carries a thrown object from the hand to its target and reports a touched pig or the end of its
 * lifetime. The body stays kinematic until Launch detaches the node and gives it a velocity.
 * Touches from the projectile's own node and from proxies on its children all meet in Touch, which
 * accepts only the first pig.
 */
#include "game/hazards/giant/GiantProjectile.h"

#include "engine/physics/RigidBody.h"
#include "game/flight/PigController.h"

namespace Vostrelin {

REGISTER_COMPONENT(GiantProjectile);
REGISTER_COMPONENT(GiantProjectileColliderProxy);

void GiantProjectile::Describe(Fields& f) {
    f("_pigLayer", _pigLayer);
    f("_behaviours", _behaviours);
    f("_isDestroyedOnHit", _isDestroyedOnHit);
    f("_physicalHit", _physicalHit);
    f("_bounceVelocityScale", _bounceVelocityScale);
    f("_physicalHitLifetime", _physicalHitLifetime);
}

void GiantProjectile::OnCreate() {
    _rb = GetNode().GetInChildren<RigidBody>(Search::IncludeInactive);
    if (!_rb) _rb = GetNode().Require<RigidBody>(); // which names what is missing
    _rb->SetKinematic(true);
    _rb->SetUseGravity(false);
    // A body on the projectile's own node needs no proxies. Otherwise each child node with
    // colliders gets one, however many colliders it holds.
    if (&_rb->GetNode() == &GetNode()) return;
    std::set<const Node*> handled;
    for (Collider* collider : GetNode().GetAllInChildren<Collider>(Search::IncludeInactive)) {
        Node& node = collider->GetNode();
        if (&node == &GetNode() || !handled.insert(&node).second) continue;
        node.Add<GiantProjectileColliderProxy>().Init(*this);
    }
}

void GiantProjectile::Launch(Vector3 targetPosition, Vector3 rotationOffset, float speed, float maxLifetime) {
    if (_launched) return;
    _launched = true;
    _launchTime = Time::Now();
    _lifetime = maxLifetime;
    Node& node = GetNode();
    // Leaves the hand, which would otherwise go on carrying it.
    node.SetParent({});

    // Must come before the velocity is set, as a kinematic body is not driven by velocity.
    _rb->SetKinematic(false);
    _rb->SetUseGravity(false);
    _rb->SetInterpolation(true);
    _rb->SetLinearDamping(0);
    _rb->SetAngularDamping(0);
    const Vector3 direction = Normalized(targetPosition - node.Position());
    _rb->SetVelocity(direction * speed);
    // At its own target it keeps the way it faces.
    if (direction != VectorZero) node.SetRotation(LookRotation(direction));
    // Applied after the facing and in the projectile's own axes, so the offset turns with the
    // throw.
    node.SetLocalRotation(node.LocalRotation() * Euler(rotationOffset));
    for (const auto& behaviour : _behaviours)
        behaviour->OnLaunched(direction);
}

void GiantProjectile::Update() {
    // Time counts from the launch, so a projectile still in the hand does not expire.
    if (!_launched || !(Time::Now() - _launchTime > _lifetime)) return;
    OnMissed.Raise();
    GetNode().Destroy();
}

void GiantProjectile::OnCollisionEnter(const Collision& collision) {
    const auto contacts = collision.Contacts();
    Touch(*collision.collider, contacts.empty() ? std::nullopt : std::optional(contacts.front().normal));
}

void GiantProjectile::Touch(const Collider& other, std::optional<Vector3> normal) {
    if (!_launched || _hasHit || !IsInLayerMask(other.GetNode().Layer(), _pigLayer)) return;
    auto* pig = other.GetNode().GetInParent<PigController>();
    if (!pig) return;
    // Set before the event, so neither a handler nor a second collider can report another hit.
    _hasHit = true;
    OnHitPig.Raise(*pig);

    if (_physicalHit) {
        const Vector3 velocity = _rb->Velocity();
        _rb->SetUseGravity(true);
        const Vector3 way = Normalized(velocity);
        // Mirrors the flight at the surface: velocity (3, -4, 0) on normal (0, 1, 0) turns to
        // (0.6, 0.8, 0), and at scale 0.4 leaves at (1.2, 1.6, 0). Without a normal it goes
        // straight back.
        const Vector3 bounced = normal ? way - 2 * Dot(way, *normal) * *normal : -way;
        _rb->SetVelocity(bounced * Length(velocity) * _bounceVelocityScale);
        GetNode().Destroy(_physicalHitLifetime);
    } else if (_isDestroyedOnHit) {
        GetNode().Destroy();
    }
}

} // namespace Vostrelin
