#include "game/ui/widgets/StarsRandomPositionInCircle.h"

#include "engine/core/Random.h"

namespace Vostrelin {

REGISTER_COMPONENT(StarsRandomPositionInCircle);

void StarsRandomPositionInCircle::Describe(Fields& f) {
    f("_stars", _stars);
    f("_radius", _radius);
}

void StarsRandomPositionInCircle::PlaceRandomStars() {
    for (const Ref<UiRect>& star : _stars)
        if (star) star->SetAnchoredPosition(Random::InsideUnitCircle() * _radius);
}

} // namespace Vostrelin
