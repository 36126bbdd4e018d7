/*
 * Declares the handler for prop rewards; the props service is resolved lazily, while the popup
 * service is held by plain reference and so must outlive the handler.
 */
#pragma once

#include "game/economy/rewards/RewardAcquisitionHandler.h"
#include "game/economy/rewards/Rewards.h"

namespace Vostrelin {

class PopupService;
class PropsService;

/// Unlocks a prop and shows it.
class PropRewardHandler final : public RewardAcquisitionHandler<PropReward> {
public:
    PropRewardHandler(Lazy<PropsService> props, PopupService& popups) : _props(props), _popups(popups) {}

private:
    Task<> HandleInternal(PropReward reward, std::string source, CancellationToken ct) override;

    Lazy<PropsService> _props;
    PopupService& _popups;
};

} // namespace Vostrelin
