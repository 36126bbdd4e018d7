#pragma once

#include "game/common/Game.h"
#include "game/config/FeaturesUnlockRemoteConfig.h"

namespace Vostrelin {

/// Which features the player has opened, for the layers below the service that opens them.
class FeatureUnlocks {
public:
    virtual ~FeatureUnlocks() = default;

    virtual bool IsFeatureUnlocked(Feature feature) const = 0;

    Event<Feature> OnFeatureUnlocked;
    Event<Feature> OnFeatureRelocked;
};

} // namespace Vostrelin
