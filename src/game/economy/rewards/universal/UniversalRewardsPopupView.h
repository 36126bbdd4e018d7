#pragma once

#include "game/common/Currency.h"
#include "game/common/ads/RVPlacement.h"
#include "game/economy/rewards/IReward.h"
#include "game/ui/popups/PopupView.h"

namespace Engine {
class Animator;
class CanvasGroup;
class Image;
class Text;
class UiRect;
} // namespace Engine

namespace Vostrelin {

class CurrencyService;
class ExtendedButton;
class IconService;
class SkipitsButton;
class UniversalCurrencyView;
class UniversalRewardViewBase;
class UniversalRewardsCurrenciesPanel;
class UniversalRewardsCurrencyPanel;
class UniversalRewardsGrid;

/// The universal rewards, each currency in its prepared view, laid out in the grid made for their number, with the
/// balances that the currencies fly to and a video offer.
class UniversalRewardsPopupView final : public PopupView {
public:
    void Construct(IconService* iconService, CurrencyService* currencyService);

    void SetupRVReward(const RewardList& rewards);
    void SetupViews(const RewardList& rewards);
    void SetRVPlacement(RVPlacement placement);
    void SetUseRV(bool useRV) { _useRV = useRV; }
    /// The prepared grid made for as many views as there are, or the largest.
    void SetupGrid();
    void SetLines(const std::string& mainLine, const std::string& additionalLine);
    /// The box, and the video offer, which pops in a second later.
    void SetupItems(bool showBox, bool showRV);

    Task<> ShowAsync(CancellationToken ct) override;
    Task<> HideAsync(CancellationToken ct) override;
    Task<> ShowItemsAsync();
    /// Counts the currency's view from one amount to the other.
    Task<> UpdateViewAmount(Currency currency, double previousAmount, double newAmount);
    void LockButtons();
    Task<> AcquireItemsAsync();
    Task<> HidePanels();
    void SetEnabledAcquireButton(bool isEnabled);

    /// Null without a claim button.
    UiRect* ClaimButton() const;
    const std::vector<Ref<UniversalRewardViewBase>>& Views() const { return _views; }
    UniversalRewardsCurrenciesPanel& CurrenciesPanel() const { return *_currenciesPanel; }
    /// "<sprite=2>12k" for coins, "50 Rubies" for the others.
    static std::string FormatCurrency(Currency currency, double amount);

    void Describe(Fields& f) override;

    /// A view's currency should fly now, to this panel (null when no panel shows it).
    Event<UniversalCurrencyView&, UniversalRewardsCurrencyPanel*> ShowParticlesEvent;
    Event<> AcquireClicked;
    Event<> RewardVideoShown;
    Event<> UpdateRewardAfterSuccessfullRV;

private:
    void OnCreate() override;
    void Construct() override;
    void OnEnable() override;
    void OnDisable() override;

    Ref<UniversalCurrencyView> GetCurrencyView(Currency currency) const;
    void PlayParticlesFromCurrencyView(UniversalCurrencyView& view);
    Task<> DoFade();
    void GetRewardFromRV(bool rewarded, bool withSkipit);
    void OnAcquire() { AcquireClicked.Raise(); }
    void SaveRewardBeforeAdsShown() { RewardVideoShown.Raise(); }

    std::vector<Ref<UniversalRewardsGrid>> _grids;
    Ref<ExtendedButton> _acquireButton;
    std::vector<Ref<UniversalCurrencyView>> _currencyViews;
    Ref<UniversalRewardsCurrenciesPanel> _currenciesPanel;
    Ref<Text> _mainLineLoc;
    Ref<Text> _additionalLineLoc;
    Ref<Node> _textsHolder;
    Ref<Animator> _animator;
    Ref<Image> _box;
    Ref<SkipitsButton> _skipitsButton;
    Ref<Text> _rvLoc;
    Ref<CanvasGroup> _closeUiGroup;
    Ref<CanvasGroup> _skipitUiGroup;
    Ref<CanvasGroup> _buttonsHolderUiGroup;
    Ref<CanvasGroup> _buttonsIntermediateHolderUiGroup;
    float _delayAppearBetweenItems = 0.15f;
    float _delayAcquireBetweenItems = 0.4f;
    std::string _acquireRewardsAnimationName;

    /// The views in display order.
    std::vector<Ref<UniversalRewardViewBase>> _views;
    Ref<UniversalRewardsGrid> _currentGrid;
    bool _useRV = false;
    RVPlacement _rvPlacement = RVPlacement::LeaguesReward;
    Injected<IconService> _icons{*this};
    Injected<CurrencyService> _currencies{*this};
    IconService* _iconService = nullptr;
    CurrencyService* _currencyService = nullptr;
};

} // namespace Vostrelin
