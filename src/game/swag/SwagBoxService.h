#pragma once

#include "game/swag/SwagBoxType.h"

namespace Vostrelin {

class PigController;
struct PigFlightRuntimeConfig;
struct SwagBoxItemConfig;

struct SwagBoxDrop {
    const SwagBoxItemConfig* Item = nullptr;
    bool IsNew = false;
};

struct SwagBoxRollResult {
    SwagBoxType BoxType = SwagBoxType::Swag;
    std::vector<SwagBoxDrop> Drops;
};

/// The items that the player has won from swag boxes.
// TODO(swag): none can be won yet.
class SwagBoxService {
public:
    bool CanGrantRewardBox() const { return false; }
    void UnlockByReward(const std::string& /*source*/) {}
    SwagBoxRollResult OpenBox(SwagBoxType, const SwagBoxOrigin&) { return {}; }
    /// Without an item for an unknown id.
    SwagBoxDrop GrantItem(const std::string& /*itemId*/, const std::string& /*source*/) { return {}; }
    bool CanOpenBox() const { return false; }
    void ApplyToPig(PigController&) const {}
    void ApplyToRuntimeConfig(PigFlightRuntimeConfig&) const {}

    Event<> OnEquippedChanged;
    Event<> OnUnlockStateChanged;
};

} // namespace Vostrelin
