#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Saves up a share of the coins that are spent on upgrades.
// TODO(liveops): the piggy bank; until then it is locked.
class PiggyBankService {
public:
    Task<> AddBalanceFromUserWinning(double /*amount*/, Ref<Node> /*spawnIcon*/, Task<> /*popupShowGate*/ = {}) {
        return {};
    }
    void RefreshThresholdIfNeeded() {}
};

} // namespace Vostrelin
