#pragma once

#include "engine/ui/Sprite.h"
#include "game/common/Currency.h"
#include "game/common/Game.h"
#include "game/economy/UpgradeCategory.h"

namespace Engine {
class Animator;
class Button;
class Image;
class Text;
} // namespace Engine

namespace Vostrelin {

class AffordableButtonImages;
class CurrencyService;
class IAdService;
class PopupService;
class RvButton;
class TimeService;
class UpgradeController;
struct UpgradeTrackConfig;

/// The lobby's card of one upgrade category (`ui/economy/upgrade_cards` is the row of three). It only asks, shows and
/// forwards: the upgrade controller decides.
class UpgradeCard : public Component {
public:
    /// Binds the card until it is next disabled.
    void Init(UpgradeController& upgradeController, CurrencyService& currencyService, PopupService& popupService);
    void Refresh();
    /// Completes `animTcs` when the card, and for a heroic level the camera, have come to rest.
    void OnUpgradePurchased(CompletionSource<> animTcs, int pigLevel);

    UpgradeCategory Category() const { return _upgradeCategory; }
    Image& MainImage() const;
    Button& ClickButton() const;

    /// The text to announce.
    Event<const std::string&> CardUpgradedHeroic;

    void Describe(Fields& f) override;

private:
    void OnDisable() override;
    void Unbind();

    void ShowLevel(int level);
    void ShowCoinOffer(bool unlocked);
    void ShowPremiumOffer(bool unlocked);
    Task<> PlayUpgradeAnimation(bool heroic, CompletionSource<> animTcs);

    void Refuse();
    void OnClick();
    void OnRubyClick();
    void OnRvRewarded(bool rewarded);
    void OnCurrencyChanged(Currency currency, double oldBalance, double newBalance);
    void OnSecondPassed();
    void OnAnyUpgradeApplied(const UpgradeTrackConfig& track, int globalLevel, int pigLevel);

    UpgradeCategory _upgradeCategory = UpgradeCategory::Slingshot;
    std::vector<Ref<Image>> _colorPoints;
    Sprite _imagePaint;
    Sprite _imageLocked;
    Ref<Button> _clickButton;
    Ref<AffordableButtonImages> _buyButtonImages;
    Ref<Text> _priceText;
    Ref<Text> _levelText;
    Ref<Animator> _animator;
    Ref<Image> _mainImage;
    Ref<Button> _rubyButton;
    Ref<Text> _rubyPriceText;
    Ref<RvButton> _rvButton;
    Ref<Text> _rvCounterText;
    Ref<Node> _rvLimitBadge;
    Ref<Node> _deltaLockLabel;

    Injected<IAdService> _adService{*this};
    Injected<TimeService> _timeService{*this};
    UpgradeController* _upgradeController = nullptr;
    CurrencyService* _currencyService = nullptr;
    PopupService* _popupService = nullptr;
    const UpgradeTrackConfig* _trackConfig = nullptr;
    bool _rvAvailable = false;
};

} // namespace Vostrelin
