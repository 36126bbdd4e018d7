#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class WindBoost;

/// A wind zone as the pilot knows it: an oriented box and its wind.
class BotWind {
public:
    /// Nothing for a zone without an enabled, active box collider.
    static std::optional<BotWind> FromZone(const WindBoost* zone);
    /// From the box's world pose directly.
    BotWind(Vector3 center, Quaternion rotation, Vector3 halfSize, Vector3 velocity);

    bool Contains(Vector3 point) const;
    Vector3 Center() const { return _center; }
    Vector3 Velocity() const { return _velocity; }
    float MinZ() const { return _minZ; }
    float MaxZ() const { return _maxZ; }

private:
    Vector3 _center;
    Quaternion _inverseRotation;
    Vector3 _halfSize;
    Vector3 _velocity;
    float _minZ = 0;
    float _maxZ = 0;
};

} // namespace Vostrelin
