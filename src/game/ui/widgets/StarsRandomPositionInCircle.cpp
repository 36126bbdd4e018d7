#include "game/ui/widgets/StarsRandomPositionInCircle.h"

#include "engine/core/Random.h"

namespace Vostrelin {

REGISTER_COMPONENT(StarsRandomPositionInCircle);

void StarsRandomPositionInCircle::Describe(Fields& f) {
    f("_stars", _stars);
    f("_radius", _radius);
}

void StarsRandomPositionInCircle::PlaceRandomStars() {
    for (const Ref<UiRect>& star : _stars) {
        if (!star) continue;
        const float angle = Random::Range(0.0f, 2 * Pi);
        // The root of an even draw over the radius spreads the stars evenly over the area.
        const float r = std::sqrt(Random::Value()) * _radius;
        star->SetAnchoredPosition({std::cos(angle) * r, std::sin(angle) * r});
    }
}

} // namespace Vostrelin
