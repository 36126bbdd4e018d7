/*
 * Declares a popup controller that sits between the rewards view and the services that grant and
 * animate currency. It holds one model, a plain and a multiplied reward list, and the record of
 * what has been processed. Granting runs in coroutines, and the stored _acquisition task lets
 * several ways of closing share one run.
 */
#pragma once

#include "game/economy/rewards/universal/UniversalRewardsService.h"
#include "game/ui/popups/PopupController.h"

namespace Vostrelin {

class AnalyticsService;
struct CurrencyReward;
class CurrencyAnimationService;
class CurrencyService;
class NitroCharges;
class IconService;
class RewardService;
class UniversalCurrencyView;
class UniversalRewardsCurrencyPanel;
class UniversalRewardsParticles;
class UniversalRewardsPopupView;

/// Announces rewards, and may offer better ones for a video. However it ends, each is granted exactly once.
class UniversalRewardsPopup final : public PopupController {
public:
    // A modal popup gets its model here before it opens. A scheduled one takes it from the
    // service's queue as it shows, which is why _model is optional.
    void Setup(UniversalRewardsPopupModel model);

    void Describe(Fields& f) override;

private:
    static constexpr int MaxParticlesCount = 10;
    static constexpr float ShowRewardsDelay = 0.3f;
    static constexpr float AfterAcquireRewardsDelay = 0.85f;

    Task<> OnShow(CancellationToken ct) override;
    Task<> OnPreHide(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;
    void OnDestroy() override;

    UniversalRewardsPopupView& View() const;
    Task<> ShowItemsAsync();
    void Subscribe();
    void Unsubscribe();
    // currencyPanel may be null: the view passes null when no panel shows the currency.
    void PlayCurrencyParticles(UniversalCurrencyView& currencyView, UniversalRewardsCurrencyPanel* currencyPanel);
    void UpdateRewardAfterSuccessfulRV();
    // Starts the coroutine and drops its task, so the click returns at once.
    void OnAcquireClicked() { AcquireAndCloseAsync().Forget(); }
    Task<> UpdateRewardsTo(RewardList from, RewardList to);
    Task<> SetUpdateTask(Currency currency, double amount, double updatedAmount);
    Task<> AcquireAndCloseAsync();
    /// Every caller waits for the one acquisition.
    Task<> AcquireAsync();
    Task<> RunAcquisitionAsync();
    Task<> GrantAsync(RewardPtr reward, CancellationToken ct);
    void Credit(const CurrencyReward& reward);
    void Report(const std::exception& error);
    // Since identity decides, two rewards with equal currency and amount count separately, and a
    // recreated reward counts as not yet processed.
    bool IsProcessed(const RewardPtr& reward) const;

    Injected<UniversalRewardsService> _rewardsService{*this};
    Injected<CurrencyService> _currencyService{*this};
    Injected<NitroCharges> _nitroService{*this};
    Injected<CurrencyAnimationService> _currencyAnimationService{*this};
    Injected<RewardService> _rewardService{*this};
    Injected<IconService> _iconService{*this};
    Injected<AnalyticsService> _analyticsService{*this};
    Ref<UniversalRewardsParticles> _universalRewardsParticles;

    std::optional<UniversalRewardsPopupModel> _model;
    RewardList _rewards;
    RewardList _rewardsMultiplied;
    RewardList _processedRewards; ///< compared by identity
    std::optional<CompletionSource<>> _updateAmountTask;
    std::optional<Task<>> _acquisition;
    bool _updatedWithRv = false;
    bool _isAcquiring = false;
    bool _isAcquired = false;
    bool _subscribed = false;
};

} // namespace Vostrelin
