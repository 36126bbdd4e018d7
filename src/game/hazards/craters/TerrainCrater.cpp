/*
 * Answers a pig's crash into the ground by laying a crack there and then turning the pig into the
 * earth or letting it go limp. CreatePigCrater drives it: rays cast ahead of the pig yield one
 * point and a smoothed normal, the crack is placed by both, and StickPigInto uses the same normal
 * to judge the angle and to aim the turn. SetLevelHolderToCraters has to come first, since each
 * crack is parented to the node it stores.
 */
#include "game/hazards/craters/TerrainCrater.h"

#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "game/flight/PigController.h"
#include "game/flight/body/CrashBreakup.h"
#include "game/levels/LevelHolder.h"

namespace Vostrelin {
namespace {

// A cosine: 0.2 admits whatever lies within about 78 degrees of straight into the surface.
constexpr float NoseFirstMinDot = 0.2f;
constexpr int RingRays = 10;
constexpr float SmallestCrack = 0.85f;
constexpr float LargestCrack = 1.9f;
constexpr float LargestCrackSpeed = 60;

} // namespace

REGISTER_COMPONENT(TerrainCrater);

void TerrainCrater::Describe(Fields& f) {
    f("_crackTemplate", _crackTemplate);
    f("_rotationDuration", _rotationDuration);
    f("_raycastRadius", _raycastRadius);
    f("_raycastDistance", _raycastDistance);
    f("_raycastOriginOffset", _raycastOriginOffset);
    f("_downBias", _downBias);
    f("_terrainLayer", _terrainLayer);
    f("_surfaceOffset", _surfaceOffset);
    f.Require(!_crackTemplate.empty(), "needs at least one crack");
}

bool TerrainCrater::IsNoseFirst(const Node& pig, Vector3 velocityVector, Vector3 surfaceNormal) {
    return Dot(pig.Forward(), -surfaceNormal) > NoseFirstMinDot &&
           Dot(Normalized(velocityVector), -surfaceNormal) > NoseFirstMinDot;
}

void TerrainCrater::SetLevelHolderToCraters(LevelHolder& levelHolder) {
    _levelHolder = levelHolder.GetNode();
}

void TerrainCrater::CreatePigCrater(PigController& pig, Vector3 velocityVector, const Collision& collision,
                                    float velocityMagnitude) {
    // The contacts only gate the call; the point and normal used below come from the rays.
    if (collision.Contacts().empty()) return;
    if (const auto surface = SampleSurface(pig.GetNode())) {
        SpawnCrack(*surface, velocityMagnitude);
        StickPigInto(pig, velocityVector, surface->normal).Forget();
    } else if (CrashBreakup::Enabled()) {
        pig.RagdollThenStandUp();
    }
}

std::optional<TerrainCrater::Surface> TerrainCrater::SampleSurface(const Node& pig) const {
    // With a bias of 1.5, a pig flying level looks about 56 degrees below the horizon.
    const Vector3 direction = Normalized(pig.Forward() + Axis::Down * _downBias);
    // Starting behind the pig keeps the origin out of ground the nose has already entered. It
    // costs reach: 1.5 of ray less 0.5 of offset leaves 1 beyond the pig's position.
    const Vector3 origin = pig.Position() - direction * _raycastOriginOffset;
    const auto cast = [&](Vector3 offset) {
        return Physics::Raycast(origin + offset, direction, _raycastDistance, {_terrainLayer});
    };
    const auto center = cast(VectorZero);
    if (!center) return std::nullopt;

    Vector3 normals = center->normal;
    // The ring only smooths the normal over uneven ground; a ray that misses adds nothing, and the
    // centre alone decides whether there is a surface.
    for (int i = 0; i < RingRays; ++i) {
        const float angle = 2 * Pi * static_cast<float>(i) / RingRays;
        if (const auto hit = cast((pig.Right() * std::cos(angle) + pig.Up() * std::sin(angle)) * _raycastRadius))
            normals += hit->normal;
    }
    return Surface{center->point, Normalized(normals)};
}

void TerrainCrater::SpawnCrack(const Surface& surface, float velocityMagnitude) const {
    Vector3 tangent = ProjectOnPlane(Axis::Forward, surface.normal);
    // On a surface facing along the world's forward axis the first projection shrinks to nothing
    // and would give LookRotation no direction.
    if (SqrLength(tangent) < 0.001f) tangent = ProjectOnPlane(Axis::Right, surface.normal);
    const Ref<Node> crack =
        Instantiate(_crackTemplate[Random::Index(_crackTemplate.size())],
                    surface.point + surface.normal * _surfaceOffset, LookRotation(tangent, surface.normal));
    // A speed of 30 is halfway to 60, which gives a scale of 1.375.
    crack->SetLocalScale(Vector3(Lerp(SmallestCrack, LargestCrack, velocityMagnitude / LargestCrackSpeed)));
    crack->SetParent(_levelHolder);
}

Task<> TerrainCrater::StickPigInto(PigController& pig, Vector3 velocityVector, Vector3 surfaceNormal) {
    if (SqrLength(velocityVector) < 0.001f) co_return;
    Node& node = pig.GetNode();
    // While breakup is off, a pig without wings is stuck in at whatever angle it struck.
    if (IsNoseFirst(node, velocityVector, surfaceNormal) || (!CrashBreakup::Enabled() && !pig.HasAtLeastOneWing()))
        co_await RotateTransformSmooth(node, FromToRotation(node.Forward(), -surfaceNormal) * node.Rotation(),
                                       _rotationDuration);
    else
        pig.RagdollThenStandUp();
}

Task<> TerrainCrater::RotateTransformSmooth(Ref<Node> target, Quaternion targetRotation, float duration) {
    const Quaternion start = target->Rotation();
    for (float elapsed = 0; elapsed < duration;) {
        elapsed += Time::DeltaTime();
        target->SetRotation(Slerp(start, targetRotation, elapsed / duration));
        co_await NextFrame(target->DestroyToken());
    }
    // The last step can overshoot the duration, so the exact pose is set here; a duration of zero
    // skips the loop and snaps straight to it.
    target->SetRotation(targetRotation);
}

} // namespace Vostrelin
