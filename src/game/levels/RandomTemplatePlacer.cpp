#include "game/levels/RandomTemplatePlacer.h"

namespace Vostrelin {
namespace {

REGISTER_COMPONENT(RandomTemplatePlacer);

// Every device of a race must agree on these.
constexpr uint32_t PlacerStride = 0x9E3779B9;
constexpr uint32_t ObjectStride = 0x85EBCA6B;

} // namespace

void RandomTemplatePlacer::PlacementPoint::Describe(Fields& f) {
    f("position", position);
    f("rotation", rotation);
    f("scale", scale);
}

void RandomTemplatePlacer::PlaceableObject::Describe(Fields& f) {
    f("target", target);
    f("points", points);
}

uint32_t RandomTemplatePlacer::Pick(int seed, int placerIndex, int objectIndex) {
    // Unsigned from the start, so that the largest indices wrap as on every other device.
    const uint32_t placer =
        Scramble(static_cast<uint32_t>(seed) + (static_cast<uint32_t>(placerIndex) + 1) * PlacerStride);
    return Scramble(placer + (static_cast<uint32_t>(objectIndex) + 1) * ObjectStride);
}

void RandomTemplatePlacer::Place(int seed, int placerIndex) {
    // An entry that is skipped still takes its index, so that the others keep their choices.
    for (int index = 0; const auto& [target, points] : _objects) {
        const int objectIndex = index++;
        if (target && !points.empty())
            ApplyPoint(*target, points[Pick(seed, placerIndex, objectIndex) % points.size()]);
    }
}

void RandomTemplatePlacer::ApplyPoint(Node& target, const PlacementPoint& point) const {
    const Node& placer = GetNode();
    target.SetPositionAndRotation(placer.TransformPoint(point.position), placer.Rotation() * Euler(point.rotation));
    const Vector3 parentScale = target.Parent() ? target.Parent()->WorldScale() : VectorOne;
    target.SetLocalScale(point.scale * placer.WorldScale() / parentScale);
}

} // namespace Vostrelin
