#include "engine/physics/Collider.h"

#include "engine/physics/RigidBody.h"
#include "engine/physics/world/PhysicsSystem.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

namespace Engine {

using namespace Simulation;

namespace {

/// Composed from local poses: world positions far along the course are too coarse to take a difference of.
btTransform PoseWithin(const Node& ancestor, const Node& node, Vector3 point) {
    Quaternion rotation = NoRotation;
    for (const Node* level = &node; level != &ancestor; level = level->ParentPointer()) {
        point = level->LocalPosition() + level->LocalRotation() * (level->LocalScale() * point);
        rotation = level->LocalRotation() * rotation;
    }
    return ToBullet(ancestor.WorldScale() * point, rotation);
}

btTransform WorldPose(const Node& node, Vector3 point) {
    return ToBullet(node.TransformPoint(point), node.Rotation());
}

} // namespace

Collider::Collider() : _fixture(std::make_unique<Fixture>(this)) {
    WatchTransform();
}

Collider::~Collider() = default;

bool Collider::IsTrigger() const {
    return _fixture->isTrigger;
}

void Collider::SetTrigger(bool isTrigger) {
    if (std::exchange(_fixture->isTrigger, isTrigger) == isTrigger) return;
    _settingsChanged = true;
    MarkDirty();
}

int Collider::Realm() const {
    return _fixture->realm;
}

void Collider::SetRealm(int realm) {
    if (std::exchange(_fixture->realm, realm) == realm) return;
    _settingsChanged = true;
    MarkDirty();
}

const PhysicsMaterial& Collider::GetMaterial() const {
    return _fixture->material;
}

void Collider::SetMaterial(const PhysicsMaterial& material) {
    _fixture->material = material;
}

void Collider::SetCenter(Vector3 center) {
    _center = center;
    MarkDirty();
}

RigidBody* Collider::AttachedBody() const {
    for (const Node* node = &GetNode(); node; node = node->ParentPointer())
        if (auto* body = node->Get<RigidBody>(); body && body->IsActiveAndEnabled()) return body;
    return nullptr;
}

Bounds Collider::WorldBounds() {
    const PlacedShape placed = Placed();
    const Box box = placed.shape.BoundsAt(placed.pose);
    return Bounds::FromMinMax(FromBullet(box.min), FromBullet(box.max));
}

Vector3 Collider::ClosestPoint(Vector3 point) {
    const PlacedShape placed = Placed();
    const btSphereShape dot(0);
    const Solid probe{dot, Translation(ToBullet(point))};
    const Box bounds = placed.shape.BoundsAt(placed.pose);
    const double farthest = (bounds.Center() - probe.pose.getOrigin()).length() + bounds.Size().length();
    // A widening search looks at few of a large surface's triangles.
    for (double reach = 1; reach < farthest * 4 + 4; reach *= 4)
        if (const auto nearest = FindSeparation(probe, placed, reach))
            return nearest->distance > 0 ? FromBullet(nearest->point) : point;
    return point;
}

void Collider::Describe(Fields& f) {
    f("center", _center);
    f("trigger", _fixture->isTrigger);
    f("material", _fixture->material);
}

PlacedShape Collider::Placed() {
    // Only what this one hangs on: a wall asked every frame need not bring in all that moved meanwhile.
    const Body* body = _fixture->body;
    if (_isDirty || (body && body->owner->_isDirty)) PhysicsSystem::Current().Sync();
    if (_fixture->leaf) return _fixture->Placed();
    RefreshShape();
    return {_fixture->shape, WorldPose(GetNode(), _center)};
}

void Collider::InvalidateShape() {
    _shapeIsStale = true;
    MarkDirty();
}

void Collider::OnEnable() {
    Reattach();
}

void Collider::OnDisable() {
    PhysicsSystem::Current().GetWorld().Remove(*_fixture);
}

void Collider::OnHierarchyChanged() {
    Reattach();
}

void Collider::OnTransformChanged() {
    // On the node of the body that carries it, it moves only as that body moves, and the body's own sync, which
    // reads the node's pose and so hears of the next change too, places it along: only a new scale changes it.
    const RigidBody* owner = _ownerIsStale || _isDirty ? nullptr : _owner;
    const bool carried = owner && &owner->GetNode() == &GetNode() && _fixture->leaf &&
                         _fixture->body == owner->_body.get() && GetNode().WorldScale() == _builtScale;
    if (!carried) MarkDirty();
}

void Collider::MarkDirty() {
    if (IsActiveAndEnabled() && !std::exchange(_isDirty, true)) PhysicsSystem::Current().Enqueue(*this);
}

void Collider::Reattach() {
    _ownerIsStale = true;
    MarkDirty();
}

bool Collider::RefreshShape() {
    constexpr float ScaleTolerance = 1e-4f;
    const Vector3 scale = GetNode().WorldScale();
    if (!_shapeIsStale && Distance(scale, _builtScale) <= ScaleTolerance * Length(scale)) return false;
    if (_shapeIsStale || !Rescale(_fixture->shape, scale)) _fixture->shape = BuildShape(scale);
    _builtScale = scale;
    _shapeIsStale = false;
    return true;
}

void Collider::Sync() {
    _isDirty = false;
    if (!IsActiveAndEnabled()) return;
    const Node& node = GetNode();
    node.LocalToWorld(); // Reading the pose arms OnTransformChanged again.

    World& world = PhysicsSystem::Current().GetWorld();
    Fixture& fixture = *_fixture;
    // The walk up the tree for it is most of the cost of a collider carried along by its moving body.
    if (std::exchange(_ownerIsStale, false)) _owner = AttachedBody();
    if (_owner) _owner->SyncIfHeld(); // its pose places this collider
    const RigidBody* owner = _owner;
    Body* body = owner ? owner->_body.get() : nullptr;
    if (body != fixture.body) world.Remove(fixture);

    const btTransform local = owner ? PoseWithin(owner->GetNode(), node, _center) : WorldPose(node, _center);
    const bool reshaped = RefreshShape();
    const bool changed = reshaped || _settingsChanged || fixture.layer != node.Layer() || !(fixture.local == local);
    _settingsChanged = false;
    fixture.body = body;
    fixture.local = local;
    fixture.layer = node.Layer();
    if (!fixture.leaf)
        world.Add(fixture);
    else if (changed)
        world.Refresh(fixture);
}

} // namespace Engine
