#pragma once

#include "game/economy/rewards/RewardAcquisitionHandler.h"
#include "game/economy/rewards/Rewards.h"

namespace Vostrelin {

class GameEvents;
class PropsService;
class SkinsService;

/// Unlocks a skin, with the props of the bundle that sells it, and puts it on.
class SkinRewardHandler final : public RewardAcquisitionHandler<SkinReward> {
public:
    SkinRewardHandler(SkinsService& skins, Lazy<PropsService> props, GameEvents& events)
        : _skins(skins), _props(props), _events(events) {}

private:
    Task<> HandleInternal(SkinReward reward, std::string source, CancellationToken ct) override;

    SkinsService& _skins;
    Lazy<PropsService> _props;
    GameEvents& _events;
};

} // namespace Vostrelin
