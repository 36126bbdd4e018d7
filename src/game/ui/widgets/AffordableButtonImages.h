#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Swaps a buy button's look between affordable and not.
class AffordableButtonImages : public Component {
public:
    void SetAffordable(bool canAfford);
    void Describe(Fields& f) override;

private:
    Ref<Node> _activeImage;
    Ref<Node> _inactiveImage;
};

} // namespace Vostrelin
