#pragma once

#include "engine/content/Content.h"
#include "game/economy/upgrades/UpgradeTrackConfig.h"

namespace Vostrelin {

/// One kind of pig, with its cards; every city has its own. Its document, under `content/pigs/`, draws flight and
/// slingshot as curves over the card level, from which the presets are taken.
struct PigFlightConfig {
    std::string pigName = "Zora Dud"; ///< also its id in the save
    std::vector<Engine::Asset<UpgradeTrackConfig>> tracks;
    std::string launchSound;
    std::string landSound;
    std::string flightSound;

    /// The first track of the category, or null.
    const UpgradeTrackConfig* FindTrack(UpgradeCategory category) const;
    bool UsesFlightPresets() const;
    bool HasNoFlightPresets() const { return !UsesFlightPresets(); }

    void Read(const Engine::Reader& reader);
};

} // namespace Vostrelin
