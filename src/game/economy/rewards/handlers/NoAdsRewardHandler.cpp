/*
 * Stores the no-ads flag in the user's data and saves it before raising the event, with no wait
 * between.
 */
#include "game/economy/rewards/handlers/NoAdsRewardHandler.h"

#include "game/common/GameEvents.h"
#include "game/device/user/UserService.h"

namespace Vostrelin {

Task<> NoAdsRewardHandler::HandleInternal(NoAdsReward, std::string, CancellationToken) {
    _user.Data().NoAdsPurchased = true;
    _user.Save();
    _events.RaiseNoAdsPurchased();
    co_return;
}

} // namespace Vostrelin
