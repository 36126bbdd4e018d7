#pragma once

#include "game/economy/rewards/RewardAcquisitionHandler.h"
#include "game/economy/rewards/Rewards.h"

namespace Vostrelin {

class CurrencyAnimationService;
class CurrencyDisplayService;
class NitroCharges;
class RewardResolver;

/// Credits a whole amount, which flies from the middle of the screen to its counter.
class CurrencyRewardHandler final : public RewardAcquisitionHandler<CurrencyReward> {
public:
    CurrencyRewardHandler(RewardResolver& resolver, CurrencyDisplayService& display,
                          CurrencyAnimationService& animation, NitroCharges& nitro)
        : _resolver(resolver), _display(display), _animation(animation), _nitro(nitro) {}

private:
    Task<> HandleInternal(CurrencyReward reward, std::string source, CancellationToken ct) override;

    RewardResolver& _resolver;
    CurrencyDisplayService& _display;
    CurrencyAnimationService& _animation;
    NitroCharges& _nitro;
};

} // namespace Vostrelin
