#pragma once

#include "engine/scene/Layers.h"
#include "game/common/Game.h"
#include "game/common/Range.h"

namespace Engine {
class Animator;
} // namespace Engine

namespace Vostrelin {

/// Pedestrians, scattered over a stretch of the map, who each wander about a home spot. They never touch the pig. Out
/// of the camera's view a walker walks the same way, drawing the same random numbers, but neither finds the ground nor
/// swings its legs.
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
        Vector3 npcHome, npcWaypoint;
        bool npcIsIdle = false;
        float npcIdleTimer = 0;
        bool seen = true; ///< Whether the camera could see the walker, or its shadow, in the last update.
    };

    // Not at creation: the ground may not be there yet.
    void Start() override;
    void Update() override;
    void BuildPools();
    void UpdateNPC(CrowdAgent& agent);
    void SetNPCMode(CrowdAgent& agent, Vector3 home);
    Vector3 PickNPCWaypoint(Vector3 home);
    /// The height of the ground below, within 50 either way; `fallbackGroundY` over none.
    float GetGroundY(Vector3 worldPos) const;
    std::optional<float> FindGroundY(Vector3 worldPos) const;
    /// A step of the way onto the ground just below.
    void SnapToGround(Node& walker) const;
    /// Turns the walker a step toward the spot; right on it, not at all.
    static void FaceTarget(Node& walker, Vector3 target);

    std::vector<Template> crowdTemplates;
    int npcCount = 30;
    Ref<Node> scatterCenter; ///< Its x and z centre the scatter; without it, the world's origin does.
    float mapSizeX = 50;     ///< Half the width.
    float mapSizeZ = 150;
    float npcWalkSpeed = 1.5f;
    float npcWanderRadius = 8;
    float npcIdleChance = 0.3f;
    Range<float> npcIdleDuration{2, 5};
    LayerMask groundLayer = LayerMask::All();
    /// Where the pedestrians stand without ground below them, and the height round which their ground is looked for.
    float fallbackGroundY = 0;

    std::vector<CrowdAgent> npcAgents;
    float _nextGroundCheck = 0;
    /// The crowd's draws of its own, so that its walking leaves the draws of flights and names as they are.
    RandomGenerator _random;
};

} // namespace Vostrelin
