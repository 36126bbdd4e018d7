#pragma once

#include "engine/ui/UiRect.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// Scatters its stars evenly over a disc around their parent's middle.
class StarsRandomPositionInCircle final : public Component {
public:
    void PlaceRandomStars();
    void Describe(Fields& f) override;

private:
    std::vector<Ref<UiRect>> _stars;
    float _radius = 100;
};

} // namespace Vostrelin
