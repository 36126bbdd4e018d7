#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// The box, in world units, that a flying pig may not leave.
struct PlayBoundsConfig {
    float MinX = -80;
    float MaxX = 80;
    float MinY = -80;
    float MaxY = 150;
    float MinZ = -80;
    float MaxZ = 5000;

    bool Contains(const Vector3& p) const {
        return MinX <= p.x && p.x <= MaxX && MinY <= p.y && p.y <= MaxY && MinZ <= p.z && p.z <= MaxZ;
    }
    void Describe(Fields& f);
};

/// Gives a level its play bounds. A level without one has no limits.
class PlayBoundsVolume final : public Component {
public:
    const PlayBoundsConfig& Bounds() const { return _bounds; }
    void Describe(Fields& f) override { f("_bounds", _bounds); }

private:
    PlayBoundsConfig _bounds;
};

} // namespace Vostrelin
