/*
 * Answers queries about the physics world: casts, overlaps and penetration. A cast is a `Cast`
 * value, whose `ForEachHit` checks the input, walks the fixtures along the path and feeds
 * `Nearest` or `Collect`; overlaps go through `CollectOverlaps`. Both take the world from
 * `SyncedWorld` and skip what `Passes` refuses. `ComputePenetration` asks its two colliders for
 * their placed shapes instead, so no filter applies to it.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/world/PhysicsSystem.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>

namespace Engine::Physics {

using namespace Simulation;

namespace {

// The default distance is infinite, and infinity times a zero component of the heading would be
// NaN, so the motion needs a finite cap.
constexpr float MaxCastDistance = 100'000;

// Queries go through here so that nodes moved since the last step are found where they are now.
World& SyncedWorld() {
    PhysicsSystem& physics = PhysicsSystem::Current();
    physics.Sync();
    return physics.GetWorld();
}

// A query for realm 2 sees fixtures of realms 0 and 2 but not of 3; one for realm 0 sees them all.
bool Passes(const Fixture& fixture, QueryFilter filter) {
    return filter.layers.Contains(fixture.layer) && fixture.IsDetectable() &&
           (!fixture.isTrigger || filter.triggers == Triggers::Include) &&
           (filter.realm == 0 || fixture.realm == 0 || fixture.realm == filter.realm);
}

/// A ray, or a moving sphere when it has a radius.
struct Cast {
    Vector3 origin;
    std::optional<float> radius;
    Vector3 direction;
    float maxDistance;
    QueryFilter filter;

    void ForEachHit(FunctionRef<void(const RaycastHit&)> visit) const {
        const Vector3 heading = Normalized(direction);
        const double length = std::min(maxDistance, MaxCastDistance);
        // Written as a negation so that a NaN distance is refused along with a negative one.
        // Adding origin and heading tests both for finiteness at once.
        if (heading == VectorZero || !(length >= 0) || !IsFinite(origin + heading)) return;
        const btVector3 motion = ToBullet(heading) * length;
        // For a ray the sphere has no size and serves only to give the bounds of its start. The
        // optional, not the radius, picks the test, so a sphere cast of radius 0 is still a sweep.
        const btSphereShape sphere(radius.value_or(0));
        const Solid solid{sphere, Translation(ToBullet(origin))};
        SyncedWorld().ForEachAlong(BoundsOf(sphere, solid.pose), motion, [&](const Fixture& fixture) {
            if (!Passes(fixture, filter)) return;
            const auto hit = radius ? Sweep(solid, motion, fixture.Placed())
                                    : CastRay(solid.pose.getOrigin(), motion, fixture.Placed());
            if (!hit) return;
            // There is no surface point to report from inside, so fixed values stand in, and
            // distance 0 puts the hit ahead of those further on.
            if (hit->startedInside) return visit({fixture.owner, VectorZero, -heading, 0});
            visit({fixture.owner, FromBullet(hit->point), FromBullet(hit->normal),
                   static_cast<float>(hit->fraction * length)});
        });
    }

    std::optional<RaycastHit> Nearest() const {
        std::optional<RaycastHit> nearest;
        ForEachHit([&](const RaycastHit& hit) {
            if (!nearest || hit.distance < nearest->distance) nearest = hit;
        });
        return nearest;
    }

    void Collect(std::vector<RaycastHit>& hits) const {
        hits.clear();
        ForEachHit([&](const RaycastHit& hit) {
            // Inserting each hit at its place keeps the list sorted without a later pass; hits at
            // equal distance stay in the order they were found.
            hits.insert(std::ranges::upper_bound(hits, hit.distance, {}, &RaycastHit::distance), hit);
        });
    }
};

/// What `solid` touches anywhere along `motion`.
void CollectOverlaps(const Solid& solid, const btVector3& motion, std::vector<Collider*>& found, QueryFilter filter) {
    // Cleared before the walk, so a query that finds nothing leaves an empty list rather than
    // earlier results.
    found.clear();
    SyncedWorld().ForEachAlong(BoundsOf(solid.convex, solid.pose), motion, [&](const Fixture& fixture) {
        if (Passes(fixture, filter) && Touches(solid, motion, fixture.Placed())) found.push_back(fixture.owner);
    });
}

} // namespace

Vector3 Gravity() {
    return FromBullet(PhysicsSystem::Current().GetWorld().gravity);
}

void SetGravity(Vector3 gravity) {
    PhysicsSystem::Current().GetWorld().gravity = ToBullet(gravity);
}

LayerMask CollisionMask(int layer) {
    return {PhysicsSystem::Current().GetWorld().layerMatrix.at(static_cast<std::size_t>(layer))};
}

void IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    PhysicsSystem::Current().GetWorld().SetIgnored(a.GetFixture(), b.GetFixture(), ignore);
}

void SetRealm(Node& node, int realm) {
    for (Collider* collider : node.GetAllInChildren<Collider>(Search::IncludeInactive))
        collider->SetRealm(realm);
}

int RealmOf(const Node& node) {
    const Collider* collider = node.GetInChildren<Collider>(Search::IncludeInactive);
    return collider ? collider->Realm() : 0;
}

std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance, QueryFilter filter) {
    return Cast{origin, std::nullopt, direction, maxDistance, filter}.Nearest();
}

void RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, std::vector<RaycastHit>& hits,
                QueryFilter filter) {
    Cast{origin, std::nullopt, direction, maxDistance, filter}.Collect(hits);
}

std::optional<RaycastHit> SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                     QueryFilter filter) {
    return Cast{origin, radius, direction, maxDistance, filter}.Nearest();
}

void SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance, std::vector<RaycastHit>& hits,
                   QueryFilter filter) {
    Cast{origin, radius, direction, maxDistance, filter}.Collect(hits);
}

void OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& found, QueryFilter filter) {
    // A capsule whose ends coincide is a sphere: the motion between them is zero.
    OverlapCapsule(center, center, radius, found, filter);
}

void OverlapCapsule(Vector3 from, Vector3 to, float radius, std::vector<Collider*>& found, QueryFilter filter) {
    const btSphereShape sphere(radius);
    // A sphere swept from one end to the other covers just the capsule's volume, so no capsule
    // shape is needed.
    CollectOverlaps({sphere, Translation(ToBullet(from))}, ToBullet(to - from), found, filter);
}

void OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, std::vector<Collider*>& found,
                QueryFilter filter) {
    // Negative half extents, as a mirrored scale may give, count by their size.
    btBoxShape box(ToBullet(glm::abs(halfExtents)));
    // Bullet gives a box a margin by default and shrinks its core to make room; without one the
    // core has the full half extents.
    box.setMargin(0);
    CollectOverlaps({box, ToBullet(center, rotation)}, Zero, found, filter);
}

std::optional<Penetration> ComputePenetration(Collider& a, Collider& b) {
    const PlacedShape first = a.Placed(), second = b.Placed();
    // `FindSeparation` takes a convex shape first. If `a` is hollow the two change places, and the
    // normal is turned round at the end so that it still leads `a` out of `b`.
    const bool swapped = !first.shape.Convex();
    const PlacedShape& convex = swapped ? second : first;
    if (!convex.shape.Convex()) return std::nullopt;
    const auto deepest = FindSeparation({*convex.shape.Convex(), convex.pose}, swapped ? first : second, 0);
    if (!deepest || deepest->distance >= 0) return std::nullopt;
    // A distance of -0.2 is reported as a depth of 0.2.
    return Penetration{FromBullet(swapped ? -deepest->normal : deepest->normal),
                       static_cast<float>(-deepest->distance)};
}

} // namespace Engine::Physics
