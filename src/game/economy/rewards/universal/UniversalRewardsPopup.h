#pragma once

#include "game/economy/rewards/universal/UniversalRewardsService.h"
#include "game/ui/popups/PopupController.h"

namespace Vostrelin {

class AnalyticsService;
struct CurrencyReward;
class CurrencyService;
class NitroCharges;
class RewardService;
class UniversalRewardsPopupView;

/// Announces rewards, and may offer better ones for a video. However it ends, each is granted exactly once.
class UniversalRewardsPopup final : public PopupController {
public:
    void Setup(UniversalRewardsPopupModel model);

private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnPreHide(CancellationToken ct) override;
    void OnDestroy() override;

    UniversalRewardsPopupView& View() const;
    void UpdateRewardAfterSuccessfulRV();
    Task<> AcquireAndCloseAsync();
    /// Every caller waits for the one acquisition.
    Task<> AcquireAsync();
    Task<> RunAcquisitionAsync();
    Task<> GrantAsync(RewardPtr reward, CancellationToken ct);
    void Credit(const CurrencyReward& reward);
    void Report(const std::exception& error);

    Injected<UniversalRewardsService> _rewardsService{*this};
    Injected<CurrencyService> _currencyService{*this};
    Injected<NitroCharges> _nitroService{*this};
    Injected<RewardService> _rewardService{*this};
    Injected<AnalyticsService> _analyticsService{*this};

    UniversalRewardsPopupModel _model;
    RewardList _ungranted; ///< A reward is replaced by null as its grant begins.
    Task<> _countUp;
    std::optional<Task<>> _acquisition;
    bool _updatedWithRv = false;
};

} // namespace Vostrelin
