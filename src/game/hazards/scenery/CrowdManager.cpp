#include "game/hazards/scenery/CrowdManager.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace Vostrelin {

namespace {
constexpr float ArrivalDistance = 0.5f;
constexpr float GroundCheckSeconds = 0.05f;
constexpr float ProbeHeight = 50;
/// A walker follows the ground below its knees, not the roof of a bridge or a porch over it, and eases onto it.
constexpr float FollowProbeHeight = 10;
constexpr float FollowProbeLength = 30;
constexpr float FollowRate = 20;
/// Round a walker's feet: its height, a frame of the camera's turning, and the length of its shadow.
constexpr float SeenReach = 30;
} // namespace

void CrowdManager::Start() {
    for (int i = 0; i < npcCount && !crowdTemplates.empty(); ++i) {
        const Ref<Node> node = Instantiate(crowdTemplates[Random::Index(crowdTemplates.size())], GetNode().Position(),
                                           NoRotation, GetNode());
        node->SetActive(false);
        auto& anim = node->Require<Animator>();
        _agents.push_back(
            {.anim = anim, .speed = anim.ParameterIndex("Speed"), .isIdle = anim.ParameterIndex("IsIdle")});
    }
    SpawnNPCs();
}

void CrowdManager::SpawnNPCs() {
    for (CrowdAgent& agent : _agents) {
        const Vector3 home = OnGround(
            GetNode().Position() + Vector3{Random::Range(-mapSizeX, mapSizeX), 0, Random::Range(-mapSizeZ, mapSizeZ)});
        Node& node = agent.anim->GetNode();
        node.SetPosition(home);
        node.SetActive(true);
        SetNPCMode(agent, home);
    }
}

void CrowdManager::DespawnNPCs() {
    for (const CrowdAgent& agent : _agents)
        agent.anim->GetNode().SetActive(false);
}

void CrowdManager::SetNPCMode(CrowdAgent& agent, Vector3 home) const {
    agent.home = home;
    agent.waypoint = PickNPCWaypoint(home);
    agent.idleTimer = 0;
    agent.anim->SetBool("IsDancing", false);
    agent.anim->SetBool("IsIdle", false);
}

Vector3 CrowdManager::PickNPCWaypoint(Vector3 home) const {
    const Vector2 spot = Random::InsideUnitCircle() * npcWanderRadius;
    return home + Vector3(spot.x, 0, spot.y);
}

void CrowdManager::Update() {
    const bool checksGround = Time::Now() >= _nextGroundCheck;
    if (checksGround) _nextGroundCheck = Time::Now() + GroundCheckSeconds;
    const Camera* camera = Camera::Main();
    const auto view = camera ? std::optional(ViewVolume(camera->GetView())) : std::nullopt;
    for (CrowdAgent& agent : _agents) {
        Node& node = agent.anim->GetNode();
        if (!node.IsActive()) continue;
        const bool wasSeen =
            std::exchange(agent.seen, !view || view->Intersects(Bounds{node.Position(), Vector3(SeenReach)}));
        agent.anim->posesNodes = agent.seen;
        const bool idle = (agent.idleTimer -= Time::DeltaTime()) > 0;
        agent.anim->SetBoolAt(agent.isIdle, idle);
        // Back in view, a walker stands on the ground that it reached meanwhile.
        const bool backInView = agent.seen && !wasSeen;
        if (!idle)
            Wander(agent, agent.seen && (checksGround || backInView));
        else if (backInView)
            node.SetPosition(OnGround(node.Position()));
    }
}

void CrowdManager::Wander(CrowdAgent& agent, bool checksGround) const {
    Node& node = agent.anim->GetNode();
    const Vector3 way = WithY(agent.waypoint - node.Position(), 0);
    if (Length(way) < ArrivalDistance) {
        if (Random::Chance(npcIdleChance)) {
            agent.idleTimer = npcIdleDuration.Random();
            agent.anim->SetFloatAt(agent.speed, 0);
        }
        agent.waypoint = PickNPCWaypoint(agent.home);
        return;
    }
    const Vector3 next = node.Position() + ClampMagnitude(way, npcWalkSpeed * Time::DeltaTime());
    node.SetPositionAndRotation(checksGround ? FollowGround(next) : next,
                                Slerp(node.Rotation(), LookRotation(way), 12 * Time::DeltaTime()));
    agent.anim->SetFloatAt(agent.speed, npcWalkSpeed);
}

Vector3 CrowdManager::FollowGround(Vector3 point) const {
    const auto hit =
        Physics::Raycast(point + Axis::Up * FollowProbeHeight, Axis::Down, FollowProbeLength, {groundLayer});
    if (hit) point.y = Lerp(point.y, hit->point.y, Clamp01(FollowRate * Time::DeltaTime()));
    return point;
}

Vector3 CrowdManager::OnGround(Vector3 point) const {
    const auto hit = Physics::Raycast(point + Axis::Up * ProbeHeight, Axis::Down, 2 * ProbeHeight, {groundLayer});
    return hit ? hit->point : point;
}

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
