#pragma once

#include "engine/json/Fields.h"

namespace Vostrelin {

/// The rules of a shot.
struct SlingshotConfig {
    uint64_t coinsForPerfectShot = 100;
    float perfectShotMinPull = 0.99f;
    float perfectShotMaxHorizontal = 0.05f;
    float randomOvershoot = 0.05f; ///< The chance that a launch is faster by `randomOvershootPower`.
    float randomOvershootPower = 1.1f;
    float upgradeZOffsetPerLevel = 0.1f; ///< How much longer each level of the card makes the band.

    void Describe(Engine::Fields& f) {
        f("_coinsForPerfectShot", coinsForPerfectShot);
        f("_perfectShotMinPull", perfectShotMinPull);
        f("_perfectShotMaxHorizontal", perfectShotMaxHorizontal);
        f("_randomOvershoot", randomOvershoot);
        f("_randomOvershootPower", randomOvershootPower);
        f("_upgradeZOffsetPerLevel", upgradeZOffsetPerLevel);
    }
};

} // namespace Vostrelin
