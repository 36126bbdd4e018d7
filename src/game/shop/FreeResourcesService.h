#pragma once

#include "game/economy/rewards/IReward.h"

namespace Vostrelin {

/// The shop's free resources.
// TODO(shop): until it is built there are none.
class FreeResourcesService {
public:
    /// Completes a claim that a video paid for; its rewards.
    RewardList TakeRestoredRvPurchase(const std::string& /*id*/) { return {}; }
};

} // namespace Vostrelin
