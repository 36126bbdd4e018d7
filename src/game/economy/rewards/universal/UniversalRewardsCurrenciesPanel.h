#pragma once

#include "engine/animation/Tween.h"
#include "game/common/Currency.h"
#include "game/economy/rewards/IReward.h"
#include "game/ui/layout/UiComponentBase.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Vostrelin {

class AnimationHandler;
class CurrencyService;
class IAnimation;
class IconService;

/// One balance counter of the universal rewards popup: the landing place of its currency's flight.
class UniversalRewardsCurrencyPanel final : public UiComponentBase {
public:
    /// The lower-case names a template gives its panels by.
    static const std::map<std::string, Currency, std::less<>> CurrencyIds;

    bool HasCurrency() const;
    /// Coins when the panel names no known currency.
    Currency GetCurrency() const;
    /// The icon of the template, or the first image below the panel.
    Ref<Image> Icon();
    /// Where the flying currency lands.
    UiRect& FlyTarget();

    /// Shows the panel with the balance as it stands now.
    void Setup(CurrencyService& currencyService, IconService* iconService);
    /// Counts from the balance shown to the balance now.
    void UpdateCurrencyView();
    void SetCurrencyTextForce(double amount);
    void Hide();

    void Describe(Fields& f) override;

private:
    static constexpr float AnimationDuration = 0.5f;

    std::string _currencyId;
    Ref<Text> _amountText;
    Ref<Image> _icon;
    CurrencyService* _currencyService = nullptr;
    double _startAmount = 0;
    Tween _countTween;
};

/// The strip of balances shown with the universal rewards: the rewarded currencies, and with them those of the lobby.
class UniversalRewardsCurrenciesPanel final : public UiComponentBase {
public:
    static constexpr std::array LobbyCurrencies{Currency::Rubies, Currency::Skipits, Currency::Coins};

    void Setup(const RewardList& rewards, CurrencyService& currencyService, IconService* iconService);
    /// Null when no panel shows the currency.
    Ref<UniversalRewardsCurrencyPanel> GetPanel(Currency currency) const;
    Task<> ShowPanelAsync();
    Task<> HidePanelAsync();
    void Close();

    void Describe(Fields& f) override;

private:
    static constexpr float AdditionalHideDelay = 0.15f;

    std::shared_ptr<IAnimation> _moveAnimation;
    std::shared_ptr<AnimationHandler> _showAnimationHandler;
    std::shared_ptr<AnimationHandler> _hideAnimationHandler;
    std::vector<Ref<UniversalRewardsCurrencyPanel>> _currencyPanels;
    bool _animationInitialized = false;
};

} // namespace Vostrelin
