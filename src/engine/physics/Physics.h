#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"

#include <optional>
#include <vector>

namespace Engine {

enum class Triggers { Include, Ignore };

/// What a query sees: `Physics::Raycast(from, Axis::Down, 5, {ground, Triggers::Ignore})`.
struct QueryFilter {
    LayerMask layers = ~LayerMask::Of(Layers::IgnoreRaycast);
    Triggers triggers = Triggers::Include;
    /// Made for that realm, the query sees it and the scenery's; for realm 0, every realm (see `Collider::Realm`).
    int realm = 0;
};

struct RaycastHit {
    Ref<Collider> collider;
    Vector3 point = VectorZero;
    Vector3 normal = VectorZero;
    float distance = 0;
};

struct Penetration {
    Vector3 direction = Axis::Up; ///< In which the first collider leaves the second.
    float depth = 0;
};

/// Queries see every move of a node at once, and may be made at any time, also inside a step or a listener.
/// Those that fill a list clear it first, and allocate nothing once it has grown.
namespace Physics {

Vector3 Gravity();
void SetGravity(Vector3 gravity);

/// The layers that `layer` meets, as `config/physics` has it.
LayerMask CollisionMask(int layer);
/// Holds until it is undone, also while a collider is disabled.
void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
/// Puts every collider at or under the node, inactive ones too, into the realm (see `Collider::Realm`).
void SetRealm(Node& node, int realm);
/// The realm of the first collider at or under the node, inactive ones too; 0 without one.
int RealmOf(const Node& node);

/// A ray ignores a collider that it starts in. Directions may have any length.
std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                                  QueryFilter filter = {});
/// One hit for each collider, nearest first.
void RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, std::vector<RaycastHit>& hits,
                QueryFilter filter = {});

/// A collider that the sphere starts in is hit at distance 0 and point (0, 0, 0), with the normal against the
/// direction.
std::optional<RaycastHit> SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance = Infinity,
                                     QueryFilter filter = {});
void SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance, std::vector<RaycastHit>& hits,
                   QueryFilter filter = {});

void OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& found, QueryFilter filter = {});
/// `from` and `to` are the centres of its ends.
void OverlapCapsule(Vector3 from, Vector3 to, float radius, std::vector<Collider*>& found, QueryFilter filter = {});
void OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, std::vector<Collider*>& found,
                QueryFilter filter = {});

/// Where the two are now, enabled or not. Nothing when they are apart, or neither is convex.
std::optional<Penetration> ComputePenetration(Collider& a, Collider& b);

} // namespace Physics
} // namespace Engine
