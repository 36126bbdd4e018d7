#pragma once

#include "engine/core/Geometry.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/scene/Component.h"

namespace Engine {

class RigidBody;

namespace Simulation {
struct Fixture;
struct PlacedShape;
class Shape;
} // namespace Simulation

/// A solid or a trigger volume that follows its node's pose, scale and layer. It belongs to the nearest `RigidBody`
/// at or above its node; without one it is scenery, which costs nothing until it is moved.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool IsTrigger() const;
    void SetTrigger(bool isTrigger);
    const PhysicsMaterial& GetMaterial() const;
    void SetMaterial(const PhysicsMaterial& material);
    /// In the node's space.
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center);
    /// False for meshes and terrain, which are hollow surfaces and touch only convex colliders.
    virtual bool IsConvex() const { return true; }

    /// Several worlds may share one simulation, each with its own roaming things over the scenery that they share: a
    /// collider of one realm never meets one of another, nor does a query made for one realm see the other's. Realm 0,
    /// the scenery's, meets every realm.
    int Realm() const;
    void SetRealm(int realm);

    RigidBody* AttachedBody() const;
    bool HasTag(std::string_view tag) const { return GetNode().HasTag(tag); }
    /// These two also answer for a disabled collider.
    Bounds WorldBounds();
    /// The point itself when it is inside.
    Vector3 ClosestPoint(Vector3 point);

    void Describe(Fields& f) override;

    // For the physics module.
    Simulation::Fixture& GetFixture() const { return *_fixture; }
    /// The geometry where it is now.
    Simulation::PlacedShape Placed();

protected:
    /// Call when `BuildShape` would give something else.
    void InvalidateShape();
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    friend class RigidBody;

    virtual Simulation::Shape BuildShape(Vector3 scale) const = 0;
    /// Fits the built shape to a new scale in place, where it can: a shape that grows every step then costs no
    /// new one.
    virtual bool Rescale(Simulation::Shape&, Vector3) const { return false; }
    void OnHierarchyChanged() override;
    void OnTransformChanged() override;
    void MarkDirty();
    /// Its body may have changed: it is looked for again at the next sync.
    void Reattach();
    bool RefreshShape();
    void Sync();

    std::unique_ptr<Simulation::Fixture> _fixture;
    Vector3 _center = VectorZero;
    Vector3 _builtScale = VectorZero;
    RigidBody* _owner = nullptr; ///< `AttachedBody()` as of the latest sync, unless `_ownerIsStale`.
    bool _ownerIsStale = true;
    bool _shapeIsStale = true;
    bool _settingsChanged = false;
    bool _isDirty = false;
};

} // namespace Engine
