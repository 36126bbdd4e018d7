/*
 * Runs the lobby between flights: it fills the counters, cards and offers, and turns clicks into
 * state changes or popups. Construct wires the screen's own controls, while PlayEnterAsync
 * subscribes to services whose state may change during the visit and PlayExitAsync drops those
 * subscriptions, so one instance can be entered again and again. Entry returns a task from
 * _enterTcs instead of waiting itself; the clip event, or a direct call when the animation is off,
 * reports that the lobby is prepared. The start button and the interaction lock are reset at
 * entry, because starting a launch leaves both shut.
 */
#include "game/screens/lobby/LobbyScreen.h"

#include "engine/animation/ClipPlayer.h"
#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/audio/Audio.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/layout/LinearLayoutGroup.h"
#include "game/arena/tournament/TournamentService.h"
#include "game/common/text/PriceFormatterUtility.h"
#include "game/economy/EconomyService.h"
#include "game/economy/display/CurrencyDisplay.h"
#include "game/economy/display/CurrencyDisplayService.h"
#include "game/economy/upgrades/UpgradeCard.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"
#include "game/levels/progress/CityVisit.h"
#include "game/liveops/BonusPromoBadge.h"
#include "game/race/MultiplayerService.h"
#include "game/screens/lobby/StartWithNitroOffer.h"
#include "game/screens/lobby/UpgradeCoinsOffer.h"
#include "game/screens/settings/SettingsPopupController.h"
#include "game/shop/NewShopPopup.h"
#include "game/tutorial/TutorialButton.h"
#include "game/tutorial/TutorialService.h"
#include "game/ui/UiInteractionLock.h"
#include "game/ui/popups/PopupService.h"
#include "game/ui/widgets/CityNameBadge.h"
#include "game/ui/widgets/UpgradeCardsCityTitle.h"

namespace Vostrelin {
namespace {

constexpr float FadeSeconds = 0.5f;
constexpr float BannerDropSeconds = 1;
constexpr float BannerHoldSeconds = 2;

} // namespace

REGISTER_COMPONENT(LobbyScreen);

// Fields bound with Optional may be absent from a layout, so the code tests them before use; the
// others are used untested.
void LobbyScreen::Describe(Fields& f) {
    ScreenView::Describe(f);
    f("_canvasGroup", _canvasGroup);
    f("_mainCanvasGroup", _mainCanvasGroup);
    f("_enterAnimation", _enterAnimation);
    f("_startButton", _startButton);
    f("_tapToStartLabel", _tapToStartLabel);
    f("_shopButtons", _shopButtons);
    f("_settingsButton", _settingsButton);
    f.Optional("_exitTournamentButton", _exitTournamentButton);
    f("_upgradeCards", _upgradeCards);
    f("_multiplierText", _multiplierText);
    f.Optional("_cityNameBadge", _cityNameBadge);
    f.Optional("_cardsCityTitle", _cardsCityTitle);
    f("_updateNewGroup", _updateNewGroup);
    f.Optional("_updateNewText", _updateNewText);
    f("_startWithNitro", _startWithNitro);
    f("_upgradeCoins", _upgradeCoins);
    f.Optional("_bonusPromoBadge", _bonusPromoBadge);
    f.Optional("_purchaseConfetti", _purchaseConfetti);
    f("_purchaseConfettiLifetime", _purchaseConfettiLifetime);
    f("_purchaseConfettiPigSound", _purchaseConfettiPigSound);
    f.Optional("_slider", _slider);
    f.Optional("_SLIDERSIZE", _sliderSize);
}

void LobbyScreen::Construct() {
    // The enter clip reports its end through an event, and the name here must match the one in the
    // clip.
    _enterAnimation->ClipEventRaised.Subscribe(this, [this](const ClipEvent& event) {
        if (event.name == "OnLobbyFullyPrepared") OnLobbyFullyPrepared();
    });
    _startButton->clicked.Subscribe(this, &LobbyScreen::OnStartClicked);
    // A claimed nitro offer takes the same path as a tap on start, including the lock.
    _startWithNitro->Claimed.Subscribe(this, &LobbyScreen::OnStartClicked);
    _settingsButton->clicked.Subscribe(this, &LobbyScreen::OnSettingsClicked);
    for (const Ref<Button>& button : _shopButtons)
        button->clicked.Subscribe(this, &LobbyScreen::OnShopClicked);
    for (const Ref<UpgradeCard>& card : _upgradeCards)
        card->CardUpgradedHeroic.Subscribe(this, &LobbyScreen::UpdatedCard);
    if (_exitTournamentButton) _exitTournamentButton->clicked.Subscribe(this, &LobbyScreen::OnExitTournamentClicked);
}

Task<> LobbyScreen::PlayEnterAsync(CancellationToken ct) {
    // Both signals must arrive anew at each entry; a flag left from the last visit would make the
    // lobby ready too soon.
    _levelLoaded = _animationReady = false;
    _canvasGroup->SetAlpha(1);
    SetStartButtonInteractable();
    // Exit removes the registrations, so they are restored just when an exit has come before. The
    // first entry skips this.
    if (_wasHidden) SetServiceRegistrations(true);
    if (_slider) _slider->changed.Subscribe(this, &LobbyScreen::SpawnPig);
    if (_exitTournamentButton) _exitTournamentButton->GetNode().SetActive(_tournament->IsActive());

    // The event tells of changes alone, so the present value is shown first. The city labels and
    // the lock below follow the same pattern.
    SetMultiplier(_economy->CurrentIncomeMultiplier());
    _economy->OnIncomeMultiplierChanged.Subscribe(this, &LobbyScreen::SetMultiplier);
    if (_tournament->IsActive()) HideNonTournamentCurrencies();
    InitCards();
    EnsureTutorialButton(*_startButton, TapToLaunchTutorialButtonId, _tapToStartLabel);
    RefreshCityVisitLabels();
    _levels->OnLevelChanged.Subscribe(this, [this] { RefreshCityVisitLabels(); });
    if (_bonusPromoBadge) _bonusPromoBadge->Setup();
    _startWithNitro->SetupStartWithNitro();
    // Also undoes the lock that OnStartClicked put on the canvas group before the last launch.
    ApplyInteractionLockState(_uiLock->IsLocked());
    _uiLock->OnLockChanged.Subscribe(this, &LobbyScreen::ApplyInteractionLockState);

    // A new source for each visit, since the last one may already be completed. Its task is taken
    // before the call below, and it ends early if the entry is cancelled.
    _enterTcs = {};
    const Task<> entered = _enterTcs.GetTask().WithCancellation(ct);
    // With the animation off no clip event will come, so the signal is given by hand; without it
    // the entry would wait for an event that is not sent.
    if (!_enterAnimation->IsEnabled()) OnLobbyFullyPrepared();
    return entered;
}

Task<> LobbyScreen::PlayExitAsync(CancellationToken ct) {
    _uiLock->OnLockChanged.Unsubscribe(this);
    _levels->OnLevelChanged.Unsubscribe(this);
    if (_slider) _slider->changed.Unsubscribe(this);
    _economy->OnIncomeMultiplierChanged.Unsubscribe(this);
    if (_bonusPromoBadge) _bonusPromoBadge->Teardown();
    Services()->Resolve<MultiplayerService>().OnAvailabilityChanged.Unsubscribe(this,
                                                                                &LobbyScreen::TryShowNewModePromo);
    _startWithNitro->TeardownStartWithNitro();
    _upgradeCoins->TeardownUpgradeCoinsRv();

    // Runs when the coroutine ends, after the fade or when a cancelled fade throws, so the hidden
    // lobby gives up its registrations either way. The Ref test skips the work if the screen
    // itself is already gone.
    const ScopeExit hidden([this] {
        if (!Ref<LobbyScreen>(*this)) return;
        SetServiceRegistrations(false);
        _wasHidden = true;
    });
    co_await Tweens::Fade(*_canvasGroup, 0, FadeSeconds).Await(ct);
}

void LobbyScreen::OnShown() {
    // The lock is read afresh, so the screen follows its state at the moment of showing.
    ApplyInteractionLockState(_uiLock->IsLocked());
}

/// Flying coins and tutorial hands must never aim at the hidden lobby.
void LobbyScreen::SetServiceRegistrations(bool registered) {
    // Inactive nodes count too, so counters hidden for a tournament are not left registered.
    for (CurrencyDisplay* display : GetNode().GetAllInChildren<CurrencyDisplay>(Search::IncludeInactive)) {
        if (registered) {
            _currencyDisplay->Register(*display);
            // Catches up with amounts that changed while the counter was unregistered.
            display->Refresh();
        } else {
            _currencyDisplay->Unregister(*display);
        }
    }
    for (TutorialButton* button : GetNode().GetAllInChildren<TutorialButton>(Search::IncludeInactive))
        registered ? _tutorial->Register(*button) : _tutorial->Unregister(*button);
}

// Runs at each entry. During a tournament the income cards are taken out of the row; the rest are
// set up again with their services.
void LobbyScreen::InitCards() {
    for (const Ref<UpgradeCard>& card : _upgradeCards) {
        if (!_tournament->IsActive() || card->Category() != UpgradeCategory::Income) {
            card->Init(*_upgrades, *_currency, *_popups);
            // The whole card comes above the tutorial's dim, not only its button.
            if (card->Category() == UpgradeCategory::Pig)
                EnsureTutorialButton(card->ClickButton(), PigCardTutorialButtonId, {}, Ref<Node>(card->GetNode()));
        } else if (card->GetNode().IsActiveSelf()) {
            // Reached just while the card is still active, so a later entry does not narrow the
            // row a second time for the same card.
            card->GetNode().SetActive(false);
            ShrinkUpgradesBlock(card->GetNode());
        }
    }
}

void LobbyScreen::EnsureTutorialButton(Button& button, const char* id, Ref<Node> handTarget, Ref<Node> overlayRoot) {
    // The id is what the tutorials look for, so it has to stay the same as the constant in the
    // header.
    TutorialButton& bound = TutorialButton::Bind(button, id, *Services(), std::move(handTarget));
    if (overlayRoot) bound.SetOverlayRoot(std::move(overlayRoot));
}

/// The row narrows by the card it no longer holds, so that the others stay centred.
void LobbyScreen::ShrinkUpgradesBlock(Node& hiddenCard) {
    const Ref<Node> block = hiddenCard.Parent();
    // Without a parent, or without a UiRect on both nodes, there is no width to work with and the
    // row stays as it is.
    if (!block || !block->Get<UiRect>() || !hiddenCard.Get<UiRect>()) return;
    const auto* row = block->Get<HorizontalLayoutGroup>();
    UiRect& rect = UiRect::Of(*block);
    // The gap beside the card goes too: a row 900 wide with a card of 280 and a spacing of 20
    // becomes 600. Without a layout group the gap counts as 0.
    rect.SetSizeAlong(0, rect.Width() - UiRect::Of(hiddenCard).Width() - (row ? row->Spacing() : 0));
}

// Coins and rubies stay; counters of other currencies are switched off.
void LobbyScreen::HideNonTournamentCurrencies() {
    for (CurrencyDisplay* display : GetNode().GetAllInChildren<CurrencyDisplay>(Search::IncludeInactive))
        if (display->GetCurrency() != Currency::Coins && display->GetCurrency() != Currency::Rubies)
            display->GetNode().SetActive(false);
}

void LobbyScreen::RefreshCityVisitLabels() {
    // When there is no label to show, an empty text is still set, which wipes the city name of an
    // earlier visit.
    const std::string label =
        CityVisit::CityLabel(_levels->IsVisitingPassedCity(), _levels->CurrentCityName()).value_or("");
    if (_cityNameBadge) _cityNameBadge->SetText(label);
    if (_cardsCityTitle) _cardsCityTitle->SetText(label);
}

void LobbyScreen::SetMultiplier(float multiplier) {
    _multiplierText->SetText(PriceFormatterUtility::FormatMultiplier(multiplier));
}

// Works on the whole canvas group, so one call shuts or opens all controls beneath it.
void LobbyScreen::ApplyInteractionLockState(bool locked) {
    _canvasGroup->SetInteractable(!locked);
    _canvasGroup->SetBlocksRaycasts(!locked);
}

void LobbyScreen::SetStartButtonInteractable() {
    _startButton->SetInteractable(true);
}

// The screen is shut before the event is raised, so a second tap cannot ask for the launch again.
// The next entry opens it.
void LobbyScreen::OnStartClicked() {
    ApplyInteractionLockState(true);
    _startButton->SetInteractable(false);
    GoToLaunch.Raise();
}

void LobbyScreen::OnTamagochiClicked() {
    GoToTamagochi.Raise();
    _startButton->SetInteractable(false);
}

void LobbyScreen::OnShopClicked() {
    _popups->ShowScheduled<NewShopPopup>(PopupShowData().AddAllowedState<LobbyState>());
}

void LobbyScreen::OnExitTournamentClicked() {
    // The exit runs on its own and nobody waits for it here; the lock keeps a tap from starting it
    // while the interface is held.
    if (!_uiLock->IsLocked()) _tournament->ExitAsync().Forget();
}

void LobbyScreen::OnSettingsClicked() {
    // Repeated taps would otherwise queue a second settings popup behind the first.
    if (_popups->IsScheduled<SettingsPopupController>()) return;
    _popups->ShowScheduled<SettingsPopupController>(PopupShowData().AddAllowedState<LobbyState>());
}

// Swaps the main interface for a banner with the upgrade's text, then swaps back. With the text it
// takes 0.5 + 1 + 2 + 0.5 = 4 seconds, without it 3. A new upgrade ends the running banner and
// starts over.
void LobbyScreen::UpdatedCard(const std::string& heroicText) {
    Tweens::Kill(*_updateNewGroup);
    if (_updateNewText) {
        _updateNewText->SetText(heroicText);
        _updateNewText->SetAlpha(0);
        // Starts at double size and unseen; the sequence fades it in while it drops to size 1 with
        // a bounce.
        _updateNewText->GetNode().SetLocalScale(Vector3(2));
    }
    _updateNewGroup->GetNode().SetActive(true);
    TweenSequence banner = Tweens::Sequence();
    // The target is what lets the Kill above find the whole sequence. Unscaled time keeps the
    // banner moving when the game's time is slowed or stopped.
    banner.SetTarget(*_updateNewGroup)
        .SetUnscaled()
        .Append(Tweens::Fade(*_mainCanvasGroup, 0, FadeSeconds).From(1.0f))
        .Join(Tweens::Fade(*_updateNewGroup, 1, FadeSeconds).From(0.0f));
    if (_updateNewText)
        banner.Append(Tweens::Fade(*_updateNewText, 1, FadeSeconds))
            .Join(Tweens::Scale(_updateNewText->GetNode(), 1, BannerDropSeconds).SetEase(Ease::OutBounce));
    // The hold begins after the longer of the two joined tweens, the one-second drop, not after
    // the half-second fade.
    banner.AppendInterval(BannerHoldSeconds)
        .Append(Tweens::Fade(*_mainCanvasGroup, 1, FadeSeconds))
        .Join(Tweens::Fade(*_updateNewGroup, 0, FadeSeconds))
        .AppendCallback([this] {
            // Switched off after the fade, so the transparent group does not stay active over the
            // lobby.
            _updateNewGroup->GetNode().SetActive(false);
            if (!_updateNewText) return;
            _updateNewText->SetAlpha(0);
            _updateNewText->SetText("");
        });
}

void LobbyScreen::PlayPurchaseConfetti(const std::string& sound) {
    if (!_purchaseConfetti) return;
    const Ref<Node> confetti = Instantiate(_purchaseConfetti, GetNode());
    // The confetti lies over the interface and must not catch the taps meant for it.
    confetti->GetOrAdd<CanvasGroup>().SetBlocksRaycasts(false);
    confetti->Require<ParticleSystem>().Play();
    // The copy is removed after its lifetime, 6 seconds by default, so repeated purchases do not
    // pile up nodes.
    confetti->Destroy(_purchaseConfettiLifetime);
    Audio::Play(sound.empty() ? _purchaseConfettiPigSound : sound);
}

// Shows the value with one decimal, so 2 reads "2.0", and scales the whole current level if there
// is one.
void LobbyScreen::SpawnPig(float value) {
    if (_sliderSize) _sliderSize->SetText(fmt::format("{:.1f}", value));
    if (const Ref<LevelHolder> level = _levels->CurrentLevel()) level->SetScale(value);
}

} // namespace Vostrelin
