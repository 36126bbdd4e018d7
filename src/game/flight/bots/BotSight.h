#pragma once

#include "game/common/Game.h"

namespace Engine {
class Collider;
}

namespace Vostrelin {

class PropMotion;
class WindBoost;

/// What a bot may see of a level without asking physics: its wind zones and moving props, found once.
class BotSight {
public:
    explicit BotSight(Node* levelRoot);

    int WindCount() const { return static_cast<int>(_winds.size()); }
    int MotionCount() const { return static_cast<int>(_motions.size()); }
    WindBoost* Wind(int index) const { return _winds[static_cast<std::size_t>(index)].zone.Get(); }
    PropMotion* Motion(int index) const { return _motions[static_cast<std::size_t>(index)].prop.Get(); }
    bool WindInSight(int index, Vector3 center, float radius) const;
    bool MotionInSight(int index, Vector3 center, float radius) const;
    /// The collider is live and its bounds come within `radius` of `center`.
    static bool InSight(Collider* collider, Vector3 center, float radius);

private:
    struct SeenWind {
        Ref<WindBoost> zone;
        Ref<Collider> collider;
    };
    struct SeenMotion {
        Ref<PropMotion> prop;
        std::vector<Ref<Collider>> colliders;
    };

    std::vector<SeenWind> _winds;
    std::vector<SeenMotion> _motions;
};

} // namespace Vostrelin
