/*
 * Turns a wind zone into a fixed oriented box that can be tested without physics; later moves of
 * the zone don't reach it.
 */
#include "game/flight/bots/BotWind.h"

#include "engine/physics/BoxCollider.h"
#include "game/flight/bonus/WindBoost.h"

namespace Vostrelin {

BotWind::BotWind(Vector3 center, Quaternion rotation, Vector3 halfSize, Vector3 velocity)
    : _center(center), _inverseRotation(Inverse(rotation)), _halfSize(halfSize), _velocity(velocity) {
    float minZ = Infinity, maxZ = -Infinity;
    for (const float x : {-1.0f, 1.0f})
        for (const float y : {-1.0f, 1.0f})
            for (const float z : {-1.0f, 1.0f}) {
                // A turned box may reach farthest in z with any corner, so all eight are tried.
                const float cornerZ = (center + rotation * (halfSize * Vector3{x, y, z})).z;
                minZ = std::min(minZ, cornerZ);
                maxZ = std::max(maxZ, cornerZ);
            }
    _minZ = minZ;
    _maxZ = maxZ;
}

std::optional<BotWind> BotWind::FromZone(const WindBoost* zone) {
    if (!zone) return std::nullopt;
    BoxCollider* box = zone->GetNode().Get<BoxCollider>();
    if (!box || !box->IsEnabled() || !box->GetNode().IsActive()) return std::nullopt;
    const Node& node = box->GetNode();
    // A mirrored node has negative scale, and a negative half size would make Contains false
    // everywhere.
    const Vector3 scale = glm::abs(node.WorldScale());
    BotWind wind(node.TransformPoint(box->Center()), node.Rotation(), box->Size() * scale * 0.5f,
                 zone->WindWorldVelocity());
    // The collider's own bounds replace the range computed from the corners.
    const Bounds bounds = box->WorldBounds();
    wind._minZ = bounds.Min().z;
    wind._maxZ = bounds.Max().z;
    return wind;
}

// Turns the offset into the box's axes, so three plain comparisons do; the faces count as inside.
bool BotWind::Contains(Vector3 point) const {
    const Vector3 local = _inverseRotation * (point - _center);
    return std::abs(local.x) <= _halfSize.x && std::abs(local.y) <= _halfSize.y && std::abs(local.z) <= _halfSize.z;
}

} // namespace Vostrelin
