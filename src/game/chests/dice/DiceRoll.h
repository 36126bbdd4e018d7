#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// The dice that is rolled over the pig after a flight.
// TODO(dice): the roll. The scene has no dice yet, so flights pay x1.
class DiceRoll final : public Component {
public:
    void PlaceAbove(Ref<Node> /*anchor*/) {}
    Task<> RollAsync(int /*face*/, Ref<Node> /*aboveAnchor*/, Ref<Node> /*flyToAnchor*/,
                     std::function<void()> onLabelArrived, CancellationToken) {
        onLabelArrived();
        return {};
    }
};

} // namespace Vostrelin
