#pragma once

#include "engine/core/DateTime.h"
#include "game/common/Game.h"
#include "game/economy/rewards/IReward.h"

namespace Vostrelin {

/// A promo that, for a while, pays extra for marked purchases.
// TODO(liveops): the promo itself; until then it never runs, so no card or badge shows it.
class BonusPromoService {
public:
    bool IsActive() const { return false; }
    TimeSpan RemainingTime() const { return TimeSpan(0); }
    RewardList ResolvePromoRewards() const { return {}; }
    /// Counts one promo purchase and grants the promo's own rewards.
    Task<> RecordPurchaseAndGrantReward(CancellationToken /*ct*/) { return {}; }

    /// With whether it now runs.
    Event<bool> OnActiveStateChanged;
};

} // namespace Vostrelin
