#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class PigController;
struct PlayBoundsConfig;

/// Ends a flight that leaves the level's play volume, as a hit would.
class PigBoundsChecker final : public Component {
public:
    void Init(const PlayBoundsConfig& bounds);
    /// For a level without a volume.
    void Clear();

private:
    void OnCreate() override { SetEnabled(false); }
    void FixedUpdate() override;
    PigController& Pig() const;

    std::shared_ptr<const PlayBoundsConfig> _bounds;
};

} // namespace Vostrelin
