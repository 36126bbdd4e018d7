#pragma once

#include "engine/scene/Layers.h"
#include "game/common/Game.h"
#include "game/common/Range.h"

namespace Engine {
class Animator;
} // namespace Engine

namespace Vostrelin {

/// Pedestrians, scattered round the node, who each wander about a home spot. They never touch the pig. Out of the
/// camera's view a walker walks the same way, drawing the same random numbers, but neither finds the ground nor swings
/// its legs.
class CrowdManager final : public Component {
public:
    /// Places every pedestrian of the pool anew, and sets each wandering about its new home.
    void SpawnNPCs();
    /// Hides every pedestrian; they stay in the pool for the next `SpawnNPCs`.
    void DespawnNPCs();
    void Describe(Fields& f) override;

private:
    struct CrowdAgent {
        Ref<Animator> anim;
        std::optional<std::size_t> speed, isIdle; ///< The animator's parameters, found once.
        Vector3 home, waypoint;
        float idleTimer = 0;
        bool seen = true; ///< Whether the camera could see the walker, or its shadow, in the last update.
    };

    // Not at creation: the ground may not be there yet.
    void Start() override;
    void Update() override;
    void Wander(CrowdAgent& agent, bool checksGround) const;
    void SetNPCMode(CrowdAgent& agent, Vector3 home) const;
    Vector3 PickNPCWaypoint(Vector3 home) const;
    /// The ground below, within 50 either way; the point itself over none.
    Vector3 OnGround(Vector3 point) const;
    /// A step of the way onto the ground just below.
    Vector3 FollowGround(Vector3 point) const;

    std::vector<Template> crowdTemplates;
    int npcCount = 30;
    float mapSizeX = 50; ///< Half the width.
    float mapSizeZ = 150;
    float npcWalkSpeed = 1.5f;
    float npcWanderRadius = 8;
    float npcIdleChance = 0.3f;
    Range<float> npcIdleDuration{2, 5};
    LayerMask groundLayer = LayerMask::All();

    std::vector<CrowdAgent> _agents;
    float _nextGroundCheck = 0;
};

} // namespace Vostrelin
