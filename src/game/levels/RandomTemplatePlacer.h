#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Puts each of its objects on one of that object's points, by a seed that all racers share.
class RandomTemplatePlacer final : public Component {
public:
    /// Relative to the placer.
    struct PlacementPoint {
        Vector3 position{0};
        Vector3 rotation{0};
        Vector3 scale{1};

        void Describe(Fields& f);
    };

    struct PlaceableObject {
        Ref<Node> target;
        std::vector<PlacementPoint> points;

        void Describe(Fields& f);
    };

    /// `placerIndex` keeps the placers of one level from choosing alike.
    void Place(int seed, int placerIndex);

    /// The hash that chooses the point of one object: the same on every device for the same seed.
    static uint32_t Pick(int seed, int placerIndex, int objectIndex);
    /// A 32-bit finalizer that spreads every input bit over the whole value.
    static constexpr uint32_t Scramble(uint32_t h) { return Engine::Scramble(h); }

    void Describe(Fields& f) override { f("_objects", _objects); }

private:
    void ApplyPoint(Node& target, const PlacementPoint& point) const;

    std::vector<PlaceableObject> _objects;
};

} // namespace Vostrelin
