/*
 * Stands in for a hazard with one simple shape, a fixed box or an upright capsule that follows a
 * node, so that its distance is cheap to measure. FromGiant and FromMotion build the shape from
 * colliders and give nothing when none of them counts. Depth tells how far a point is inside,
 * negative when outside, and Distance uses it to find where a path first meets the shape.
 */
#include "game/flight/bots/BotDanger.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/hazards/giant/Giant.h"
#include "game/hazards/motion/PropMotion.h"

namespace Vostrelin {
namespace {

// The tag may sit on the collider or on the node of the body that owns it.
bool Tagged(const Collider& collider, std::string_view tag) {
    if (collider.HasTag(tag)) return true;
    const RigidBody* owner = collider.AttachedBody();
    return owner && owner->GetNode().HasTag(tag);
}

Bounds Grown(const Bounds& box, float pad) {
    return {box.center, box.extents + Vector3{pad}};
}

} // namespace

BotDanger::BotDanger(Ref<Node> root, Vector3 worldCenter, float radius, float halfHeight)
    : _root(std::move(root)), _radius(radius), _halfHeight(halfHeight) {
    // The center is kept in the root's frame, so CapsuleCenter moves along with the root; without
    // a root it stays a world position.
    _localCenter = _root ? _root->InverseTransformPoint(worldCenter) : worldCenter;
}

BotDanger::BotDanger(Bounds box) : _isBox(true), _box(box) {}

std::optional<BotDanger> BotDanger::FromGiant(const Giant* giant) {
    if (!giant) return std::nullopt;
    const Vector3 p = giant->GetNode().Position();
    std::optional<Bounds> united;
    float reach = 0;
    for (Collider* collider : giant->GetNode().GetAllInChildren<Collider>()) {
        if (!collider->IsEnabled() || collider->IsTrigger()) continue;
        const Bounds b = collider->WorldBounds();
        const float across = std::max(std::abs(b.Min().x - p.x), std::abs(b.Max().x - p.x));
        const float along = std::max(std::abs(b.Min().z - p.z), std::abs(b.Max().z - p.z));
        // The distance to the farthest corner, seen from above, covers the box however the giant
        // turns on the spot. If it reaches 3 across and 4 along, the reach is 5.
        reach = std::max(reach, std::hypot(across, along));
        if (united)
            united->Encapsulate(b);
        else
            united = b;
    }
    if (!united) return std::nullopt;
    // The capsule stands on the giant's own axis, but takes its height from the middle of the
    // colliders.
    return BotDanger(giant->GetNode(), {p.x, united->center.y, p.z}, reach * SwingMargin,
                     reach * RaisedArmShare + united->extents.y);
}

std::optional<BotDanger> BotDanger::FromMotion(const PropMotion* motion) {
    if (!motion) return std::nullopt;
    std::optional<Bounds> united;
    for (Collider* collider : motion->Target().GetAllInChildren<Collider>()) {
        if (!collider->IsEnabled() || !Lethal(*collider)) continue;
        // The bounds are widened over the whole motion, so the box holds at any moment of it and
        // need not follow the prop.
        const Bounds swept = motion->Sweep(collider->WorldBounds());
        if (united)
            united->Encapsulate(swept);
        else
            united = swept;
    }
    if (!united) return std::nullopt;
    return BotDanger(*united);
}

// An obstacle counts even as a trigger, the ground only when it is solid.
bool BotDanger::Lethal(const Collider& collider) {
    if (Tagged(collider, "Obstacle")) return true;
    if (collider.IsTrigger()) return false;
    return Tagged(collider, "Ground");
}

Vector3 BotDanger::CapsuleCenter() const {
    return _root ? _root->TransformPoint(_localCenter) : _localCenter;
}

float BotDanger::Depth(Vector3 point, float pad) const {
    if (_isBox) {
        const Bounds box = Grown(_box, pad);
        const Vector3 low = point - box.Min(), high = box.Max() - point;
        // The nearest face decides. In a box from 0 to 10 on each axis, the point (2, 5, 5) has
        // depth 2 and (-3, 5, 5) has -3.
        return std::min({low.x, low.y, low.z, high.x, high.y, high.z});
    }
    const Vector3 c = CapsuleCenter();
    // Height counts only beyond the straight part. With radius 5, pad 1 and half height 2, a point
    // 3 to the side and 6 up is 4 above that part, so 5 away, and its depth is 1.
    const float above = std::max(0.0f, std::abs(point.y - c.y) - _halfHeight);
    return _radius + pad -
           std::sqrt((point.x - c.x) * (point.x - c.x) + (point.z - c.z) * (point.z - c.z) + above * above);
}

float BotDanger::Distance(Vector3 origin, Vector3 direction, float range, float pad) const {
    const Vector3 d = Normalized(direction);
    if (SqrLength(d) == 0) return Infinity;
    // From inside, a small step decides: going deeper is blocked at once, while any other way is
    // free, so that a bot already in danger can still get out.
    if (const float depth = Depth(origin, pad); depth >= 0)
        return Depth(origin + d * EscapeStep, pad) > depth ? 0 : Infinity;
    if (_isBox) {
        const std::optional<float> entry = Grown(_box, pad).Raycast(Ray{origin, d});
        return entry && *entry <= range ? *entry : Infinity;
    }
    // The capsule is sampled along the path, so the result is the first sample inside, up to one
    // step past the real edge. The lower limit keeps a small radius from making the steps tiny.
    const float step = std::max(EscapeStep, (_radius + pad) / 2);
    for (float t = 0; t <= range; t += step)
        if (Depth(origin + d * t, pad) >= 0) return t;
    return Infinity;
}

} // namespace Vostrelin
