/*
 * Keeps a pool of animated walkers and moves each between random spots around its home. Start
 * fills the pool and spawns it; from then on Update decides once per frame whether ground is due
 * to be checked and what the camera sees, settles each active walker's height, and hands it to
 * UpdateNPC for its walk or its pause. Heights come from raycasts against `groundLayer`, while the
 * walk itself works on x and z alone.
 */
#include "game/hazards/scenery/CrowdManager.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace Vostrelin {

namespace {
constexpr float ArrivalDistance = 0.5f;
constexpr float GroundCheckSeconds = 0.05f;
constexpr float ProbeHeight = 50;
/// A walker follows the ground below its knees, not the roof of a bridge or a porch over it, and eases onto it.
constexpr float FollowProbeHeight = 10;
// Cast from 10 above the feet, the ray ends 20 below them.
constexpr float FollowProbeLength = 30;
constexpr float FollowRate = 20;
/// Round a walker's feet: its height, a frame of the camera's turning, and the length of its shadow.
constexpr float SeenReach = 30;
} // namespace

void CrowdManager::Start() {
    // The stream must be there first: BuildPools and SpawnNPCs both draw from it.
    _random = Random::NewStream();
    BuildPools();
    SpawnNPCs();
}

void CrowdManager::BuildPools() {
    // Without templates the pool stays empty, and Index is never asked to choose from nothing.
    for (int i = 0; i < npcCount && !crowdTemplates.empty(); ++i) {
        const Ref<Node> node =
            Instantiate(crowdTemplates[_random.Index(crowdTemplates.size())], VectorZero, NoRotation, GetNode());
        node->SetActive(false);
        auto& anim = node->Require<Animator>();
        npcAgents.push_back(
            {.anim = anim, .speed = anim.ParameterIndex("Speed"), .isIdle = anim.ParameterIndex("IsIdle")});
    }
}

void CrowdManager::SpawnNPCs() {
    for (CrowdAgent& agent : npcAgents) {
        const Vector3 center = scatterCenter ? scatterCenter->Position() : VectorZero;
        // With the centre at x = 10 and `mapSizeX` at 50, x falls between -40 and 60. The fallback
        // height is where the ground probe is centred, until its result replaces it.
        Vector3 home{center.x + _random.Range(-mapSizeX, mapSizeX), fallbackGroundY, 0};
        home.z = center.z + _random.Range(-mapSizeZ, mapSizeZ);
        home.y = GetGroundY(home);
        Node& node = agent.anim->GetNode();
        node.SetPosition(home);
        node.SetActive(true);
        SetNPCMode(agent, home);
    }
}

// Update passes over inactive nodes, so hidden walkers also stop where they are.
void CrowdManager::DespawnNPCs() {
    for (const CrowdAgent& agent : npcAgents)
        agent.anim->GetNode().SetActive(false);
}

void CrowdManager::SetNPCMode(CrowdAgent& agent, Vector3 home) {
    agent.npcHome = home;
    agent.npcIsIdle = false;
    agent.npcIdleTimer = 0;
    agent.npcWaypoint = PickNPCWaypoint(home);
    agent.anim->SetBool("IsDancing", false);
    agent.anim->SetBool("IsIdle", false);
}

Vector3 CrowdManager::PickNPCWaypoint(Vector3 home) {
    const Vector2 spot = _random.InsideUnitCircle() * npcWanderRadius;
    // The circle's y becomes the map's z. With a radius of 8, a spot is at most 8 from home, so a
    // walker never drifts off however many spots it visits.
    return home + Vector3(spot.x, 0, spot.y);
}

void CrowdManager::Update() {
    const bool checksGround = Time::Now() >= _nextGroundCheck;
    if (checksGround) _nextGroundCheck = Time::Now() + GroundCheckSeconds;
    const Camera* camera = Camera::Main();
    // The view is built once for the whole crowd; without a camera, everyone counts as seen.
    const auto view = camera ? std::optional(ViewVolume(camera->GetView())) : std::nullopt;
    for (CrowdAgent& agent : npcAgents) {
        Node& node = agent.anim->GetNode();
        if (!node.IsActive()) continue;
        // Stores the new answer and yields the last one, so that a return into view can be told
        // below.
        const bool wasSeen =
            std::exchange(agent.seen, !view || view->Intersects(Bounds{node.Position(), Vector3(SeenReach)}));
        agent.anim->posesNodes = agent.seen;
        // Back in view, a walker stands on the ground that it reached meanwhile.
        const bool backInView = agent.seen && !wasSeen;
        // An idle walker coming back into view is put on the ground in one go, by the longer
        // probe; a walking one eases toward it at once, without waiting for the next check.
        if (agent.npcIsIdle && backInView) {
            if (const auto ground = FindGroundY(node.Position())) node.SetPosition(WithY(node.Position(), *ground));
        } else if (agent.seen && (checksGround || backInView))
            SnapToGround(node);
        UpdateNPC(agent);
    }
}

void CrowdManager::UpdateNPC(CrowdAgent& agent) {
    if (agent.npcIsIdle) {
        if ((agent.npcIdleTimer -= Time::DeltaTime()) > 0) return;
        // The walk resumes on the next frame.
        agent.npcIsIdle = false;
        agent.anim->SetBoolAt(agent.isIdle, false);
        agent.npcWaypoint = PickNPCWaypoint(agent.npcHome);
        return;
    }
    Node& node = agent.anim->GetNode();
    // Height is left out, or a spot above or below the walker might never count as reached.
    const Vector3 way = WithY(agent.npcWaypoint - node.Position(), 0);
    if (Length(way) < ArrivalDistance) {
        // At the default 0.3, about three arrivals in ten lead to a pause; the others pick the
        // next spot at once and set off on the next frame.
        if (_random.Chance(npcIdleChance)) {
            agent.npcIsIdle = true;
            agent.npcIdleTimer = npcIdleDuration.Random(_random);
            agent.anim->SetBoolAt(agent.isIdle, true);
            agent.anim->SetFloatAt(agent.speed, 0);
        } else {
            agent.npcWaypoint = PickNPCWaypoint(agent.npcHome);
        }
        return;
    }
    // A whole stride, even the last one: it may overshoot the spot, and turns back to it.
    node.SetPosition(node.Position() + Normalized(way) * (npcWalkSpeed * Time::DeltaTime()));
    // Only the look turns gradually: the step above goes straight for the spot whatever way the
    // walker faces.
    FaceTarget(node, agent.npcWaypoint);
    agent.anim->SetFloatAt(agent.speed, npcWalkSpeed);
}

void CrowdManager::FaceTarget(Node& walker, Vector3 target) {
    const Vector3 way = WithY(target - walker.Position(), 0);
    // So short a way gives no dependable direction to look in.
    if (SqrLength(way) < 0.001f) return;
    walker.SetRotation(Slerp(walker.Rotation(), LookRotation(way), Clamp01(12 * Time::DeltaTime())));
}

void CrowdManager::SnapToGround(Node& walker) const {
    Vector3 point = walker.Position();
    const auto hit =
        Physics::Raycast(point + Axis::Up * FollowProbeHeight, Axis::Down, FollowProbeLength, {groundLayer});
    if (!hit) return;
    // A frame of 1/60 second closes a third of the gap; from 0.05 seconds on, the clamp lands the
    // walker exactly on the ground instead of past it.
    point.y = Lerp(point.y, hit->point.y, Clamp01(FollowRate * Time::DeltaTime()));
    walker.SetPosition(point);
}

float CrowdManager::GetGroundY(Vector3 worldPos) const {
    return FindGroundY(worldPos).value_or(fallbackGroundY);
}

// Empty when nothing is hit, which lets Update leave a walker's height alone where GetGroundY
// would give the fallback.
std::optional<float> CrowdManager::FindGroundY(Vector3 worldPos) const {
    const auto hit = Physics::Raycast(worldPos + Axis::Up * ProbeHeight, Axis::Down, 2 * ProbeHeight, {groundLayer});
    return hit ? std::optional(hit->point.y) : std::nullopt;
}

REGISTER_COMPONENT(CrowdManager);

void CrowdManager::Describe(Fields& f) {
    f("crowdTemplates", crowdTemplates);
    f("npcCount", npcCount);
    f.Optional("scatterCenter", scatterCenter);
    f("mapSizeX", mapSizeX);
    f("mapSizeZ", mapSizeZ);
    f("npcWalkSpeed", npcWalkSpeed);
    f("npcWanderRadius", npcWanderRadius);
    f("npcIdleChance", npcIdleChance);
    f("npcIdleDuration", npcIdleDuration);
    f("groundLayer", groundLayer);
    f("fallbackGroundY", fallbackGroundY);
}

} // namespace Vostrelin
