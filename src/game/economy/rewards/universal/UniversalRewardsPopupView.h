#pragma once

#include "game/common/Currency.h"
#include "game/common/ads/RVPlacement.h"
#include "game/economy/rewards/IReward.h"
#include "game/economy/rewards/popup/RewardsPopupView.h"

namespace Engine {
class Text;
}

namespace Vostrelin {

class CurrencyDisplayService;
class CurrencyService;
class IconService;
class RewardsPopupItemView;
class SkipitsButton;
class UniversalRewardsGrid;
class UniversalRewardsParticles;
struct UniversalRewardsPopupModel;

/// The rewards view with one cell for each currency and a video offer. Its flights only show what has been credited.
class UniversalRewardsPopupView final : public RewardsPopupView {
public:
    void Setup(const UniversalRewardsPopupModel& model);
    SkipitsButton& VideoButton() const { return *_skipitsButton; }
    Task<> CountUpToAsync(RewardList rewards);
    /// Before a credit: the currency's counters keep the old balance until its icons land.
    void HoldCounter(Currency currency);

    void Describe(Fields& f) override;

private:
    struct Cell {
        Ref<RewardsPopupItemView> view;
        double amount = 0;
    };

    void OnDestroy() override;
    void SetupViews(const RewardList& rewards);
    void SetRVPlacement(RVPlacement placement);
    /// The prepared grid made for as many views as there are, or the largest.
    void SetupGrid();
    /// The box, and the video offer, which pops in a second later.
    void SetupItems(bool showBox, bool showRV);
    /// Counts the currency's cell from one amount to the other.
    void UpdateViewAmount(Currency currency, double previousAmount, double newAmount);
    Ref<RewardsPopupItemView> GetCurrencyView(Currency currency) const;
    /// "<sprite=2>12k" for coins, "50 Rubies" for the others.
    static std::string FormatCurrency(Currency currency, double amount);
    void SetupRVReward(const RewardList& offer);
    void PlayCurrencyParticles(Currency currency);

    std::vector<Ref<UniversalRewardsGrid>> _grids;
    Ref<UniversalRewardsGrid> _currentGrid;
    Ref<UniversalRewardsParticles> _universalRewardsParticles;
    Ref<SkipitsButton> _skipitsButton;
    Ref<Text> _rvLoc;
    Injected<IconService> _iconService{*this};
    Injected<CurrencyService> _currencyService{*this};
    Injected<CurrencyDisplayService> _displayService{*this};

    std::map<Currency, Cell> _cells;
    /// The cells in display order.
    std::vector<Ref<RewardsPopupItemView>> _views;
    std::map<Currency, double> _heldBalances;
};

} // namespace Vostrelin
