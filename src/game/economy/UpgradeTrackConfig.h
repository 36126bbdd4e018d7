#pragma once

#include "engine/json/Fields.h"

namespace Vostrelin {

enum class UpgradeCategory { Slingshot, Pig, Income, Boost };

/// One upgrade card of a pig.
// TODO(economy): the track's blocks, milestones, presets and texts.
struct UpgradeTrackConfig {
    std::string trackName;
    UpgradeCategory category = UpgradeCategory::Slingshot;

    void Describe(Engine::Fields& f) {
        f("trackName", trackName);
        f("category", category);
    }
};

} // namespace Vostrelin
