/*
 * Declares the handler that grants the no-ads reward through the user service and the game events.
 * It holds both by reference, so they must outlive it.
 */
#pragma once

#include "game/economy/rewards/RewardAcquisitionHandler.h"
#include "game/economy/rewards/Rewards.h"

namespace Vostrelin {

class GameEvents;
class UserService;

/// Switches the forced advertisements off for good.
class NoAdsRewardHandler final : public RewardAcquisitionHandler<NoAdsReward> {
public:
    NoAdsRewardHandler(UserService& user, GameEvents& events) : _user(user), _events(events) {}

private:
    Task<> HandleInternal(NoAdsReward reward, std::string source, CancellationToken ct) override;

    UserService& _user;
    GameEvents& _events;
};

} // namespace Vostrelin
