#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Spares the main camera its post-processing in every frame that has no use for it.
class PostProcessingOnDemand final : public ILateTickable {
public:
    /// For the developer panel.
    bool ForceEnabled = false;

    void LateTick() override;
};

} // namespace Vostrelin
