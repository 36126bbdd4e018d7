/*
 * Records what a reward consists of as a kind string with an optional key and amount. Each factory
 * fills the leading fields by position and leaves the rest at their defaults, so a skip-sleep
 * record has an empty key and amount 0.
 */
#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// What a rewarded video grants, kept so that it can be granted after a crash.
struct RvRestoreInfo {
    static constexpr char KindFreeResource[] = "free_resource";
    static constexpr char KindSwagBox[] = "swag_box";
    static constexpr char KindSkipSleep[] = "tamagochi_skip_sleep";
    static constexpr char KindUpgradeRv[] = "upgrade_rv";
    static constexpr char KindNitro[] = "nitro";

    std::string Kind{};
    std::string Key{};
    int Amount = 0;

    static RvRestoreInfo FreeResource(std::string id) { return {KindFreeResource, std::move(id)}; }
    static RvRestoreInfo SwagBox(std::string freeResourceId, int boxType) {
        return {KindSwagBox, std::move(freeResourceId), boxType};
    }
    static RvRestoreInfo TamagochiSkipSleep() { return {KindSkipSleep}; }
    static RvRestoreInfo UpgradeRv(std::string category) { return {KindUpgradeRv, std::move(category)}; }
    // The fields are set in declaration order, so the unused key has to be passed as an empty
    // string for the charges to land in `Amount`.
    static RvRestoreInfo Nitro(int charges) { return {KindNitro, "", charges}; }
};

} // namespace Vostrelin
