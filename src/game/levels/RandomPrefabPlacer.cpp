/*
 * Chooses a point for each object from a seed, the placer's index and the object's place in the
 * list, then moves the object there.
 */
#include "game/levels/RandomPrefabPlacer.h"

namespace Vostrelin {
namespace {

REGISTER_COMPONENT(RandomPrefabPlacer);

// Every device of a race must agree on these.
constexpr uint32_t PlacerStride = 0x9E3779B9;
constexpr uint32_t ObjectStride = 0x85EBCA6B;

constexpr uint32_t Mix(uint32_t x) {
    x = (x ^ x >> 16) * 0x85EBCA6Bu;
    x = (x ^ x >> 13) * 0xC2B2AE35u;
    return x ^ x >> 16;
}

} // namespace

void RandomPrefabPlacer::PlacementPoint::Describe(Fields& f) {
    f("position", position);
    f("rotation", rotation);
    f("scale", scale);
}

void RandomPrefabPlacer::PlaceableObject::Describe(Fields& f) {
    f("target", target);
    f("points", points);
}

void RandomPrefabPlacer::Place(int seed, int placerIndex) {
    uint32_t state = Mix(static_cast<uint32_t>(seed) + static_cast<uint32_t>(placerIndex + 1) * PlacerStride);
    for (const auto& [target, points] : _objects) {
        // Advances even for an entry that is skipped below, so an object without a target or
        // points does not shift the choices of those after it.
        state += ObjectStride;
        if (target && !points.empty()) ApplyPoint(*target, points[Mix(state) % points.size()]);
    }
}

void RandomPrefabPlacer::ApplyPoint(Node& target, const PlacementPoint& point) const {
    const Node& placer = GetNode();
    target.SetPositionAndRotation(placer.TransformPoint(point.position), placer.Rotation() * Euler(point.rotation));
    const Vector3 parentScale = target.Parent() ? target.Parent()->WorldScale() : VectorOne;
    // Dividing by the parent's scale makes the world size follow the placer: point scale 1, placer
    // 2 and parent 4 give a local scale of 0.5.
    target.SetLocalScale(point.scale * placer.WorldScale() / parentScale);
}

} // namespace Vostrelin
