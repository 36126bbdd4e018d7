#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "game/common/Game.h"
#include "game/common/Range.h"

namespace Vostrelin {

/// Pedestrians, scattered round the node, who each wander about a home spot. They never touch the pig.
class CrowdManager final : public Component {
public:
    void Describe(Fields& f) override;

private:
    static constexpr float ArrivalDistance = 0.5f;
    static constexpr float GroundCheckSeconds = 0.05f;
    static constexpr float ProbeHeight = 50;

    struct CrowdAgent {
        Ref<Animator> anim;
        Vector3 home, waypoint;
        float idleTimer = 0;
    };

    // Not at creation: the ground may not be there yet.
    void Start() override {
        for (int i = 0; i < npcCount && !crowdTemplates.empty(); ++i) {
            const Vector3 home = OnGround(GetNode().Position() + Vector3{Random::Range(-mapSizeX, mapSizeX), 0,
                                                                         Random::Range(-mapSizeZ, mapSizeZ)});
            const Ref<Node> node =
                Instantiate(crowdTemplates[Random::Index(crowdTemplates.size())], home, NoRotation, GetNode());
            _agents.push_back({node->Require<Animator>(), home, home});
        }
    }

    void Update() override {
        const bool checksGround = Time::Now() >= _nextGroundCheck;
        if (checksGround) _nextGroundCheck = Time::Now() + GroundCheckSeconds;
        for (CrowdAgent& agent : _agents) {
            const bool idle = (agent.idleTimer -= Time::DeltaTime()) > 0;
            agent.anim->SetBool("IsIdle", idle);
            if (!idle) Wander(agent, checksGround);
        }
    }

    void Wander(CrowdAgent& agent, bool checksGround) const {
        Node& node = agent.anim->GetNode();
        const Vector3 way = WithY(agent.waypoint - node.Position(), 0);
        if (Length(way) < ArrivalDistance) {
            if (Random::Chance(npcIdleChance)) agent.idleTimer = npcIdleDuration.Random();
            const Vector2 spot = Random::InsideUnitCircle() * npcWanderRadius;
            agent.waypoint = agent.home + Vector3(spot.x, 0, spot.y);
            return;
        }
        const Vector3 next = node.Position() + ClampMagnitude(way, npcWalkSpeed * Time::DeltaTime());
        node.SetPositionAndRotation(checksGround ? OnGround(next) : next,
                                    Slerp(node.Rotation(), LookRotation(way), 12 * Time::DeltaTime()));
    }

    Vector3 OnGround(Vector3 point) const {
        const auto hit = Physics::Raycast(point + Axis::Up * ProbeHeight, Axis::Down, 2 * ProbeHeight, {groundLayer});
        return hit ? hit->point : point;
    }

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

REGISTER_COMPONENT(CrowdManager);

void CrowdManager::Describe(Fields& f) {
    f("crowdTemplates", crowdTemplates);
    f("npcCount", npcCount);
    f("mapSizeX", mapSizeX);
    f("mapSizeZ", mapSizeZ);
    f("npcWalkSpeed", npcWalkSpeed);
    f("npcWanderRadius", npcWanderRadius);
    f("npcIdleChance", npcIdleChance);
    f("npcIdleDuration", npcIdleDuration);
    f("groundLayer", groundLayer);
}

} // namespace Vostrelin
