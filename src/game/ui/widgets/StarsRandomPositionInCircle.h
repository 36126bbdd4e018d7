#pragma once

#include "engine/ui/UiRect.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// Scatters stars evenly over a disc each time it is shown.
class StarsRandomPositionInCircle : public Component {
public:
    void PlaceRandomStars();
    void Describe(Fields& f) override;

private:
    void OnEnable() override { PlaceRandomStars(); }

    std::vector<Ref<UiRect>> _stars;
    float _radius = 100;
};

} // namespace Vostrelin
