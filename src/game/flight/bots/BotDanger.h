#pragma once

#include "engine/core/Geometry.h"
#include "game/common/Game.h"

namespace Engine {
class Collider;
}

namespace Vostrelin {

class Giant;
class PropMotion;

/// A volume a bot must not enter: an upright capsule that walks with a giant, or the space a moving prop sweeps.
class BotDanger {
public:
    static constexpr float SwingMargin = 1.15f;
    static constexpr float RaisedArmShare = 0.3f;
    static constexpr float EscapeStep = 2;

    /// A capsule that moves and turns with `root`.
    BotDanger(Ref<Node> root, Vector3 worldCenter, float radius, float halfHeight);
    /// A fixed box.
    explicit BotDanger(Bounds box);

    static std::optional<BotDanger> FromGiant(const Giant* giant);
    static std::optional<BotDanger> FromMotion(const PropMotion* motion);
    /// Whether touching it ends a flight.
    static bool Lethal(const Collider& collider);

    /// Metres inside the volume grown by `pad`; negative outside.
    float Depth(Vector3 point, float pad) const;
    bool Contains(Vector3 point, float pad) const { return Depth(point, pad) >= 0; }
    /// Metres along `direction` to entering it; 0 when inside and going deeper, infinity when it is not met within
    /// `range` or the way leads out.
    float Distance(Vector3 origin, Vector3 direction, float range, float pad) const;

private:
    Vector3 CapsuleCenter() const;

    bool _isBox = false;
    Bounds _box;
    Ref<Node> _root;
    Vector3 _localCenter = VectorZero;
    float _radius = 0;
    float _halfHeight = 0;
};

} // namespace Vostrelin
