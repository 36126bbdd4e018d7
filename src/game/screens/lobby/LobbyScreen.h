#pragma once

#include "game/common/IGameState.h"
#include "game/ui/screens/ScreenView.h"

namespace Engine {
class Button;
class ClipPlayer;
class Slider;
class Text;
} // namespace Engine

namespace Vostrelin {

class BonusPromoBadge;
class CityNameBadge;
class CurrencyDisplayService;
class CurrencyService;
class EconomyService;
class LevelController;
class PopupService;
class StartWithNitroOffer;
class TournamentService;
class TutorialService;
class UiInteractionLock;
class UpgradeCard;
class UpgradeCardsCityTitle;
class UpgradeCoinsOffer;
class UpgradeController;

/// The lobby's interface: counters, upgrade cards, offers and the start button. One instance serves the whole run, so
/// entering and leaving are repeatable.
class LobbyScreen final : public StateScreen<LobbyState> {
public:
    /// The lobby is ready, and its start chain runs, once both of these have been called, in either order.
    void NotifyLevelLoaded();
    void OnLobbyFullyPrepared();

    void SetStartButtonInteractable();
    void OnTamagochiClicked();
    /// An empty sound is the screen's own.
    void PlayPurchaseConfetti(const std::string& sound);

    bool Reusable() const override { return true; }
    void Describe(Fields& f) override;

    Event<> GoToLaunch;
    Event<> GoToTamagochi;

    static constexpr char PigCardTutorialButtonId[] = "pig_card";
    static constexpr char TapToLaunchTutorialButtonId[] = "tap_to_launch";

private:
    void Construct() override;
    Task<> PlayEnterAsync(CancellationToken ct) override;
    Task<> PlayExitAsync(CancellationToken ct) override;
    void OnShown() override;

    void SetServiceRegistrations(bool registered);
    void InitCards();
    /// Names the button for the tutorials; they lift `overlayRoot`, when given, in place of the button.
    void EnsureTutorialButton(Button& button, const char* id, Ref<Node> handTarget, Ref<Node> overlayRoot = {});
    void ShrinkUpgradesBlock(Node& hiddenCard);
    void HideNonTournamentCurrencies();
    void OnExitTournamentClicked();
    void RefreshCityVisitLabels();
    void SetMultiplier(float multiplier);
    void ApplyInteractionLockState(bool locked);
    void UpdatedCard(const std::string& heroicText);

    void OnStartClicked();
    void OnShopClicked();
    void TryStartShopCoinsTutorial();
    void OnSettingsClicked();
    /// The developer's slider sizes the lobby's pig.
    void SpawnPig(float value);

    // LobbyScreenStartChain.cpp
    void TryFinishPreloader();
    void RequestTutorials();
    /// The online races' promo, once they are open and no tournament runs.
    void TryShowNewModePromo();

    Ref<CanvasGroup> _canvasGroup;
    Ref<CanvasGroup> _mainCanvasGroup;
    Ref<ClipPlayer> _enterAnimation;
    Ref<Button> _startButton;
    /// Where the tutorial's hand points at the start button.
    Ref<Node> _tapToStartLabel;
    std::vector<Ref<Button>> _shopButtons;
    Ref<Button> _settingsButton;
    /// Only the tournament's lobby has one.
    Ref<Button> _exitTournamentButton;
    std::vector<Ref<UpgradeCard>> _upgradeCards;
    Ref<Text> _multiplierText;
    Ref<CityNameBadge> _cityNameBadge;
    Ref<UpgradeCardsCityTitle> _cardsCityTitle;
    Ref<CanvasGroup> _updateNewGroup;
    Ref<Text> _updateNewText;
    Ref<StartWithNitroOffer> _startWithNitro;
    Ref<UpgradeCoinsOffer> _upgradeCoins;
    /// Shown while the bonus promo runs.
    Ref<BonusPromoBadge> _bonusPromoBadge;
    Template _purchaseConfetti;
    float _purchaseConfettiLifetime = 6;
    std::string _purchaseConfettiPigSound;
    Ref<Slider> _slider;
    Ref<Text> _sliderSize;

    Injected<LevelController> _levels{*this};
    Injected<CurrencyService> _currency{*this};
    Injected<UpgradeController> _upgrades{*this};
    Injected<PopupService> _popups{*this};
    Injected<CurrencyDisplayService> _currencyDisplay{*this};
    Injected<UiInteractionLock> _uiLock{*this};
    Injected<EconomyService> _economy{*this};
    Injected<TutorialService> _tutorial{*this};
    Injected<TournamentService> _tournament{*this};

    CompletionSource<> _enterTcs;
    bool _levelLoaded = false;
    bool _animationReady = false;
    bool _wasHidden = false;
};

} // namespace Vostrelin
