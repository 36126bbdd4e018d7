#pragma once

#include "game/economy/rewards/IReward.h"
#include "game/ui/popups/PopupController.h"

namespace Vostrelin {

class AdRemoteConfigHolder;
class AnalyticsService;
class CurrencyDisplayService;
class EconomyService;
class IAdService;
class RewardService;

/// Announces an ad break, runs it, pays for it whether or not an ad came, and closes itself.
class CoffeeBreakPopupController : public PopupController {
public:
    /// The reward the break pays: coins grow with the income multiplier, rounded half to even; others stand.
    static RewardPtr Inflate(const RewardPtr& configured, double incomeMultiplier);

private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnPostShow(CancellationToken ct) override;
    Task<> AcquireEffectiveReward(CancellationToken ct);

    Injected<IAdService> _ads{*this};
    Injected<RewardService> _rewards{*this};
    Injected<AdRemoteConfigHolder> _config{*this};
    Injected<EconomyService> _economy{*this};
    Injected<AnalyticsService> _analytics{*this};
    Injected<CurrencyDisplayService> _currencyDisplay{*this};
    RewardPtr _reward;
};

} // namespace Vostrelin
